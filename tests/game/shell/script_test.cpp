#include "tests/game/shell/kelvorn_runs.h"

using nlohmann::json;

namespace {

using ScriptTest = KelvornRun;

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
    EXPECT_EQ(state["stepX"].get<double>(), 0.1);
    EXPECT_EQ(state["playerAngle"], 5);
    EXPECT_EQ(state["lastEnergyTick"], 4294967295u);
    EXPECT_EQ(state["actors"][3]["hitPoints"], 4);
    EXPECT_EQ(state["actors"].size(), 8u);  // actorCount entries only
    EXPECT_EQ(state["levels"].size(), 38u);
    EXPECT_EQ(state["levels"][37].get<std::string>().size(), 50u);
    EXPECT_EQ(state["columnDepth"].size(), 320u);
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
    EXPECT_EQ(state["tick"], (4294967000u + 250u) & 0xFFFFFFFFu);
    EXPECT_EQ(state["lastEnergyTick"], 4294967000u);
}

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

INSTANTIATE_TEST_SUITE_P(
    Commands, BadCommandTest,
    ::testing::Values(
        BadCommand{"jump 3", "unknown command"}, BadCommand{"set speed 3", "unknown field"},
        BadCommand{"set actor 96 x 1", "outside 0..95"},
        BadCommand{"set actor 0 colour 1", "unknown actor field"},
        BadCommand{"set energy ten", "integer"}, BadCommand{"pass many", "pass"},
        BadCommand{"key down 999", "virtual-key"}, BadCommand{"answer maybe", "answer"},
        BadCommand{"click 1", "no active dialog"}, BadCommand{"set levelIndex 1", "levelIndex"}));

}  // namespace
