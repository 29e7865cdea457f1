/*
 * Checks how contact and gunfire change the shared gameState. A test places actors through the
 * fixture's helpers, calls TouchActors or Shoot, then reads back energy, ammunition, actor fields
 * and the sounds played. Touch tests write an actor's distance directly, while most shooting tests
 * set bearing, distance and drawn size with SetView, because aim and cover depend on all three.
 * Loops over case tables call ResetWorld first in each round, since the previous case has already
 * changed the same global state. The last test drops the single-thread setting and runs both calls
 * from four threads at once.
 */
#include "game/world/combat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "game/render/frame.h"
#include "game/world/game_state.h"
#include "tests/game/world/world_fixture.h"

namespace {

using TouchTest = WorldTest;
using ShootTest = WorldTest;

// One contact: the actor and the player's counts before it, then everything the touch may change.
// Keys have no starting column because each case begins with none.
struct TouchCase {
    const char* name;
    int32_t type;
    int32_t state;
    int32_t distance;
    int32_t energy, ammo;
    // after the touch
    int32_t energyAfter, ammoAfter, keysAfter;
    int32_t stateAfter;
    int32_t soundPending;
    bool stop;
    int sound;  // resource played, 0 for none
};

TEST_F(TouchTest, ContactRules) {
    // Contact needs a distance below 64. A live monster costs 1 point of energy, or 2 below 32,
    // and energy stops at 0: 1 - 2 gives 0. An energy pack adds 4 up to 10, so 5 becomes 9 but 8
    // becomes 10. An ammunition box adds 25 up to 50, so 10 becomes 35 and 40 becomes 50. The key
    // sets energy to -1, fills ammunition to 50 and is the one row where the call returns true.
    const TouchCase cases[] = {
        {"monster at 50", 1, StrideA, 50, 10, 50, 9, 50, 0, StrideA, 1, false, 105},
        {"monster at 63", 2, HurtB, 63, 10, 50, 9, 50, 0, HurtB, 1, false, 105},
        {"monster at 64", 1, StrideA, 64, 10, 50, 10, 50, 0, StrideA, 0, false, 0},
        {"monster at 32", 0, StrideA, 32, 10, 50, 9, 50, 0, StrideA, 1, false, 105},
        {"monster at 31", 0, StrideA, 31, 10, 50, 8, 50, 0, StrideA, 1, false, 105},
        {"monster at 20", 3, StrideB, 20, 10, 50, 8, 50, 0, StrideB, 1, false, 105},
        {"monster at 0", 3, StrideA, 0, 5, 50, 3, 50, 0, StrideA, 1, false, 105},
        {"monster at 20, energy 1", 4, StrideA, 20, 1, 50, 0, 50, 0, StrideA, 1, false, 105},
        {"monster at 50, energy 0", 5, StrideA, 50, 0, 50, 0, 50, 0, StrideA, 1, false, 105},
        {"dead monster at 10", 1, Finished, 10, 10, 50, 10, 50, 0, Finished, 0, false, 0},
        {"energy pack at 8", EnergyPack, StrideA, 40, 8, 50, 10, 50, 0, Finished, 0, false, 108},
        {"energy pack at 5", EnergyPack, StrideA, 40, 5, 50, 9, 50, 0, Finished, 0, false, 108},
        {"energy pack at 64", EnergyPack, StrideA, 64, 5, 50, 5, 50, 0, StrideA, 0, false, 0},
        {"taken energy pack", EnergyPack, Finished, 10, 5, 50, 5, 50, 0, Finished, 0, false, 0},
        {"ammunition box at 40", AmmoBox, StrideA, 10, 10, 40, 10, 50, 0, Finished, 0, false, 107},
        {"ammunition box at 10", AmmoBox, StrideA, 63, 10, 10, 10, 35, 0, Finished, 0, false, 107},
        {"plain item", PlainItem, StrideA, 30, 7, 12, 7, 12, 0, Finished, 0, false, 0},
        {"key", Key, StrideA, 30, 2, 3, -1, 50, 1, StrideA, 0, true, 109},
        {"key at 64", Key, StrideA, 64, 2, 3, 2, 3, 0, StrideA, 0, false, 0},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        gameState.energy = c.energy;
        gameState.ammo = c.ammo;
        int i = AddActor(c.type, 0, 0);
        gameState.actors[i].state = c.state;
        gameState.actors[i].distance = c.distance;
        EXPECT_EQ(TouchActors(i), c.stop);
        EXPECT_EQ(gameState.energy, c.energyAfter);
        EXPECT_EQ(gameState.ammo, c.ammoAfter);
        EXPECT_EQ(gameState.keys, c.keysAfter);
        EXPECT_EQ(gameState.actors[i].state, c.stateAfter);
        // A touch costs the actor no hit points, whatever happens to its state. Picked-up items
        // become Finished with all 10 left.
        EXPECT_EQ(gameState.actors[i].hitPoints, 10);
        EXPECT_EQ(gameState.monsterSoundPending, c.soundPending);
        // The whole list is compared, so an extra sound fails the case just as a missing one does.
        EXPECT_EQ(SoundsPlayed(), c.sound != 0 ? std::vector<int>{c.sound} : std::vector<int>{});
    }
}

// A monster on the player drains 2 points a frame until nothing is left.
TEST_F(TouchTest, RepeatedTouchesStopAtZero) {
    // An odd start makes the third touch take 2 points when only 1 is left, which exercises the
    // stop at zero.
    gameState.energy = 5;
    int i = AddActor(1, 0, 0);
    gameState.actors[i].distance = 10;
    const int32_t expected[] = {3, 1, 0, 0};
    for (int32_t energy : expected) {
        TouchActors(i);
        EXPECT_EQ(gameState.energy, energy);
    }
}

// With size 60 the monster covers 30 units either side of bearing 100, so headings 70 to 130 hit
// it.
void AimedMonster(int i, int32_t distance) {
    SetView(i, 100, distance, 60);
}

// In the open, straight ahead (heading 100), nothing hiding it.
int AddTarget(int32_t type, int32_t distance) {
    // The map position can stay 0, 0 for every target, since the distance that decides a hit is
    // the one given to SetView.
    int i = AddActor(type, 0, 0);
    AimedMonster(i, distance);
    return i;
}

TEST_F(ShootTest, NoAmmunitionDoesNothing) {
    gameState.playerAngle = 100;
    gameState.ammo = 0;
    int i = AddTarget(1, 100);
    Shoot();
    EXPECT_EQ(gameState.ammo, 0);
    EXPECT_EQ(gameState.actors[i].hitPoints, 10);
    EXPECT_EQ(gameState.actors[i].state, StrideA);
    EXPECT_EQ(gameState.redrawRequested, 0);
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{});
}

