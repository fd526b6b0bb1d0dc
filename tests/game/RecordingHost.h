// A host for the turn cycle that carries out nothing and writes down every request, in order.
#pragma once

#include "BoardHelpers.h"
#include "TurnHost.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CRecordingHost : public CTurnHost {
public:
    void EnableControl(int nId, bool bEnable) override
    {
        m_enabled[nId] = bEnable;
        m_log.push_back("Enable " + std::to_string(nId) + (bEnable ? " on" : " off"));
    }
    bool StartTicks(uint32_t nPeriodMs) override
    {
        m_log.push_back("StartTicks " + std::to_string(nPeriodMs));
        return !m_bTicksFail;
    }
    void StopTicks() override { m_log.emplace_back("StopTicks"); }
    void ShowMessage(const std::string& strText) override
    {
        m_log.push_back("Message " + strText);
        m_messages.push_back(strText);
        if (m_onMessage)
            m_onMessage(strText);
    }
    void WarningBeep() override { m_log.emplace_back("Beep"); }
    void RepaintRect(const CRect& rect) override { m_repaints.push_back(rect); }
    void RepaintBoard() override { m_log.emplace_back("RepaintBoard"); }
    void SaveTally(TALLY nTally, int32_t nValue) override
    {
        m_log.push_back(std::string("SaveTally ") + (nTally == TALLY_COMPUTER ? "computer " : "human ") +
                        std::to_string(nValue));
    }

    // How many requests in the log begin with the prefix.
    int Count(const std::string& strPrefix) const
    {
        int n = 0;
        for (const std::string& entry : m_log)
            n += entry.rfind(strPrefix, 0) == 0;
        return n;
    }
    void Clear()
    {
        m_log.clear();
        m_messages.clear();
        m_repaints.clear();
    }

    bool m_bTicksFail = false;
    // Runs while a message is up, to look at the game as the player sees it then.
    std::function<void(const std::string&)> m_onMessage;

    std::vector<std::string> m_log;
    std::vector<std::string> m_messages;
    std::vector<CRect> m_repaints;
    std::map<int, bool> m_enabled;
};
