// The How-to-play dialog: the program's title and the rules of the game.
#pragma once

#include "Dialog.h"

class CHowToPlayDlg : public CDialog {
    Q_OBJECT
public:
    explicit CHowToPlayDlg(QWidget* pParent = nullptr);
};