TEST_F(ShootTest, LastShotStillHits) {
    gameState.playerAngle = 100;
    // One round is the boundary: the check for an empty weapon has to come before the decrement,
    // or this shot would be lost.
    gameState.ammo = 1;
    int i = AddTarget(1, 100);
    Shoot();
    EXPECT_EQ(gameState.ammo, 0);
    EXPECT_EQ(gameState.actors[i].hitPoints, 9);
    EXPECT_EQ(gameState.actors[i].state, HurtA);
    EXPECT_EQ(gameState.redrawRequested, 1);
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{101});
}

// The monster sound of a touch in this tick's frames is not cut off by the shot's.
TEST_F(ShootTest, PendingMonsterSoundSilencesTheShot) {
    gameState.playerAngle = 100;
    gameState.monsterSoundPending = 1;
    int i = AddTarget(1, 100);
    Shoot();
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{});
    // The world starts with 50 rounds, so 49 shows that the silent shot was still paid for.
    EXPECT_EQ(gameState.ammo, 49);
    EXPECT_EQ(gameState.actors[i].hitPoints, 9);
    // Shoot reads the flag but leaves it set; MonsterTick is what plays the pending sound and
    // clears it.
    EXPECT_EQ(gameState.monsterSoundPending, 1);
}

TEST_F(ShootTest, MissSpendsAShotButRequestsNoFrame) {
    // Heading 500 lies far outside the 70 to 130 the target covers.
    gameState.playerAngle = 500;
    int i = AddTarget(1, 100);
    Shoot();
    EXPECT_EQ(gameState.ammo, 49);
    EXPECT_EQ(gameState.actors[i].hitPoints, 10);
    EXPECT_EQ(gameState.redrawRequested, 0);
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{101});
}

struct RangeCase {
    int32_t distance;
    bool hit;
};

TEST_F(ShootTest, RangeExcludesBothEnds) {
    // Both limits are exclusive: 32 and 320 miss, while 33 and 319 hit.
    const RangeCase cases[] = {{31, false}, {32, false},  {33, true},
                               {319, true}, {320, false}, {400, false}};
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance);
        ResetWorld();
        gameState.playerAngle = 100;
        int i = AddTarget(2, c.distance);
        Shoot();
        EXPECT_EQ(gameState.actors[i].hitPoints, c.hit ? 9 : 10);
        EXPECT_EQ(gameState.redrawRequested, c.hit ? 1 : 0);
    }
}

