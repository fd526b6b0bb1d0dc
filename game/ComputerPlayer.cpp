// The computer's move for misere Nim on stacks of at most 3, 4 and 5 pieces.
#include "ComputerPlayer.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace {

using Counts = std::array<int32_t, STACK_COUNT>;

// Positions in which every move loses: the computer can only stall with one piece.
constexpr std::array<Counts, 8> LOST_POSITIONS = {{
    {1, 1, 1},
    {1, 2, 3},
    {1, 3, 2},
    {1, 4, 5},
    {2, 1, 3},
    {2, 3, 1},
    {3, 1, 2},
    {3, 2, 1},
}};

bool IsSmall(int32_t n)
{
    return n >= 1 && n <= 3;
}

} // namespace

CComputerPlayer::CComputerPlayer(RandomSource rand) : m_rand(std::move(rand))
{}

int CComputerPlayer::NextRandom() const
{
    return m_rand ? m_rand() : std::rand();
}

void CComputerPlayer::TakeOneAtRandom(CBoard& board) const
{
    const int r = NextRandom();
    const int32_t s = ((r % STACK_COUNT) + STACK_COUNT) % STACK_COUNT;
    for (int32_t k = 0; k < STACK_COUNT; ++k) {
        const int32_t nStack = (s + k) % STACK_COUNT;
        if (board.GetCount(nStack) > 0) {
            board.SelectFromStack(nStack, 1);
            return;
        }
    }
}

void CComputerPlayer::ChooseMove(CBoard& board, bool& bComputerOpened) const
{
    // Opening: half the time the one winning move from the full board, else a single piece.
    if (bComputerOpened) {
        bComputerOpened = false;
        if (NextRandom() % 2 != 0)
            board.SelectFromStack(0, 2);
        else
            TakeOneAtRandom(board);
        return;
    }

    const Counts n = {board.GetCount(0), board.GetCount(1), board.GetCount(2)};
    const int32_t a = n[0], b = n[1], c = n[2];

    // With one piece or none left there is no move that does not take the last piece.
    if (a + b + c < 2)
        return;

    for (const Counts& lost : LOST_POSITIONS)
        if (n == lost) {
            TakeOneAtRandom(board);
            return;
        }

    if (n == Counts{2, 4, 5}) {
        board.SelectFromStack(0, 1);
        return;
    }

    int32_t nNonEmpty = 0;
    std::array<int32_t, STACK_COUNT> stacks{};
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        if (n[s] > 0)
            stacks[nNonEmpty++] = s;

    if (nNonEmpty == 1) {
        board.SelectFromStack(stacks[0], n[stacks[0]] - 1);
        return;
    }

    if (nNonEmpty == 2) {
        const int32_t sx = stacks[0], sy = stacks[1];
        const int32_t x = n[sx], y = n[sy];
        if (x == y)
            TakeOneAtRandom(board);
        else if (x == 1)
            board.SelectFromStack(sy, y);
        else if (y == 1)
            board.SelectFromStack(sx, x);
        else if (x > y)
            board.SelectFromStack(sx, x - y);
        else
            board.SelectFromStack(sy, y - x);
        return;
    }

    if (a != b && b != c && a != c) {
        if (IsSmall(a) && IsSmall(b)) {
            board.SelectFromStack(2, c - (6 - a - b));
            return;
        }
        if (b == 4 && IsSmall(a) && IsSmall(c)) {
            board.SelectFromStack(1, 4 - (6 - a - c));
            return;
        }
        // Only the full board is left here, which the rules meet only when opening.
        TakeOneAtRandom(board);
        return;
    }

    const int32_t nOnes = (a == 1) + (b == 1) + (c == 1);
    if (nOnes >= 2) {
        const int32_t s = a != 1 ? 0 : (b != 1 ? 1 : 2);
        board.SelectFromStack(s, n[s] - 1);
    } else if (a == b) {
        board.SelectFromStack(2, c);
    } else if (b == c) {
        board.SelectFromStack(0, a);
    } else {
        board.SelectFromStack(1, b);
    }
}
