/*
 * Checks the path from level text to a playable map: ParseLevelText fills a grid, PlaceActors
 * turns its letters into actors and blanks their cells, and ZoneOf assigns a cell to one of six
 * zones. The placement tests share the global gameState without a fixture, so each one fills level
 * 0 and selects it before calling PlaceActors.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/world/level.h"

namespace {

// Makes level 0 all floor, with each row still ending in a terminator after its MapColumns cells.
// The actor count is left as it was, so tests sharing a process rely on PlaceActors counting
// afresh.
void EmptyLevel() {
    for (auto& row : gameState.levels[0]) {
        std::memset(row, ' ', MapColumns);
        row[MapColumns] = '\0';
    }
    gameState.levelIndex = 0;
}

TEST(PlaceActorsTest, ShippedLevelHoldsEightActorsInReadingOrder) {
    LoadShippedLevel();
    gameState.levelIndex = 0;
    ASSERT_TRUE(PlaceActors());
    ASSERT_EQ(gameState.actorCount, 8);
    struct Expected {
        int type, x, y;
    };
    // Positions are cell centres, 64 * cell + 32: the key's 1952 is 30 * 64 + 32, so it stands in
    // row 30, column 30.
    const Expected expected[] = {{Key, 1952, 1952},     {3, 1888, 2016},         {1, 2464, 2016},
                                 {AmmoBox, 2528, 2016}, {4, 2976, 2016},         {0, 2720, 2208},
                                 {0, 2080, 2336},       {EnergyPack, 2912, 2336}};
    for (int i = 0; i < 8; ++i) {
        const Actor& a = gameState.actors[i];
        EXPECT_EQ(a.type, expected[i].type) << i;
        EXPECT_EQ(a.x, expected[i].x) << i;
        EXPECT_EQ(a.y, expected[i].y) << i;
        // Zone 0 needs no key, so these monsters can act from the start.
        EXPECT_EQ(a.zone, 0) << i;
        EXPECT_EQ(a.state, StrideA) << i;
        EXPECT_EQ(a.hitPoints, 10) << i;
        EXPECT_EQ(a.wanderX + a.wanderY + a.movedX + a.movedY, 0) << i;
    }
    // Only floor, walls and the row ends are left.
    for (int r = 0; r < MapRows; ++r) {
        for (int c = 0; c < MapColumns; ++c) {
            char ch = gameState.levels[0][r][c];
            EXPECT_TRUE(ch == ' ' || ch == '1') << r << "," << c;
        }
        EXPECT_EQ(gameState.levels[0][r][MapColumns], '\0');
    }
    // The enclosure is open to the north.
    EXPECT_EQ(CellAt(30, 33), ' ');
    EXPECT_EQ(CellAt(29, 40), ' ');
    // Cells outside the grid read as wall: row -1 lies above it, and column 50 is one past the
    // last.
    EXPECT_EQ(CellAt(-1, 10), '1');
    EXPECT_EQ(CellAt(10, 50), '1');
}

TEST(PlaceActorsTest, StopsAtNinetySixLeavingTheRestAsWalls) {
    EmptyLevel();
    // 100 letters: two full rows of 50, row-major.
    for (int c = 0; c < MapColumns; ++c) {
        // Cycles through A to J, the ten letters that become actors.
        gameState.levels[0][3][c] = static_cast<char>('A' + c % 10);
        gameState.levels[0][4][c] = 'B';
    }
    ASSERT_TRUE(PlaceActors());
    EXPECT_EQ(gameState.actorCount, 96);
    // The 96th actor: row 3 supplies 50 and row 4 the other 46, from columns 0 to 45. Columns 46
    // to 49 keep their letters, and the call still succeeds.
    EXPECT_EQ(gameState.actors[95].x, 45 * 64 + 32);
    EXPECT_EQ(gameState.actors[95].y, 4 * 64 + 32);
    EXPECT_EQ(gameState.levels[0][4][45], ' ');
    EXPECT_EQ(std::string(gameState.levels[0][4] + 46, 4), "BBBB");
}

TEST(PlaceActorsTest, OtherLettersStayInTheGrid) {
    EmptyLevel();
    // Only capitals A to J are taken. K, Z and the lower-case letters remain in the grid, while
    // the cells of A and J become floor.
    std::memcpy(gameState.levels[0][5], "AKZaj J", 7);
    ASSERT_TRUE(PlaceActors());
    EXPECT_EQ(gameState.actorCount, 2);
    EXPECT_EQ(gameState.actors[0].type, 0);
    EXPECT_EQ(gameState.actors[1].type, PlainItem);
    EXPECT_EQ(std::string(gameState.levels[0][5], 7), " KZaj  ");
}

struct ZoneCase {
    int row, column, zone;
};

class ZoneTest : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(ZoneTest, FollowsTheSixthOfTheMap) {
    EXPECT_EQ(ZoneOf(GetParam().row, GetParam().column), GetParam().zone);
}

// The pairs sit on both sides of each border: rows split after 12 and 24, columns after 24. Zones
// climb the right side from 0 to 2, then descend the left from 3 to 5.
INSTANTIATE_TEST_SUITE_P(Sixths, ZoneTest,
                         ::testing::Values(ZoneCase{0, 0, 3}, ZoneCase{12, 24, 3},
                                           ZoneCase{12, 25, 2}, ZoneCase{13, 24, 4},
                                           ZoneCase{13, 25, 1}, ZoneCase{24, 49, 1},
                                           ZoneCase{25, 24, 5}, ZoneCase{25, 25, 0},
                                           ZoneCase{37, 49, 0}));

TEST(LevelTextTest, ParsesDotsAndLineEndsAndRefusesOtherShapes) {
    std::string row = "1" + std::string(48, '.') + "1";
    std::string text;
    // Both kinds of line end alternate. The 38th row has odd index 37 and ends in two characters,
    // which is why the optional-end check below cuts off exactly 2.
    for (int i = 0; i < MapRows; ++i)
        text += row + (i % 2 ? "\r\n" : "\n");
    static MapGrid grid;
    LevelProblem problem;
    ASSERT_TRUE(ParseLevelText(text, grid, &problem)) << problem.what;
    // Comparing 51 characters includes the terminator after the 50 cells, and shows that dots
    // became spaces.
    EXPECT_EQ(std::string(grid[0][0], 51), "1" + std::string(48, ' ') + "1" + std::string(1, '\0'));
    // The last line end is optional; a second one is a 39th line.
    ASSERT_TRUE(ParseLevelText(text.substr(0, text.size() - 2), grid, &problem));
    EXPECT_FALSE(ParseLevelText(text + "\n", grid, &problem));
    EXPECT_EQ(problem.line, 39);
    EXPECT_FALSE(ParseLevelText("", grid, &problem));
    EXPECT_EQ(problem.line, 1);
}

}  // namespace
