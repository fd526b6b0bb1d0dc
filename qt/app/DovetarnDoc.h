// The game's document: it holds nothing, the whole game lives in the board view.
#pragma once

#include "Document.h"

class CDovetarnDoc : public CDocument {
public:
    CDovetarnDoc();
    ~CDovetarnDoc() override;

    bool OnNewDocument() override;
    // Writes nothing when storing and reads nothing when loading.
    void Serialize(CArchive& ar) override;
};
