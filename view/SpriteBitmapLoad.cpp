// The desktop's loading of the piece pictures: from the compiled-in resources, through Qt's image reader.
#include "SpriteBitmap.h"

#include "GdiQt.h"

bool CSpriteBitmap::LoadBitmap(int nIDResource)
{
    return LoadBitmapResource(*this, nIDResource);
}
