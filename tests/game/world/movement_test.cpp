#include "game/world/movement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/game_state.h"
#include "tests/game/world/world_fixture.h"

namespace {

using MovementTest = WorldTest;

void PlacePlayer(int32_t x, int32_t y, int32_t angle) {
    gameState.playerX = x;
    gameState.playerY = y;
    gameState.playerAngle = angle;
}

struct TurnCase {
    int32_t from;
    bool right;
    bool first;
    int32_t to;
};

TEST_F(MovementTest, TurnsBySmallStepFirstAndWrapsOnce) {
    const TurnCase cases[] = {
        {1900, true, false, 28}, {10, false, true, 1906},   {0, true, true, 24},
        {1896, true, true, 0},   {24, false, true, 0},      {47, false, false, 1919},
        {100, false, false, 52}, {1871, true, false, 1919},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << (c.right ? " right" : " left")
                                        << (c.first ? " first" : ""));
        gameState.playerAngle = c.from;
        gameState.redrawRequested = 0;
        if (c.right) {
            TurnRight(c.first);
        } else {
            TurnLeft(c.first);
        }
        EXPECT_EQ(gameState.playerAngle, c.to);
        EXPECT_EQ(gameState.redrawRequested, 1);
    }
}

enum class Move { Forward, Backward, Left, Right };

void Do(Move move) {
    switch (move) {
        case Move::Forward:
            StepForward();
            break;
        case Move::Backward:
            StepBackward();
            break;
        case Move::Left:
            StrafeLeft();
            break;
        case Move::Right:
            StrafeRight();
            break;
    }
}

struct StepCase {
    Move move;
    int32_t angle;
    int32_t dx, dy;  // displacement in the open
};

// The step is 15 units only along the exact axes of heading 0: elsewhere 6.28 instead of
// 2 pi leaves a component just short of 15, which truncates to 14.
TEST_F(MovementTest, StepsInTheOpenTruncateEachComponent) {
    const StepCase cases[] = {
        {Move::Forward, 0, 15, 0},      {Move::Forward, 480, 0, 14},  {Move::Forward, 960, -14, 0},
        {Move::Forward, 1440, 0, -14},  {Move::Forward, 1919, 14, 0}, {Move::Forward, 240, 10, 10},
        {Move::Forward, 1680, 10, -10}, {Move::Backward, 0, -15, 0},  {Move::Backward, 1440, 0, 14},
        {Move::Left, 480, 15, 0},       {Move::Left, 0, 0, -14},      {Move::Right, 1440, 15, 0},
        {Move::Right, 480, -14, 0},     {Move::Right, 1900, 0, 14},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "move " << static_cast<int>(c.move) << " at " << c.angle);
        PlacePlayer(1632, 1056, c.angle);
        gameState.redrawRequested = 0;
        Do(c.move);
        EXPECT_EQ(gameState.playerX, 1632 + c.dx);
        EXPECT_EQ(gameState.playerY, 1056 + c.dy);
        EXPECT_EQ(gameState.playerAngle, c.angle);
        EXPECT_EQ(gameState.redrawRequested, 1);
    }
}

TEST_F(MovementTest, StepVectorKeepsTheDoubles) {
    PlacePlayer(100, 96, 0);
    StepForward();
    EXPECT_EQ(gameState.stepX, 15.0);
    EXPECT_EQ(gameState.stepY, 0.0);

    PlacePlayer(1632, 1056, 1440);
    StepForward();
    EXPECT_LT(gameState.stepX, 0.0);
    EXPECT_GT(gameState.stepX, -0.1);
    EXPECT_LT(gameState.stepY, -14.9999);
    EXPECT_GT(gameState.stepY, -15.0);

    // Turning leaves the last step alone.
    double stepY = gameState.stepY;
    TurnLeft(true);
    EXPECT_EQ(gameState.stepY, stepY);
}

struct WallCase {
    const char* name;
    std::vector<std::pair<int, int>> walls;  // (row, column)
    int32_t x, y;                            // after the step
};

void RunWallCases(int32_t x, int32_t y, int32_t angle, Move move,
                  const std::vector<WallCase>& cases) {
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        for (auto [row, column] : c.walls)
            PutCells(row, column, "1");
        PlacePlayer(x, y, angle);
        Do(move);
        EXPECT_EQ(gameState.playerX, c.x);
        EXPECT_EQ(gameState.playerY, c.y);
    }
}

// From (100, 96) at heading 0 the step along y is exactly 0.0, so both y tests run; each
// measures the offset 32 from before either push.
TEST_F(MovementTest, ZeroComponentTestsBothSides) {
    RunWallCases(100, 96, 0, Move::Forward,
                 {
                     {"open", {}, 115, 96},
                     {"wall below", {{2, 1}}, 115, 92},
                     {"wall above", {{0, 1}}, 115, 100},
                     {"walls above and below", {{0, 1}, {2, 1}}, 115, 96},
                 });
}

