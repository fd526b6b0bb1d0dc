// The Option dialog: the speed level at which the computer plays.
#pragma once

#include "Dialog.h"
#include "Settings.h"

class COptionDlg : public CDialog {
    Q_OBJECT
public:
    explicit COptionDlg(QWidget* pParent = nullptr);

    // SpeedLevel: 0 Slow, 1 Normal, 2 Fast; after OK with no button checked, -1.
    void SetSpeed(int nSpeed) { m_nSpeed = nSpeed; }
    int GetSpeed() const { return m_nSpeed; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_nSpeed = SETTING_SPEED.nDefault;
};
