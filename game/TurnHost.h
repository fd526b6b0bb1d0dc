// What the turn cycle asks of its surroundings: buttons, ticks, messages, sound, repaints, tallies.
#pragma once

#include "Board.h"

#include <cstdint>
#include <string>

enum TALLY { TALLY_COMPUTER, TALLY_HUMAN };

class CTurnHost : public CRepaintTarget {
public:
    // nId is IDC_COMPUTER_START, IDC_GIVE_UP or IDC_REMOVE.
    virtual void EnableControl(int nId, bool bEnable) = 0;
    // Starts (or restarts) the periodic tick source; false when it could not be started.
    virtual bool StartTicks(uint32_t nPeriodMs) = 0;
    virtual void StopTicks() = 0;
    // Modal, caption "12Pommlet", one OK button, no icon; returns once dismissed.
    virtual void ShowMessage(const std::string& strText) = 0;
    virtual void WarningBeep() = 0;
    virtual void RepaintBoard() = 0;
    // Writes the named tally, with its new value, to the settings store now.
    virtual void SaveTally(TALLY nTally, int32_t nValue) = 0;

protected:
    ~CTurnHost() = default;
};
