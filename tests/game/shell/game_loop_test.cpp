/*
 * Plays scripts against the game and checks its timing, pausing, turning and endings. A script
 * moves the clock with wait, runs the game loop with pass, and writes state files or screenshots
 * that the test reads once the program has ended. The game begins paused, so most scripts first
 * send a key. Time passes only as the script says, which lets the tests probe both sides of a
 * period to the millisecond.
 */
#include <fstream>

#include "platform/drawing/png_file.h"
#include "tests/game/shell/kelvorn_runs.h"

using nlohmann::json;

namespace {

class GameLoopTest : public KelvornRun {
  protected:
    // The colour of a screenshot's pixel as 0xRRGGBB.
    int Pixel(const std::string& png, int x, int y) {
        // Pixels lie row by row with three bytes each, so the offset is (y * width + x) * 3; x and
        // y must be inside the picture. An unreadable file fails the test and gives -1, which
        // equals no colour.
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgb;
        std::string error;
        if (!plat::ReadPng(Path(png).string(), &width, &height, &rgb, &error)) {
            ADD_FAILURE() << error;
            return -1;
        }
        const std::uint8_t* p = &rgb[(y * width + x) * 3];
        return (p[0] << 16) | (p[1] << 8) | p[2];
    }
    // Starts the game with P (a key that only ends the first pause).
    static constexpr const char* Start = "key down 80\nkey up 80\n";
};

TEST_F(GameLoopTest, NothingMovesAndNoEnergyGoesBeforeTheFirstKey) {
    auto run = Run("wait 60000\npass 20\nstate state.json\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    json s = State("state.json");
    EXPECT_EQ(s["paused"], 1);
    EXPECT_EQ(s["energy"], 10);
    EXPECT_EQ(s["lastMonsterTick"], 0);
    EXPECT_EQ(s["actors"][1]["x"], 1888);
}

// Energy falls when more than 25000 ms have passed; a monster tick comes after more
// than 400 ms.
TEST_F(GameLoopTest, ClocksFireOnlyAfterTheirPeriodHasPassed) {
    // The waits add up to 400, 401, 25000 and 25001 ms, so each clock is seen exactly at its
    // period and one millisecond past it.
    auto run = Run(std::string(Start) +
                   "wait 400\npass 1\nstate a.json\n"
                   "wait 1\npass 1\nstate b.json\n"
                   "wait 24599\npass 1\nstate c.json\n"
                   "wait 1\npass 1\nstate d.json\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(State("a.json")["lastMonsterTick"], 0);
    EXPECT_EQ(State("b.json")["lastMonsterTick"], 401);
    EXPECT_EQ(State("c.json")["energy"], 10);  // 25000 ms: not yet
    EXPECT_EQ(State("d.json")["energy"], 9);   // 25001 ms
    EXPECT_EQ(State("d.json")["lastEnergyTick"], 25001);
}

TEST_F(GameLoopTest, ClocksKeepWorkingWhenTheTickCountWraps) {
    // The start lies 7296 ms below 2^32, so 25001 ms later the 32-bit count has wrapped to 17705.
    // The elapsed time is still 25001 when subtracted modulo 2^32.
    auto run = Run(std::string(Start) + "wait 25001\npass 1\nstate a.json\nquit\n",
                   {"--clock-start", "4294960000"});
    ASSERT_EQ(run.status, 0) << run.err;
    json a = State("a.json");
    EXPECT_EQ(a["energy"], 9);
    EXPECT_EQ(a["lastEnergyTick"], (4294960000u + 25001u) & 0xFFFFFFFFu);
    EXPECT_EQ(a["lastMonsterTick"], (4294960000u + 25001u) & 0xFFFFFFFFu);
}

TEST_F(GameLoopTest, AFirstKeyAfterTwentyFiveSecondsCostsEnergyAtOnce) {
    // The energy clock runs from the start of the program and not from the first key, so 30000 ms
    // are already over its period when the pause ends.
    auto run = Run("wait 30000\nkey down 65\npass 1\nstate a.json\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(State("a.json")["energy"], 9);
}

TEST_F(GameLoopTest, TurningTakesASmallFirstStepThenLargeOnes) {
    // The first key down both ends the pause and turns. From a to b the angle falls by 48, a large
    // step; the repeated key down makes the next one 24. The last pass, after the key up, turns no
    // further.
    auto run =
        Run("key down 37\npass 1\nstate a.json\npass 1\nstate b.json\n"
            "key down 37\npass 1\nstate c.json\n"
            "key up 37\npass 1\nstate d.json\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(State("a.json")["playerAngle"], 1416);
    EXPECT_EQ(State("b.json")["playerAngle"], 1368);
    EXPECT_EQ(State("c.json")["playerAngle"], 1344);  // an auto-repeat starts small again
    EXPECT_EQ(State("d.json")["playerAngle"], 1344);
    EXPECT_EQ(State("d.json")["inputFlags"], 0);
}

TEST_F(GameLoopTest, PauseStopsMovementMonstersAndEnergy) {
    // The flag is set directly because an arrow key would itself end the pause and spoil the test.
    auto run = Run(std::string(Start) +
                   "key down 80\nset inputFlags 4\nwait 30000\npass 5\nstate a.json\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    json a = State("a.json");
    EXPECT_EQ(a["paused"], 1);
    EXPECT_EQ(a["playerY"], 2336);
    EXPECT_EQ(a["energy"], 10);
    EXPECT_EQ(a["lastMonsterTick"], 0);
}

// Switching to another program pauses the game; switching back leaves it paused until a
// key other than P.
TEST_F(GameLoopTest, DeactivationPausesUntilAKeyAfterActivation) {
    // The movement flag set during the pause has no effect in on.json. Key 65 is no movement key,
    // so the fall of playerY in key.json comes from that same flag once the pause is over.
    auto run = Run(std::string(Start) +
                   "activate off\nstate off.json\nactivate on\nset inputFlags 4\npass 3\n"
                   "state on.json\nkey down 65\npass 1\nstate key.json\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(State("off.json")["paused"], 1);
    EXPECT_EQ(State("on.json")["paused"], 1);
    EXPECT_EQ(State("on.json")["playerY"], 2336);
    EXPECT_EQ(State("key.json")["paused"], 0);
    EXPECT_LT(State("key.json")["playerY"].get<int>(), 2336);
}

TEST_F(GameLoopTest, WaitingLosesAfterTenDecrementsAndShowsTheLostScreen) {
    std::string script = Start;
    // Each round waits one millisecond more than the period and costs one energy, so nine rounds
    // take it from 10 to 1.
    for (int i = 0; i < 9; ++i)
        script += "wait 25001\npass 1\n";
    script += "state nine.json\nwait 25001\npass 1\npass 1\nscreenshot lost.png\nstate lost.json\n";
    // After the end, Q restores energy but the game thread stays ended; a paint shows the
    // game screen again.
    script +=
        "key down 81\npass 3\nwait 30000\npass 3\nstate after.json\npaint\nscreenshot "
        "again.png\nquit\n";
    auto run = Run(script);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(State("nine.json")["energy"], 1);
    EXPECT_EQ(State("lost.json")["energy"], 0);
    EXPECT_EQ(Pixel("lost.png", 5, 5), 0xFF0000);
    EXPECT_EQ(Pixel("lost.png", 630, 230), 0xFF0000);
    EXPECT_EQ(State("after.json")["energy"], 10);
    // 30000 ms went by after the loss, so a running loop would have moved this tick.
    EXPECT_EQ(State("after.json")["lastEnergyTick"], State("lost.json")["lastEnergyTick"]);
    EXPECT_NE(Pixel("again.png", 5, 100), 0xFF0000);
}

TEST_F(GameLoopTest, WalkingFromTheStartToTheKeyWinsTheGame) {
    std::string walk = testsupport::ReadFile(std::string(KELVORN_SCRIPTS) + "/walk_to_key.txt");
    // With an empty walk the player would never leave the start and the later failures would
    // mislead.
    ASSERT_FALSE(walk.empty());
    auto run = Run(walk + "pass 2\nscreenshot won.png\nstate won.json\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    json s = State("won.json");
    // An energy of -1 marks a won game, as 0 marks a lost one.
    EXPECT_EQ(s["energy"], -1);
    EXPECT_EQ(s["keys"], 1);
    EXPECT_EQ(s["ammo"], 50);
    EXPECT_EQ(Pixel("won.png", 5, 5), 0x0000FF);
    EXPECT_EQ(Pixel("won.png", 630, 230), 0x0000FF);
    bool keySound = false;
    // The event is tested first so that id is read only from sound entries; indexing a const json
    // object with a missing key is undefined.
    for (const json& e : Transcript())
        keySound = keySound || (e["event"] == "sound" && e["id"] == 109);
    EXPECT_TRUE(keySound);
}

}  // namespace
