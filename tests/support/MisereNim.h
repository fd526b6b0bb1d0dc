// A brute-force misere Nim judge for the three small stacks, independent of the computer's rules;
// the game tests and the view tests play against it, and the soak's perfect player plays by it.
#pragma once

#include "Board.h"

#include <array>
#include <map>
#include <vector>

using Position = std::array<int32_t, STACK_COUNT>; // pieces left in each stack

// True when the player to move loses against best play: taking the last piece loses,
// so with no piece left the player to move has already won.
inline bool IsLostForMover(const Position& n)
{
    static std::map<Position, bool> known;
    if (n[0] + n[1] + n[2] == 0)
        return false;
    if (const auto it = known.find(n); it != known.end())
        return it->second;
    bool bLost = true;
    for (int32_t s = 0; s < STACK_COUNT && bLost; ++s)
        for (int32_t k = 1; k <= n[s] && bLost; ++k) {
            Position next = n;
            next[s] -= k;
            if (IsLostForMover(next))
                bLost = false;
        }
    known[n] = bLost;
    return bLost;
}

struct NimMove {
    int32_t nStack;
    int32_t n;
};

// Every move that leaves the opponent a lost position, stack by stack and smallest first.
inline std::vector<NimMove> WinningMoves(const Position& n)
{
    std::vector<NimMove> moves;
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        for (int32_t k = 1; k <= n[s]; ++k) {
            Position next = n;
            next[s] -= k;
            if (IsLostForMover(next))
                moves.push_back({s, k});
        }
    return moves;
}
