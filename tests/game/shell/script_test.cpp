/*
 * Feeds scripts to the headless program and judges each run by its exit status, its error output
 * and the JSON files the script asks for. The first tests cover start-up, values that go in
 * through set and come back through state, and the virtual clock. Two tables of refused commands
 * share one test, which also checks that nothing after the bad line ran. The last group puts
 * fields at the ends of their ranges and lets the game go on before it writes its state.
 */
#include "tests/game/shell/kelvorn_runs.h"

using nlohmann::json;

namespace {

using ScriptTest = KelvornRun;

// Calls RunProgram directly because Run would add a --script option, and this case needs a start
// without one.
TEST_F(ScriptTest, HeadlessRunWithoutScriptEndsAfterStartUp) {
    auto run =
        testsupport::RunProgram(KELVORN_BIN, {"--headless", "--device", Device()}, dir_.path());
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(ScriptTest, SetAndStateRoundTripEveryKindOfField) {
    auto run =
        Run("set stepX 0.1\n"
            "set playerAngle 5\n"
            "set lastEnergyTick 4294967295\n"
            "set actor 3 hitPoints 4\n"
            "set actor 95 x -7\n"
            "state state.json\n"
            "quit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    json state = State("state.json");
    // Exact comparison is intended: 0.1 must survive the script parser, the JSON writer and the
    // JSON reader as the same double.
    EXPECT_EQ(state["stepX"].get<double>(), 0.1);
    EXPECT_EQ(state["playerAngle"], 5);
    // This is the largest 32-bit unsigned value; a signed field would give back -1.
    EXPECT_EQ(state["lastEnergyTick"], 4294967295u);
    EXPECT_EQ(state["actors"][3]["hitPoints"], 4);
    // Setting actor 95 is accepted because slots run from 0 to 95, but the state lists only the
    // first 8. Its x of -7 is therefore not visible here.
    EXPECT_EQ(state["actors"].size(), 8u);  // actorCount entries only
    EXPECT_EQ(state["levels"].size(), 38u);
    EXPECT_EQ(state["levels"][37].get<std::string>().size(), 50u);
    EXPECT_EQ(state["columnDepth"].size(), 320u);
    // These fields are checked for presence only. On a non-const JSON object, operator[] would
    // insert a missing key as null, while contains leaves the object alone.
    for (const char* field :
         {"energy", "ammo", "keys", "monsterSoundPending", "mapOverlay", "redrawRequested",
          "inputFlags", "quitRequested", "paused", "playerX", "playerY", "stepY", "levelIndex",
          "actorCount", "lastMonsterTick", "tick"}) {
        EXPECT_TRUE(state.contains(field)) << field;
    }
    for (const char* field : {"x", "y", "type", "state", "hitPoints", "zone", "wanderX", "wanderY",
                              "movedX", "movedY", "bearing", "distance", "viewSize", "viewLeftRaw",
                              "viewRightRaw", "viewLeft", "viewRight"}) {
        EXPECT_TRUE(state["actors"][0].contains(field)) << field;
    }
}

TEST_F(ScriptTest, WaitMovesTheVirtualClockFromItsStart) {
    auto run = Run("wait 250\nstate state.json\nquit\n", {"--clock-start", "4294967000"});
    ASSERT_EQ(run.status, 0) << run.err;
    json state = State("state.json");
    // 4294967000 + 250 = 4294967250, which is 46 below 2^32, so the mask leaves the sum unchanged.
    // A clock kept as a signed 32-bit number would not match.
    EXPECT_EQ(state["tick"], (4294967000u + 250u) & 0xFFFFFFFFu);
    // Still the start value: it follows --clock-start, and the wait alone does not move it.
    EXPECT_EQ(state["lastEnergyTick"], 4294967000u);
}

// A script line the program must refuse, and a piece of the message it must give. The piece may be
// only the beginning of a range message, so a match does not prove both limits.
struct BadCommand {
    const char* line;
    const char* says;
};

class BadCommandTest : public KelvornRun, public ::testing::WithParamInterface<BadCommand> {};

TEST_P(BadCommandTest, EndsTheRunWithStatusOne) {
    auto run = Run(std::string("# a comment\n\n") + GetParam().line + "\nstate late.json\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("line 3"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(Path("late.json")));
}

// Some of these depend on more than spelling: click is refused because no dialog is open, and
// levelIndex is refused by set although state reports it.
INSTANTIATE_TEST_SUITE_P(
    Commands, BadCommandTest,
    ::testing::Values(
        BadCommand{"jump 3", "unknown command"}, BadCommand{"set speed 3", "unknown field"},
        BadCommand{"set actor 96 x 1", "outside 0..95"},
        BadCommand{"set actor 0 colour 1", "unknown actor field"},
        BadCommand{"set energy ten", "integer"}, BadCommand{"pass many", "pass"},
        BadCommand{"key down 999", "virtual-key"}, BadCommand{"answer maybe", "answer"},
        BadCommand{"click 1", "no active dialog"}, BadCommand{"set levelIndex 1", "levelIndex"}));

// Values the game's code cannot hold are refused, naming the field and its range.
INSTANTIATE_TEST_SUITE_P(
    SetRanges, BadCommandTest,
    ::testing::Values(
        BadCommand{"set playerX -100000", "playerX takes an integer from 0 to 3199"},
        BadCommand{"set playerX -2147483648", "playerX takes an integer from 0"},
        BadCommand{"set playerY 2432", "playerY takes an integer from 0 to 2431"},
        BadCommand{"set playerAngle 1920", "playerAngle takes an integer from 0 to 1919"},
        BadCommand{"set energy 2147483647", "energy takes an integer from -2 to 10"},
        BadCommand{"set energy -3", "energy takes an integer from -2 to 10"},
        BadCommand{"set ammo -2147483648", "ammo takes an integer from 0 to 50"},
        BadCommand{"set keys 7", "keys takes an integer from 0 to 6"},
        BadCommand{"set paused 2", "paused takes an integer from 0 to 1"},
        BadCommand{"set inputFlags 128", "inputFlags takes an integer from 0 to 127"},
        BadCommand{"set stepX 16", "stepX takes a decimal number from -15 to 15"},
        BadCommand{"set stepY nan", "stepY takes a decimal number"},
        BadCommand{"set actor 0 type -5", "actor type takes an integer from 0 to 9"},
        BadCommand{"set actor 0 type 2000000000", "actor type takes an integer"},
        BadCommand{"set actor 0 x 3200", "actor x takes an integer from -63 to 3199"},
        BadCommand{"set actor 0 y -64", "actor y takes an integer from -63 to 2431"},
        BadCommand{"set actor 0 state 5", "actor state takes an integer from 0 to 4"},
        BadCommand{"set actor 0 hitPoints 11", "actor hitPoints takes an integer from 0 to 10"},
        BadCommand{"set actor 0 viewSize 500", "actor viewSize takes an integer from 0 to 499"}));

// The name becomes the test's suffix unchanged, so it may hold only letters, digits and
// underscores.
struct Extreme {
    const char* name;
    const char* script;
};

class ExtremeStateTest : public KelvornRun, public ::testing::WithParamInterface<Extreme> {};

// Every field at the ends of its range, then the game plays on: walking, turning, shooting,
// monsters, the map and the status panel. Under the sanitizers this is the proof that the
// ranges hold.
TEST_P(ExtremeStateTest, GamePlaysOn) {
    // The case's settings come after a first key press and before the closing paint and passes, so
    // the extreme values are in place when the game draws and moves on.
    auto run = Run(std::string("key down 80\nkey up 80\n") + GetParam().script +
                   "\npaint\npass 3\nstate end.json\nquit\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // Status 0 is not enough, since a game that closes early also exits with 0; this file shows
    // that the script got to its end.
    EXPECT_TRUE(std::filesystem::exists(Path("end.json")));
}

// The grid cases pair opposite corners, 0,0 and 3199,2431, with the two ends of the angle range,
// 1919 and 0. The actor case raises the count to all 96 slots and puts actor 3 at 3072,2336, the
// player's starting point, so the distance between them starts at zero. A value added here must
// lie inside the range that set accepts, or the run ends with status 1 before the game plays on.
INSTANTIATE_TEST_SUITE_P(
    Fields, ExtremeStateTest,
    ::testing::Values(
        Extreme{"grid_origin",
                "set playerX 0\nset playerY 0\nset playerAngle 1919\nkey down 39\npass 45\n"
                "key up 39\nkey down 38\npass 5\nkey down 40\npass 5"},
        Extreme{"grid_far_corner",
                "set playerX 3199\nset playerY 2431\nset playerAngle 0\nkey down 37\npass 45\n"
                "key up 37\nkey down 160\nkey down 39\npass 5\nkey down 37\npass 5"},
        Extreme{"actors_at_the_edges",
                "set actorCount 96\nset keys 6\nset mapOverlay 1\n"
                "set actor 0 x -63\nset actor 0 y -63\nset actor 0 type 9\nset actor 0 state 4\n"
                "set actor 1 x 3199\nset actor 1 y 2431\nset actor 1 type 5\nset actor 1 zone 5\n"
                "set actor 2 x 3072\nset actor 2 y 2150\nset actor 2 type 0\n"
                "set actor 2 wanderX -16\nset actor 2 movedY 1\nset actor 2 hitPoints 10\n"
                "set actor 3 x 3072\nset actor 3 y 2336\nset actor 3 type 4\n"
                "set actor 3 viewSize 499\nset actor 3 viewLeft -1920\nset actor 3 viewRight 3839\n"
                "wait 500\npass 2\nkey down 17\nwait 500\npass 2\nkey down 38\npass 10"},
        Extreme{"counts_at_their_tops",
                "set energy 10\nset ammo 50\nset keys 6\npaint\nkey down 17\nkey down 81\n"
                "set ammo 0\nkey down 17\nset lastEnergyTick 4294967295\nwait 30000\npass 2"},
        Extreme{"quit_code", "set energy -2\npaint\npass 2"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
