// Screens compared pixel for pixel with pictures that were looked at and found right. To
// take new ones after an intended change: KELVORN_UPDATE_GOLDEN=1 ctest -R GoldenScreenTest,
// then look at every picture in tests/game/shell/golden/ before committing it.
#include <filesystem>

#include "tests/game/shell/kelvorn_runs.h"
#include "tests/support/screenshots.h"

namespace {

struct Screen {
    const char* name;
    const char* script;
};

class GoldenScreenTest : public KelvornRun, public ::testing::WithParamInterface<Screen> {};

TEST_P(GoldenScreenTest, MatchesItsPicture) {
    const Screen& screen = GetParam();
    auto run = Run(std::string(screen.script) + "\nscreenshot shot.png\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(testsupport::MatchesGolden(
        Path("shot.png"),
        std::filesystem::path(KELVORN_GOLDEN) / (std::string(screen.name) + ".png"),
        "KELVORN_UPDATE_GOLDEN"));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, GoldenScreenTest,
    ::testing::Values(Screen{"start", "# the first paint"},
                      Screen{"overlay", "key down 77\nkey up 77"},
                      Screen{"monster",
                             "set playerX 2900\nset playerY 2272\nset playerAngle 960\npaint"},
                      Screen{"lost", "set energy 0\npaint"}, Screen{"won", "set energy -1\npaint"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