TEST_F(ShootTest, TypeZeroTakesDoubleDamage) {
    gameState.playerAngle = 100;
    int strong = AddTarget(1, 100);
    // Both targets share bearing and distance, so each shot reaches both and their losses can be
    // compared directly.
    int weak = AddTarget(0, 100);
    const int32_t weakAfter[] = {8, 6, 4, 2, 0};
    // The hurt pictures alternate from hit to hit, and the hit that brings the points to 0 sets
    // Finished instead of the next picture.
    const int32_t weakState[] = {HurtA, HurtB, HurtA, HurtB, Finished};
    for (int shot = 0; shot < 5; ++shot) {
        Shoot();
        EXPECT_EQ(gameState.actors[weak].hitPoints, weakAfter[shot]);
        EXPECT_EQ(gameState.actors[weak].state, weakState[shot]);
    }
    EXPECT_EQ(gameState.actors[strong].hitPoints, 5);
    // A dead monster takes no more hits; the other one needs all ten.
    for (int shot = 5; shot < 10; ++shot)
        Shoot();
    EXPECT_EQ(gameState.actors[weak].hitPoints, 0);
    EXPECT_EQ(gameState.actors[strong].hitPoints, 0);
    EXPECT_EQ(gameState.actors[strong].state, Finished);
    // Ten shots cost ten rounds, 50 - 10 = 40, even though the first five each hit two monsters.
    EXPECT_EQ(gameState.ammo, 40);
}

TEST_F(ShootTest, TypeZeroWithOnePointDiesWithoutASecondDecrement) {
    gameState.playerAngle = 100;
    int i = AddTarget(0, 100);
    // Type 0 normally loses 2 points. From 1, the first decrement already reaches 0, and a second
    // would leave -1.
    gameState.actors[i].hitPoints = 1;
    Shoot();
    EXPECT_EQ(gameState.actors[i].hitPoints, 0);
    EXPECT_EQ(gameState.actors[i].state, Finished);
}

TEST_F(ShootTest, HitFlipsTheHurtPicture) {
    // Only HurtA leads to HurtB; the other three states lead to HurtA. A repeated hit therefore
    // always shows a changed picture.
    const std::pair<int32_t, int32_t> cases[] = {
        {StrideA, HurtA}, {StrideB, HurtA}, {HurtA, HurtB}, {HurtB, HurtA}};
    for (auto [before, after] : cases) {
        ResetWorld();
        gameState.playerAngle = 100;
        int i = AddTarget(3, 100);
        gameState.actors[i].state = before;
        Shoot();
        EXPECT_EQ(gameState.actors[i].state, after) << "from state " << before;
    }
}

// A shot goes through: every monster in line is hit.
TEST_F(ShootTest, HitsEveryMonsterInLine) {
    // Heading 100 is inside both spans: 98 with half width 83 covers 15 to 181, and 103 with half
    // width 33 covers 70 to 136.
    gameState.playerAngle = 100;
    int near = AddActor(1, 0, 0);
    SetView(near, 98, 80, 166);
    int far = AddActor(4, 0, 0);
    SetView(far, 103, 200, 66);
    Shoot();
    EXPECT_EQ(gameState.actors[near].hitPoints, 9);
    EXPECT_EQ(gameState.actors[far].hitPoints, 9);
}

// The hit points and state serve as both input and expected result, because a skipped actor must
// come out unchanged.
struct SkipCase {
    const char* name;
    int32_t type;
    int32_t zone;
    int32_t keys;
    int32_t hitPoints;
    int32_t state;
};

// Each target stands in range and in line, so only its type, zone or condition can save it. The
// round is spent all the same, but no redraw is requested.
TEST_F(ShootTest, SkipsItemsOutOfZoneAndDead) {
    const SkipCase cases[] = {
        {"energy pack", EnergyPack, 0, 0, 10, StrideA},
        {"key", Key, 0, 0, 10, StrideA},
        {"plain item", PlainItem, 0, 0, 10, StrideA},
        {"zone 1 without a key", 1, 1, 0, 10, StrideA},
        {"no hit points left", 1, 0, 0, 0, HurtA},
        {"finished", 0, 0, 0, 0, Finished},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        gameState.playerAngle = 100;
        gameState.keys = c.keys;
        int i = AddTarget(c.type, 100);
        gameState.actors[i].zone = c.zone;
        gameState.actors[i].hitPoints = c.hitPoints;
        gameState.actors[i].state = c.state;
        Shoot();
        EXPECT_EQ(gameState.actors[i].hitPoints, c.hitPoints);
        EXPECT_EQ(gameState.actors[i].state, c.state);
        EXPECT_EQ(gameState.redrawRequested, 0);
        EXPECT_EQ(gameState.ammo, 49);
    }
}

