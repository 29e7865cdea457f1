#include "game/world/monsters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "game/world/game_state.h"
#include "platform/windows/detail.h"
#include "tests/game/world/world_fixture.h"

namespace {

class MonsterTest : public WorldTest {
  protected:
    // A fixed clock: the side of a sidestep follows its parity.
    void SetUp() override {
        WorldTest::SetUp();
        plat::detail::UseVirtualClock(1);
    }
    void TearDown() override {
        plat::detail::UseRealClock();
        WorldTest::TearDown();
    }
};

void PlacePlayer(int32_t x, int32_t y) {
    gameState.playerX = x;
    gameState.playerY = y;
}

struct ChaseCase {
    int32_t dx, dy;    // monster relative to the player
    int32_t ndx, ndy;  // after one tick
};

// Up to 16 units per axis towards the player, never past it; the player is no obstacle.
TEST_F(MonsterTest, ChasesWithoutOvershoot) {
    const ChaseCase cases[] = {
        {-10, 0, 0, 0}, {40, -30, 24, -14}, {-100, 100, -84, 84},
        {0, 16, 0, 0},  {0, 0, 0, 0},       {16, -17, 0, -1},
    };
    for (const ChaseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "monster at " << c.dx << ", " << c.dy);
        ResetWorld();
        PlacePlayer(1632, 1632);
        int i = AddActor(1, 1632 + c.dx, 1632 + c.dy);
        MonsterTick();
        EXPECT_EQ(gameState.actors[i].x, 1632 + c.ndx);
        EXPECT_EQ(gameState.actors[i].y, 1632 + c.ndy);
        EXPECT_EQ(gameState.redrawRequested, 1);
    }
    // Once on the player it stays there.
    ResetWorld();
    PlacePlayer(1632, 1632);
    int i = AddActor(1, 1622, 1632);
    for (int tick = 0; tick < 3; ++tick)
        MonsterTick();
    EXPECT_EQ(gameState.actors[i].x, 1632);
    EXPECT_EQ(gameState.actors[i].y, 1632);
}

// The hit points are tested before the healing: from 3 the monster shows hurt pictures
// for seven ticks, the last one already at 10 hit points, and walks again on the eighth.
TEST_F(MonsterTest, HealsOnePointPerTickWithHurtPictures) {
    PlacePlayer(1632, 1632);
    int i = AddActor(2, 1632, 1632);
    gameState.actors[i].hitPoints = 3;
    const std::pair<int32_t, int32_t> expected[] = {
        {4, HurtA}, {5, HurtB},  {6, HurtA},    {7, HurtB},    {8, HurtA},
        {9, HurtB}, {10, HurtA}, {10, StrideA}, {10, StrideB}, {10, StrideA},
    };
    for (auto [hitPoints, state] : expected) {
        MonsterTick();
        EXPECT_EQ(gameState.actors[i].hitPoints, hitPoints);
        EXPECT_EQ(gameState.actors[i].state, state);
    }
}

TEST_F(MonsterTest, HurtPictureAfterAHitStartsTheHurtPair) {
    PlacePlayer(1632, 1632);
    int i = AddActor(1, 1632, 1632);
    gameState.actors[i].hitPoints = 9;
    gameState.actors[i].state = HurtB;  // as a shot leaves it
    MonsterTick();
    EXPECT_EQ(gameState.actors[i].state, HurtA);
    EXPECT_EQ(gameState.actors[i].hitPoints, 10);
}

TEST_F(MonsterTest, NoHitPointsLeftFinishesWithoutMoving) {
    PlacePlayer(1632, 1632);
    int i = AddActor(0, 1700, 1700);
    gameState.actors[i].hitPoints = 0;
    gameState.actors[i].state = HurtA;
    MonsterTick();
    EXPECT_EQ(gameState.actors[i].state, Finished);
    EXPECT_EQ(gameState.actors[i].hitPoints, 0);
    MonsterTick();
    EXPECT_EQ(gameState.actors[i].x, 1700);
    EXPECT_EQ(gameState.actors[i].y, 1700);
    EXPECT_EQ(gameState.actors[i].state, Finished);
}

struct InertCase {
    const char* name;
    int32_t type;
    int32_t state;
    int32_t zone;
    int32_t keys;
    bool moves;
};

TEST_F(MonsterTest, ItemsDeadAndOutOfZoneActorsStayPut) {
    const InertCase cases[] = {
        {"energy pack", EnergyPack, StrideA, 0, 0, false},
        {"key", Key, StrideA, 0, 0, false},
        {"ammunition box", AmmoBox, StrideA, 0, 0, false},
        {"plain item", PlainItem, StrideA, 0, 0, false},
        {"finished monster", 3, Finished, 0, 0, false},
        {"zone 1 with no key", 1, StrideA, 1, 0, false},
        {"zone 5 with four keys", 5, HurtA, 5, 4, false},
        {"zone 1 with one key", 1, StrideA, 1, 1, true},
        {"zone 0", 5, StrideA, 0, 0, true},
    };
    for (const InertCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        PlacePlayer(1632, 1632);
        gameState.keys = c.keys;
        int i = AddActor(c.type, 1700, 1700);
        Actor& actor = gameState.actors[i];
        actor.state = c.state;
        actor.zone = c.zone;
        actor.hitPoints = 5;
        MonsterTick();
        if (c.moves) {
            EXPECT_EQ(actor.x, 1684);
            EXPECT_EQ(actor.y, 1684);
            EXPECT_EQ(actor.hitPoints, 6);
            EXPECT_EQ(actor.state, HurtA);
        } else {
            EXPECT_EQ(actor.x, 1700);
            EXPECT_EQ(actor.y, 1700);
            EXPECT_EQ(actor.hitPoints, 5);
            EXPECT_EQ(actor.state, c.state);
        }
    }
}

