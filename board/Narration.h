// What a screen reader is told about the board, as plain text: the pieces' names and the moves.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// The board's own name, as a list of pieces: "Board".
std::string BoardName();
// "Column 2, Pommlet 3 of 4": nColumn and nIndex count from 0; nCount is the pieces left in the column.
// A selected piece says so: "Column 2, Pommlet 3 of 4, selected".
std::string PieceName(int32_t nColumn, int32_t nIndex, int32_t nCount, bool bSelected = false);
// A piece that is no longer on the board, should a reader still hold on to it.
std::string RemovedPieceName(int32_t nColumn);
// "You took 2 from column 3." or "Computer took 1 from column 1."
std::string MoveText(bool bHuman, int32_t nTaken, int32_t nColumn);
// "New game."
std::string NewGameText();
// " Columns: 3, 4, 5.": the pieces left in each column, left to right, appended to a move.
std::string ColumnsText(const std::array<int32_t, 3>& nCounts);
// "Arrow keys move, Space selects, Return takes.": the keys of keyboard play in one line, for a player
// who cannot see the board.
std::string KeysText();