// The centre column's wall height minus one hides every monster drawn smaller.
TEST_F(ShootTest, WallInTheCentreColumnGivesCover) {
    // The target is drawn 60 high. Centre depths 59 and 60 leave it exposed and 61 hides it, so
    // equal heights still count as a hit.
    const std::pair<int32_t, bool> cases[] = {{59, true}, {60, true}, {61, false}};
    for (auto [depth, hit] : cases) {
        SCOPED_TRACE(testing::Message() << "centre depth " << depth);
        ResetWorld();
        gameState.playerAngle = 100;
        int i = AddTarget(1, 100);  // viewSize 60
        ColumnDepth[160] = depth;
        // A depth of 1000 would hide the target if this neighbour were consulted, and the first
        // two cases would then miss.
        ColumnDepth[159] = 1000;  // only the centre column counts
        Shoot();
        EXPECT_EQ(gameState.actors[i].hitPoints, hit ? 9 : 10);
    }
}

// A heading tried against a monster's bearing and drawn width, which together give the span of
// headings that hit.
struct AimCase {
    int32_t bearing;
    int32_t viewSize;
    int32_t heading;
    bool hit;
};

// A monster at bearing 1910, 40 pixels wide: raw pair 1890..1930, wrapped -30..10. Each
// pair covers one side of heading 0.
TEST_F(ShootTest, AimUsesBothPairsAcrossHeadingZero) {
    // A full turn is 1920 units, and the ends of a span count as hits. Heading 5 is outside
    // 1890..1930 but inside -30..10; heading 1900 is the reverse. For width 41 the half is rounded
    // down to 20, giving 5 - 20 = -15 and 5 + 20 = 25.
    const AimCase cases[] = {
        {1910, 40, 5, true},
        {1910, 40, 1900, true},
        {1910, 40, 0, true},
        {1910, 40, 1919, true},
        {1910, 40, 10, true},
        {1910, 40, 1890, true},
        {1910, 40, 11, false},
        {1910, 40, 1889, false},
        // the other way round: bearing 5, raw pair -15..25, wrapped 1905..1945
        {5, 41, 1905, true},
        {5, 41, 25, true},
        {5, 41, 1904, false},
        {5, 41, 26, false},
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "bearing " << c.bearing << " heading " << c.heading);
        ResetWorld();
        gameState.playerAngle = c.heading;
        int i = AddActor(1, 0, 0);
        SetView(i, c.bearing, 100, c.viewSize);
        Shoot();
        EXPECT_EQ(gameState.actors[i].hitPoints, c.hit ? 9 : 10);
    }
}

// Shots and touches change the same words as the other thread: no update may be lost.
TEST_F(ShootTest, ConcurrentShotsAndTouchesLoseNoUpdate) {
    constexpr int Rounds = 2000;
    // Two threads fire 2000 shots each, so 8007 rounds end at 4007. Two others touch 2000 times
    // each at 1 point, so energy goes from 4003 to 3. The surplus keeps both counts above zero,
    // where the stop at zero could mask an extra decrement.
    gameState.ammo = 4 * Rounds + 7;
    gameState.energy = 2 * Rounds + 3;
    int toucher = AddActor(1, 0, 0);
    // Distance 50 costs exactly 1 point per touch. The monster must also stay alive throughout,
    // since a finished one drains nothing.
    gameState.actors[toucher].distance = 50;
    auto shoot = [] {
        for (int n = 0; n < Rounds; ++n)
            Shoot();
    };
    auto touch = [toucher] {
        for (int n = 0; n < Rounds; ++n)
            TouchActors(toucher);
    };
    std::thread a(shoot), b(shoot), c(touch), d(touch);
    // All four threads must have ended before the counts are read, or the totals would not be
    // final.
    a.join();
    b.join();
    c.join();
    d.join();
    EXPECT_EQ(gameState.ammo, 2 * Rounds + 7);
    EXPECT_EQ(gameState.energy, 3);
}

}  // namespace