struct Pose {
    int32_t x, y;
    int32_t wanderX, wanderY;
    int32_t movedX, movedY;
};

struct SidestepCase {
    const char* name;
    uint32_t clock;  // odd: sidesteps go +16, even: -16
    std::vector<std::pair<int, int>> walls;
    int32_t px, py;
    Pose start;
    std::vector<Pose> ticks;  // after each tick
};

void RunSidestep(const SidestepCase& c) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    plat::detail::UseVirtualClock(c.clock);
    for (auto [row, column] : c.walls)
        PutCells(row, column, "1");
    PlacePlayer(c.px, c.py);
    int i = AddActor(4, c.start.x, c.start.y);
    Actor& m = gameState.actors[i];
    m.wanderX = c.start.wanderX;
    m.wanderY = c.start.wanderY;
    m.movedX = c.start.movedX;
    m.movedY = c.start.movedY;
    int tick = 0;
    for (const Pose& p : c.ticks) {
        ++tick;
        SCOPED_TRACE(testing::Message() << "tick " << tick);
        MonsterTick();
        EXPECT_EQ(m.x, p.x);
        EXPECT_EQ(m.y, p.y);
        EXPECT_EQ(m.wanderX, p.wanderX);
        EXPECT_EQ(m.wanderY, p.wanderY);
        EXPECT_EQ(m.movedX, p.movedX);
        EXPECT_EQ(m.movedY, p.movedY);
    }
}

// A monster at its cell's centre straight below a wall, the player further up: the first
// tick pushes it down to offset 36, the second finds it stopped and starts a sidestep,
// which lasts until its y has changed during a sidestep tick, plus one more step.
TEST_F(MonsterTest, SidestepsAroundAWallAbove) {
    RunSidestep({"odd clock: to the right",
                 1,
                 {{9, 10}},
                 672,
                 480,
                 {672, 672, 0, 0, 0, 0},
                 {
                     {672, 676, 0, 0, 0, 0},
                     {672, 676, 16, 0, 0, 0},
                     {688, 676, 16, 0, 0, 0},
                     {704, 660, 16, 0, 0, 1},
                     {720, 644, 0, 0, 0, 0},
                     // the chase again, sliding along the wall's right side
                     {740, 628, 0, 0, 0, 0},
                 }});
    // Offset 0 belongs to the cell on the right, so going left takes one tick more.
    RunSidestep({"even clock: to the left",
                 2,
                 {{9, 10}},
                 672,
                 480,
                 {672, 672, 0, 0, 0, 0},
                 {
                     {672, 676, 0, 0, 0, 0},
                     {672, 676, -16, 0, 0, 0},
                     {656, 676, -16, 0, 0, 0},
                     {640, 676, -16, 0, 0, 0},
                     {624, 660, -16, 0, 0, 1},
                     {608, 644, 0, 0, 0, 0},
                     {604, 628, 0, 0, 0, 0},
                 }});
}

TEST_F(MonsterTest, SidestepTurnsRoundAtAWall) {
    RunSidestep({"wall above and two cells to the right",
                 1,
                 {{9, 10}, {9, 11}, {10, 12}},
                 672,
                 480,
                 {672, 672, 0, 0, 0, 0},
                 {
                     {672, 676, 0, 0, 0, 0},
                     {672, 676, 16, 0, 0, 0},
                     {688, 676, 16, 0, 0, 0},
                     {704, 676, 16, 0, 0, 0},
                     {720, 676, 16, 0, 0, 0},
                     {732, 676, -16, 0, 0, 0},
                     {716, 676, -16, 0, 0, 0},
                 }});
}

// Blocked along x with the player level on y: the sidestep runs along y.
TEST_F(MonsterTest, SidestepsAlongYWhenBlockedAlongX) {
    RunSidestep({"wall to the right",
                 1,
                 {{10, 11}},
                 1000,
                 672,
                 {672, 672, 0, 0, 0, 0},
                 {
                     {668, 672, 0, 0, 0, 0},
                     {668, 672, 0, 16, 0, 0},
                     {668, 688, 0, 16, 0, 0},
                     {684, 704, 0, 16, 1, 0},
                     {700, 720, 0, 0, 0, 0},
                 }});
}

// With both sidesteps set only the one along x applies, until it is cleared.
TEST_F(MonsterTest, SidestepAlongXComesFirst) {
    RunSidestep({"both set",
                 1,
                 {},
                 1500,
                 1500,
                 {1632, 1632, 16, 16, 0, 0},
                 {
                     {1648, 1616, 16, 16, 1, 1},
                     {1664, 1600, 0, 16, 1, 0},
                     {1648, 1616, 0, 0, 0, 0},
                 }});
}

// A diagonal step into a cell that touches the monster's only at a corner: no push-back
// applies, the destination is a wall, and the monster waits.
TEST_F(MonsterTest, StaysWhenTheDestinationIsAWall) {
    PutCells(11, 11, "1");
    PlacePlayer(900, 900);
    int i = AddActor(1, 700, 700);
    MonsterTick();
    EXPECT_EQ(gameState.actors[i].x, 700);
    EXPECT_EQ(gameState.actors[i].y, 700);
    EXPECT_EQ(gameState.actors[i].state, StrideB);
}

// A touch since the last tick leaves the monster sound pending: it plays once more here.
TEST_F(MonsterTest, PlaysThePendingMonsterSoundOnce) {
    gameState.monsterSoundPending = 1;
    MonsterTick();
    EXPECT_EQ(gameState.monsterSoundPending, 0);
    EXPECT_EQ(gameState.redrawRequested, 1);
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{105});
    MonsterTick();
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{});
}

}  // namespace
