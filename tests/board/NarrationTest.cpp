// What a screen reader is told, word for word: the pieces' names, the moves, a new game and the keys.
#include "Narration.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row holds the arguments of PieceName in order, then the exact text expected. Column and
// index count from zero but are spoken from one: {1, 3, 4} reads as column 2, piece 4 of 4.
struct PieceCase {
    int32_t nColumn, nIndex, nCount;
    bool bSelected;
    const char* pszName;
};

TEST(NarrationTest, PiecesAreNamedByColumnPlaceAndSelection)
{
    const PieceCase cases[] = {
        {0, 0, 3, false, "Column 1, Pommlet 1 of 3"},          {1, 3, 4, false, "Column 2, Pommlet 4 of 4"},
        {2, 4, 5, false, "Column 3, Pommlet 5 of 5"},          {0, 0, 1, false, "Column 1, Pommlet 1 of 1"},
        {0, 0, 3, true, "Column 1, Pommlet 1 of 3, selected"}, {2, 1, 2, true, "Column 3, Pommlet 2 of 2, selected"},
    };
    for (const PieceCase& c : cases)
        EXPECT_EQ(PieceName(c.nColumn, c.nIndex, c.nCount, c.bSelected), c.pszName);
    // Unselected unless said otherwise.
    EXPECT_EQ(PieceName(1, 0, 4), "Column 2, Pommlet 1 of 4");
    // A removed piece is told by its column alone, with no place and no count.
    EXPECT_EQ(RemovedPieceName(2), "Column 3, removed Pommlet");
}

TEST(NarrationTest, MovesNewGamesAndTheKeysAreTold)
{
    struct MoveCase {
        bool bHuman;
        int32_t nTaken, nColumn;
        const char* pszText;
    };
    // The number taken is spoken as given, while the column is shifted by one: 2 taken from index
    // 2 is told as column 3.
    const MoveCase moves[] = {
        {true, 1, 1, "You took 1 from column 2."},
        {false, 2, 2, "Computer took 2 from column 3."},
        {false, 5, 0, "Computer took 5 from column 1."},
    };
    for (const MoveCase& c : moves)
        EXPECT_EQ(MoveText(c.bHuman, c.nTaken, c.nColumn), c.pszText);
    // The test puts no space between the joined texts, so one of the two must supply it.
    EXPECT_EQ(NewGameText() + ColumnsText({4, 5, 3}), "New game. Columns: 4, 5, 3.");
    EXPECT_EQ(MoveText(true, 1, 1) + ColumnsText({3, 3, 0}), "You took 1 from column 2. Columns: 3, 3, 0.");
    EXPECT_EQ(KeysText(), "Arrow keys move, Space selects, Return takes.");
}

} // namespace