// Heading 1440: stepX is a small negative number. It moves the player by 0 along x, but
// only the test towards column c-1 runs. Heading 480 is the same towards column c+1.
TEST_F(MovementTest, SignOfTheDoubleChoosesTheTests) {
    RunWallCases(670, 690, 1440, Move::Forward,
                 {
                     {"open", {}, 670, 676},
                     {"wall left", {{10, 9}}, 676, 676},
                     {"wall right", {{10, 11}}, 670, 676},
                     {"wall below", {{11, 10}}, 670, 676},
                 });
    // Heading 480: stepX is +0.012, a move of 0 that still counts as towards +x.
    RunWallCases(670, 672, 480, Move::Forward,
                 {
                     {"open", {}, 670, 686},
                     {"wall right", {{10, 11}}, 668, 686},
                     {"wall left", {{10, 9}}, 670, 686},
                 });
}

TEST_F(MovementTest, PushesBackToTheMargins) {
    // a wall ahead along +x, offset 40 after the step: back to 28 in the same call
    RunWallCases(345, 672, 0, Move::Forward, {{"wall ahead", {{10, 6}}, 348, 672}});
    // a wall behind along -x, offset 30 after a backward step: out to 36
    RunWallCases(365, 672, 0, Move::Backward, {{"wall behind", {{10, 4}}, 356, 672}});
    // along y, towards row 0 and away from it
    RunWallCases(672, 680, 1440, Move::Forward, {{"wall above", {{9, 10}}, 672, 676}});
    RunWallCases(672, 660, 1440, Move::Backward, {{"wall below", {{11, 10}}, 672, 668}});
}

// Outside the grid counts as wall, and positions truncate towards zero: at x = -4 the
// player is in column 0 with offset -4, and is pushed out to 36.
TEST_F(MovementTest, GridBorderIsWall) {
    RunWallCases(10, 672, 960, Move::Forward, {{"left border", {}, 36, 672}});
    RunWallCases(672, 40, 1440, Move::Forward, {{"top border", {}, 672, 36}});
    RunWallCases(672, 37 * 64 + 40, 480, Move::Forward, {{"bottom border", {}, 672, 2396}});
    RunWallCases(49 * 64 + 40, 672, 0, Move::Forward, {{"right border", {}, 3164, 672}});
}

struct CorridorCase {
    int32_t angle;
    int32_t offset;
    std::vector<int32_t> after;  // offset across the corridor after each step
};

// An east-west corridor one cell wide (row 10). At heading 0 both y tests run every step
// and the offset swings between 30 and 34; a step that points slightly down or up runs
// only one of them, so an offset outside 28..36 can stay there.
TEST_F(MovementTest, CorridorOffsetsAcross) {
    const CorridorCase cases[] = {
        {0, 30, {34, 30, 34}}, {0, 34, {30, 34, 30}}, {10, 30, {28, 28}},
        {10, 20, {20, 20}},    {1910, 40, {40, 40}},  {1910, 30, {36, 36}},
    };
    for (const CorridorCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.angle << " offset " << c.offset);
        ResetWorld();
        PutCells(9, 0, std::string(MapColumns, '1'));
        PutCells(11, 0, std::string(MapColumns, '1'));
        PlacePlayer(320, 640 + c.offset, c.angle);
        for (int32_t expected : c.after) {
            StepForward();
            EXPECT_EQ(gameState.playerY - 640, expected);
        }
    }
}

// Only the four side neighbours are tested: a diagonal step across the corner of a wall
// cell that touches the player's cell only there ends inside it.
TEST_F(MovementTest, DiagonalStepCanEndInsideACornerWall) {
    PutCells(9, 11, "1");
    PlacePlayer(700, 644, 1680);
    StepForward();
    EXPECT_EQ(gameState.playerX, 710);
    EXPECT_EQ(gameState.playerY, 634);
    EXPECT_EQ(CellAt(gameState.playerY / CellSize, gameState.playerX / CellSize), '1');
}

// Any character but a space blocks, not only the digits.
TEST_F(MovementTest, EveryNonSpaceCharacterBlocks) {
    for (char wall : {'1', '5', 'K', 'z', '\0'}) {
        SCOPED_TRACE(testing::Message() << "cell " << static_cast<int>(wall));
        ResetWorld();
        gameState.levels[0][10][6] = wall;
        PlacePlayer(345, 672, 0);
        StepForward();
        EXPECT_EQ(gameState.playerX, 348);
    }
}

}  // namespace
