// A random source that hands out a fixed list of draws and counts how many were taken.
#pragma once

#include "ComputerPlayer.h"

#include <deque>
#include <vector>

class CScriptedDraws {
public:
    // Queues further draws; once they run out every draw is 0.
    void Push(const std::vector<int>& draws) { m_draws.insert(m_draws.end(), draws.begin(), draws.end()); }
    int Used() const { return m_nUsed; }
    bool Exhausted() const { return m_draws.empty(); }

    RandomSource Source()
    {
        return [this] {
            ++m_nUsed;
            if (m_draws.empty())
                return 0;
            const int r = m_draws.front();
            m_draws.pop_front();
            return r;
        };
    }

private:
    std::deque<int> m_draws;
    int m_nUsed = 0;
};
