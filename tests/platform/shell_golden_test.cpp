// The handheld's screen with the shells and an open popup menu, compared pixel for pixel with a
// picture that was looked at and found right. To take a new one after an intended change:
// SHELL_UPDATE_GOLDEN=1 ctest -R ShellGolden, then look at tests/platform/golden/ before
// committing it.
#include <cstdlib>
#include <filesystem>

#include "tests/platform/bitmap_fixture.h"
#include "tests/platform/shell_runs.h"
#include "tests/support/screenshots.h"

namespace {

// A 4-bit landscape of 200 by 100: bands of sky, a sun, two hills and a lake.
std::vector<std::uint8_t> Landscape() {
    const std::vector<std::uint32_t> colors{0x1040A0, 0x3060C0, 0x5080E0, 0x80B0F0,
                                            0xFFE040, 0x208020, 0x30A030, 0x2050A0};
    std::vector<std::vector<std::uint32_t>> rows(100, std::vector<std::uint32_t>(200));
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            std::uint32_t c = static_cast<std::uint32_t>(std::min(3, y / 15));
            if ((x - 150) * (x - 150) + (y - 25) * (y - 25) < 144) c = 4;
            if (y > 55 + (x - 60) * (x - 60) / 120) c = 5;
            if (y > 62 + (x - 160) * (x - 160) / 90) c = 6;
            if (y > 85 && x > 20 && x < 120) c = 7;
            rows[y][x] = c;
        }
    }
    return BitmapFile(4, rows, colors);
}

class ShellGolden : public ShellRun {};

TEST_F(ShellGolden, PopupMenuOverTheDesktopAndTaskbarWithATrayIcon) {
    SetWallpaper("\\Windows\\landscape.bmp", Landscape());
    // The tray icon's press opens the menu; Down twice highlights its second item.
    auto run =
        Run("addicon 1003 Ornavel Desktop Bitmap Swapper\ntray lbuttondown\n"
            "key down 40\nkey down 40\nscreenshot shot.png\nkey down 27\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(testsupport::MatchesGolden(Path("shot.png"),
                                           std::filesystem::path(SHELL_GOLDEN) / "tray_menu.png",
                                           "SHELL_UPDATE_GOLDEN"));
}

TEST_F(ShellGolden, ClosedMenuLeavesTheScreenAsItWas) {
    SetWallpaper("\\Windows\\landscape.bmp", Landscape());
    auto run =
        Run("addicon 1003 t\nscreenshot before.png\ntray lbuttondown\nkey down 40\n"
            "key down 27\nscreenshot after.png\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(testsupport::ReadFile(Path("after.png")) ==
                testsupport::ReadFile(Path("before.png")))
        << "the screen after the menu closed differs from the one before";
}

}  // namespace
