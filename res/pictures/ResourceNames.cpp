// Lookup in the table of picture and icon resource names.
#include "ResourceNames.h"

const char* FindResourceName(int nId)
{
    for (const RESOURCE_NAME& entry : RESOURCE_NAMES)
        if (entry.nId == nId)
            return entry.pszName;
    return nullptr;
}
