// nim_move A B C: the move of perfect play for the pieces left in three columns, for the test drivers
// written in other languages (the keyboard and Orca games, the Windows game, the browser's), so that all of
// them play by the one judge in MisereNim.h. Prints "COLUMN TAKE win" (columns from 0) for a move that
// leaves the other player lost, the first such move column by column and smallest first; where there is
// none, "COLUMN 1 none": one piece from the fullest column. Status 2 for anything but three counts of 0 to 5.
#include "MisereNim.h"

#include <charconv>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    Position n{};
    bool bValid = argc == 1 + STACK_COUNT;
    for (int32_t s = 0; bValid && s < STACK_COUNT; ++s) {
        const char* psz = argv[s + 1];
        const auto [pEnd, ec] = std::from_chars(psz, psz + std::strlen(psz), n[s]);
        bValid = ec == std::errc{} && *pEnd == '\0' && n[s] >= 0 && n[s] <= 5;
    }
    if (!bValid) {
        std::fprintf(stderr, "usage: nim_move A B C (the pieces left in each column, 0 to 5)\n");
        return 2;
    }
    if (const std::vector<NimMove> moves = WinningMoves(n); !moves.empty()) {
        std::printf("%d %d win\n", moves.front().nStack, moves.front().n);
        return 0;
    }
    int32_t nFullest = 0;
    for (int32_t s = 1; s < STACK_COUNT; ++s)
        if (n[s] > n[nFullest])
            nFullest = s;
    std::printf("%d %d none\n", nFullest, n[nFullest] > 0 ? 1 : 0);
    return 0;
}
