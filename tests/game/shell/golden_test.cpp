// Screens compared pixel for pixel with pictures that were looked at and found right. To
// take new ones after an intended change: KELVORN_UPDATE_GOLDEN=1 ctest -R GoldenScreenTest,
// then look at every picture in tests/game/shell/golden/ before committing it.
#include <cstdlib>
#include <filesystem>

#include "platform/drawing/png_file.h"
#include "tests/game/shell/kelvorn_runs.h"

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
    std::filesystem::path golden =
        std::filesystem::path(KELVORN_GOLDEN) / (std::string(screen.name) + ".png");
    if (std::getenv("KELVORN_UPDATE_GOLDEN") != nullptr) {
        std::filesystem::copy_file(Path("shot.png"), golden,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    int width = 0, height = 0, goldenWidth = 0, goldenHeight = 0;
    std::vector<std::uint8_t> shot, expected;
    std::string error;
    ASSERT_TRUE(plat::ReadPng(Path("shot.png").string(), &width, &height, &shot, &error)) << error;
    ASSERT_TRUE(plat::ReadPng(golden.string(), &goldenWidth, &goldenHeight, &expected, &error))
        << error;
    ASSERT_EQ(width, goldenWidth);
    ASSERT_EQ(height, goldenHeight);
    std::size_t differing = 0;
    std::size_t first = shot.size();
    for (std::size_t i = 0; i < shot.size(); i += 3) {
        if (shot[i] != expected[i] || shot[i + 1] != expected[i + 1] ||
            shot[i + 2] != expected[i + 2]) {
            if (differing++ == 0) first = i / 3;
        }
    }
    EXPECT_EQ(differing, 0u) << "first at (" << first % width << ", " << first / width << ")";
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
