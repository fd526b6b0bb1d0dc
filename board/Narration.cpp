// What a screen reader is told about the board.
#include "Narration.h"

// Builds the English phrases for the board's pieces and moves from plain numbers, keeping no
// state. Column and piece indexes come in counted from 0 and are spoken from 1, while counts are
// spoken as given.
std::string BoardName()
{
    return "Board";
}

std::string PieceName(int32_t nColumn, int32_t nIndex, int32_t nCount, bool bSelected)
{
    return "Column " + std::to_string(nColumn + 1) + ", Pommlet " + std::to_string(nIndex + 1) + " of " +
           std::to_string(nCount) + (bSelected ? ", selected" : "");
}

std::string RemovedPieceName(int32_t nColumn)
{
    return "Column " + std::to_string(nColumn + 1) + ", removed Pommlet";
}

std::string MoveText(bool bHuman, int32_t nTaken, int32_t nColumn)
{
    return std::string(bHuman ? "You" : "Computer") + " took " + std::to_string(nTaken) + " from column " +
           std::to_string(nColumn + 1) + ".";
}

std::string NewGameText()
{
    return "New game.";
}

std::string ColumnsText(const std::array<int32_t, 3>& nCounts)
{
    // The leading space lets this follow MoveText's full stop directly: "You took 2 from column 3.
    // Columns: 3, 4, 3."
    return " Columns: " + std::to_string(nCounts[0]) + ", " + std::to_string(nCounts[1]) + ", " +
           std::to_string(nCounts[2]) + ".";
}

std::string KeysText()
{
    return "Arrow keys move, Space selects, Return takes.";
}
