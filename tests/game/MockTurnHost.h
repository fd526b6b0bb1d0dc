// A GoogleMock host for the turn cycle, for checking the order of its requests.
#pragma once

#include "TurnHost.h"

#include <gmock/gmock.h>

#include <string>

class CMockTurnHost : public CTurnHost {
public:
    MOCK_METHOD(void, EnableControl, (int nId, bool bEnable), (override));
    MOCK_METHOD(bool, StartTicks, (uint32_t nPeriodMs), (override));
    MOCK_METHOD(void, StopTicks, (), (override));
    MOCK_METHOD(void, ShowMessage, (const std::string& strText), (override));
    MOCK_METHOD(void, WarningBeep, (), (override));
    MOCK_METHOD(void, RepaintRect, (const CRect& rect), (override));
    MOCK_METHOD(void, RepaintBoard, (), (override));
    MOCK_METHOD(void, SaveTally, (TALLY nTally, int32_t nValue), (override));
};
