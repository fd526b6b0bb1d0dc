// The computer's move: a fixed list of misere Nim rules over the three stack counts.
#pragma once

#include "Board.h"

#include <functional>

// One draw of the process's random generator, 0 .. 32767; std::rand unless a test fixes it.
using RandomSource = std::function<int()>;

class CComputerPlayer {
public:
    explicit CComputerPlayer(RandomSource rand = nullptr);

    // Marks the pieces the computer takes as selected; may clear the opening flag.
    void ChooseMove(CBoard& board, bool& bComputerOpened) const;

private:
    void TakeOneAtRandom(CBoard& board) const;
    int NextRandom() const;

    RandomSource m_rand;
};
