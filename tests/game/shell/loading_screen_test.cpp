/*
 * Draws the loading screen once and checks every pixel of the 640 by 240 area against the rows
 * where text may stand.
 */
#include <gtest/gtest.h>

#include "game/shell/start_game.h"
#include "platform/core/testing.h"

namespace {

// The lines of text, each about 13 pixels high, start at these rows with their left edge
// at x = 5; everything else stays black.
TEST(LoadingScreenTest, DrawsItsLinesInWhiteOnBlackAtTheirRows) {
    plat::testing::ResetScreen();
    DrawLoadingScreen();
    const int lineTops[] = {5, 40, 55, 85, 100, 115, 130};
    // A band is 14 rows: top 40 covers rows 40 to 53, so row 54 must stay black before the next
    // band at 55.
    auto inLine = [&](int y) {
        for (int top : lineTops) {
            if (y >= top && y < top + 14) return true;
        }
        return false;
    };
    for (int y = 0; y < 240; ++y) {
        int white = 0;
        for (int x = 0; x < 640; ++x) {
            plat::ColorRef c = plat::testing::ScreenColor(x, y);
            ASSERT_TRUE(c == plat::Rgb(0, 0, 0) || c == plat::Rgb(255, 255, 255)) << x << "," << y;
            if (c != 0) {
                ++white;
                EXPECT_GE(x, 5) << y;
                EXPECT_TRUE(inLine(y)) << x << "," << y;
            }
        }
        (void)white;
    }
    // The first pass would accept a blank screen, so this one asks for more than 40 white pixels
    // in each band.
    for (int top : lineTops) {
        int white = 0;
        for (int y = top; y < top + 14; ++y) {
            for (int x = 5; x < 400; ++x)
                white += plat::testing::ScreenColor(x, y) != 0;
        }
        EXPECT_GT(white, 40) << "line at " << top;
    }
}

}  // namespace
