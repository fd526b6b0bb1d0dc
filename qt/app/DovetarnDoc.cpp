// The game's document: it holds nothing, the whole game lives in the board view.
#include "DovetarnDoc.h"

#include "Archive.h"

CDovetarnDoc::CDovetarnDoc() = default;
CDovetarnDoc::~CDovetarnDoc() = default;

bool CDovetarnDoc::OnNewDocument()
{
    return CDocument::OnNewDocument();
}

void CDovetarnDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) { // NOLINT(bugprone-branch-clone): the two directions, both empty by design
        // Nothing to store: a saved game file has zero length.
    } else {
        // Nothing to load: an opened file only lends its name.
    }
}
