// The status panel, the map overlay and the painting of the whole window, drawn through
// the platform: the window is a memory picture (or a real window for the end screens)
// with the game's colours, the screen layout a pattern with bright icons of their own.
#include "game/render/status.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/render/frame.h"
#include "platform/core/testing.h"
#include "platform/drawing/gdi.h"
#include "platform/windows/window.h"
#include "tests/game/render/render_fixture.h"
#include "tests/support/allocation_count.h"

namespace {

constexpr uint8_t EnergyIcon = 251;
constexpr uint8_t AmmoIcon = 252;
constexpr uint8_t KeyIcon = 253;
constexpr uint8_t Unpainted = 0;

struct Picture {
    plat::Hdc dc = nullptr;
    plat::Hbitmap bitmap = nullptr;
    plat::Hgdiobj previous = nullptr;
    uint8_t* pixels = nullptr;
    int width = 0;

    uint8_t At(int x, int y) const { return pixels[y * width + x]; }
};

// The game's colour table: three bits red, three green, two blue.
void GameColours(plat::RgbQuad* colours) {
    static const uint8_t l8[8] = {0, 36, 72, 109, 145, 182, 218, 255};
    static const uint8_t l4[4] = {0, 85, 170, 255};
    for (int i = 0; i < 256; ++i) {
        colours[i] = {l4[i & 3], l8[(i >> 2) & 7], l8[(i >> 5) & 7], 0};
    }
}

Picture MakePicture(int width, int height) {
    plat::BitmapInfo info;
    info.header.width = width;
    info.header.height = -height;
    info.header.clrUsed = 256;
    GameColours(info.colors);
    Picture p;
    void* bits = nullptr;
    p.bitmap = plat::CreateDIBSection(nullptr, &info, plat::DIB_RGB_COLORS, &bits, nullptr, 0);
    p.pixels = static_cast<uint8_t*>(bits);
    p.width = width;
    p.dc = plat::CreateCompatibleDC(nullptr);
    p.previous = plat::SelectObject(p.dc, p.bitmap);
    return p;
}

void FreePicture(Picture& p) {
    plat::SelectObject(p.dc, p.previous);
    plat::DeleteDC(p.dc);
    plat::DeleteObject(p.bitmap);
    p = {};
}

// The layout's own pixel at (x, y): a pattern that no icon and no brush colour shares.
uint8_t LayoutPixel(int x, int y) {
    return static_cast<uint8_t>(1 + (x * 7 + y * 3) % 199);
}

class StatusTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        window_ = MakePicture(640, 240);
        layout_ = MakePicture(640, 256);
        view_picture_ = MakePicture(320, 200);
        ASSERT_NE(window_.pixels, nullptr);
        ASSERT_NE(layout_.pixels, nullptr);
        std::memset(window_.pixels, Unpainted, 640 * 240);
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 640; ++x)
                layout_.pixels[y * 640 + x] = LayoutPixel(x, y);
        }
        // the icon strip at row 240: energy 13 by 16, ammo 13 by 15, key 22 by 15
        std::memset(layout_.pixels + 240 * 640, 0, 16 * 640);
        for (int y = 240; y < 256; ++y) {
            for (int x = 0; x < 48; ++x) {
                layout_.pixels[y * 640 + x] = x < 13 ? EnergyIcon : x < 26 ? AmmoIcon : KeyIcon;
            }
        }
        windowDC = window_.dc;
        ScreenLayout.dc = layout_.dc;
        ScreenLayout.pixels = layout_.pixels;
        // the view is composed in a real bitmap section, so that it reaches the window
        viewFrame.dc = view_picture_.dc;
        viewFrame.pixels = view_picture_.pixels;
        RedBrush = plat::CreateSolidBrush(plat::Rgb(255, 0, 0));
    }
    void TearDown() override {
        windowDC = nullptr;
        ScreenLayout = {};
        plat::DeleteObject(RedBrush);
        RedBrush = nullptr;
        FreePicture(window_);
        FreePicture(layout_);
        FreePicture(view_picture_);
        RenderFixture::TearDown();
    }

    // The palette index a brush paints in the window.
    uint8_t IndexOf(plat::Hbrush brush) {
        const plat::Rect probe = {639, 239, 640, 240};
        const uint8_t before = window_.At(639, 239);
        plat::FillRect(windowDC, &probe, brush);
        const uint8_t index = window_.At(639, 239);
        window_.pixels[239 * 640 + 639] = before;
        return index;
    }
    static plat::Hbrush Stock(int index) {
        return static_cast<plat::Hbrush>(plat::GetStockObject(index));
    }

    // Checks one status row: `filled` bright icons from x0 on, then the layout's own pixels
    // up to the last slot, nothing drawn beyond (where the window shows the layout when
    // `overLayout`, else is unpainted).
    void ExpectRow(int x0, int y, int step, int slots, int width, int height, uint8_t icon,
                   int filled, bool overLayout = false) {
        for (int yy = y - 1; yy <= y + height; ++yy) {
            for (int x = x0 - 1; x <= x0 + slots * step; ++x) {
                const bool inRow = yy >= y && yy < y + height && x >= x0;
                const int slot = (x - x0) / step;
                const bool inIcon = inRow && x < x0 + slot * step + width && slot < slots;
                uint8_t expected = overLayout ? LayoutPixel(x, yy) : Unpainted;
                if (inIcon) expected = slot < filled ? icon : LayoutPixel(x, yy);
                ASSERT_EQ(window_.At(x, yy), expected) << "x " << x << " y " << yy;
            }
        }
    }

    Picture window_;
    Picture layout_;
    Picture view_picture_;
};

TEST_F(StatusTest, EnergySevenShowsSevenBrightAndThreeDimmedSlots) {
    gameState.energy = 7;
    DrawStatusIcons(StatusEnergy);
    ExpectRow(398, 151, 13, 10, 13, 16, EnergyIcon, 7);
    // the slots are at 398, 411, ..., 476 bright and 489, 502, 515 dimmed
    EXPECT_EQ(window_.At(476, 151), EnergyIcon);
    EXPECT_EQ(window_.At(489, 151), LayoutPixel(489, 151));
    EXPECT_EQ(window_.At(527, 151), LayoutPixel(527, 151));
    EXPECT_EQ(window_.At(528, 151), Unpainted);
}

TEST_F(StatusTest, AmmoShowsOneIconPerFiveShots) {
    struct Case {
        int ammo;
        int icons;
    };
    const Case cases[] = {{50, 10}, {49, 9}, {45, 9}, {44, 8}, {5, 1}, {4, 0}, {0, 0}};
    for (const Case& c : cases) {
        std::memset(window_.pixels, Unpainted, 640 * 240);
        gameState.ammo = c.ammo;
        DrawStatusIcons(StatusAmmo);
        SCOPED_TRACE(c.ammo);
        ExpectRow(399, 168, 13, 10, 13, 15, AmmoIcon, c.icons);
    }
}

TEST_F(StatusTest, KeysRowHasSixSlots) {
    for (int keys : {0, 1}) {
        std::memset(window_.pixels, Unpainted, 640 * 240);
        gameState.keys = keys;
        DrawStatusIcons(StatusKeys);
        SCOPED_TRACE(keys);
        ExpectRow(398, 185, 22, 6, 22, 15, KeyIcon, keys);
    }
}

TEST_F(StatusTest, OnlyTheChosenRowsAreDrawn) {
    gameState.energy = 3;
    gameState.ammo = 20;
    DrawStatusIcons(StatusAmmo | StatusKeys);
    EXPECT_EQ(window_.At(398, 151), Unpainted);
    ExpectRow(399, 168, 13, 10, 13, 15, AmmoIcon, 4);
    ExpectRow(398, 185, 22, 6, 22, 15, KeyIcon, 0);
    DrawStatusIcons(StatusEnergy | StatusAmmo | StatusKeys);
    ExpectRow(398, 151, 13, 10, 13, 16, EnergyIcon, 3);
}

TEST_F(StatusTest, NothingIsDrawnOnceTheGameHasEnded) {
    for (int energy : {0, -1, -2}) {
        gameState.energy = energy;
        DrawStatusIcons(StatusEnergy | StatusAmmo | StatusKeys);
    }
    for (int i = 0; i < 640 * 240; ++i)
        ASSERT_EQ(window_.pixels[i], Unpainted) << i;
}

TEST_F(StatusTest, MapWallsDrawTheBackgroundAndEveryWallCell) {
    SetCell(0, 0, '1');
    SetCell(37, 49, '1');
    SetCell(10, 20, 'K');  // any character but a space is a wall on the plan
    DrawMapWalls();
    const uint8_t grey = IndexOf(Stock(plat::LTGRAY_BRUSH));
    const uint8_t dark = IndexOf(Stock(plat::DKGRAY_BRUSH));
    ASSERT_NE(grey, dark);
    // the background: (397, 39) to (598, 192), edges excluded
    EXPECT_EQ(window_.At(396, 100), Unpainted);
    EXPECT_EQ(window_.At(397, 39), grey);
    EXPECT_EQ(window_.At(597, 191), grey);
    EXPECT_EQ(window_.At(598, 100), Unpainted);
    EXPECT_EQ(window_.At(500, 192), Unpainted);
    EXPECT_EQ(window_.At(500, 38), Unpainted);
    // cell (r, c): the 3 by 3 square from (398 + 4c, 40 + 4r)
    struct Cell {
        int r, c;
        bool wall;
    };
    const Cell cells[] = {
        {0, 0, true}, {37, 49, true}, {10, 20, true}, {10, 21, false}, {20, 20, false}};
    for (const Cell& cell : cells) {
        const int x = 398 + 4 * cell.c;
        const int y = 40 + 4 * cell.r;
        for (int dy = 0; dy < 4; ++dy) {
            for (int dx = 0; dx < 4; ++dx) {
                const bool inside = dx < 3 && dy < 3 && cell.wall;
                ASSERT_EQ(window_.At(x + dx, y + dy), inside ? dark : grey)
                    << cell.r << " " << cell.c << " +" << dx << " +" << dy;
            }
        }
    }
}

TEST_F(StatusTest, MarkersOfThePlayerAndEveryActor) {
    PlacePlayer(3072, 2336, 1440);                       // cell (36, 48)
    const int dead = AddActor(1952, 1952, 2, Finished);  // cell (30, 30)
    gameState.actors[dead].zone = 5;                     // marked whatever its zone
    AddActor(100, 70, EnergyPack);                       // cell (1, 1)
    DrawMapPlayer(Stock(plat::BLACK_BRUSH));
    const uint8_t red = IndexOf(RedBrush);
    const uint8_t black = IndexOf(Stock(plat::BLACK_BRUSH));
    auto square = [this](int r, int c) { return window_.At(398 + 4 * c + 1, 40 + 4 * r + 1); };
    EXPECT_EQ(square(36, 48), black);
    EXPECT_EQ(square(30, 30), red);
    EXPECT_EQ(square(1, 1), red);
    EXPECT_EQ(window_.At(398 + 4 * 48 + 3, 40 + 4 * 36), Unpainted);

    // erasing paints the squares light grey
    DrawMapActors(Stock(plat::LTGRAY_BRUSH));
    EXPECT_EQ(square(30, 30), IndexOf(Stock(plat::LTGRAY_BRUSH)));
    EXPECT_EQ(square(36, 48), black);
}

TEST_F(StatusTest, PaintDuringPlayDrawsLayoutStatusBannerAndView) {
    gameState.energy = 10;
    gameState.ammo = 50;
    PlacePlayer(1600, 1216, 0);
    PaintWindow(nullptr);
    // the layout outside the live areas
    EXPECT_EQ(window_.At(5, 230), LayoutPixel(5, 230));
    EXPECT_EQ(window_.At(620, 100), LayoutPixel(620, 100));
    EXPECT_EQ(window_.At(39, 100), LayoutPixel(39, 100));
    // the status rows
    ExpectRow(398, 151, 13, 10, 13, 16, EnergyIcon, 10, true);
    ExpectRow(399, 168, 13, 10, 13, 15, AmmoIcon, 10, true);
    ExpectRow(398, 185, 22, 6, 22, 15, KeyIcon, 0, true);
    // the view: copied from viewFrame rows 0..151 to (40, 40)
    for (int y = 0; y < 152; ++y) {
        for (int x = 0; x < 320; ++x) {
            ASSERT_EQ(window_.At(40 + x, 40 + y), view_picture_.At(x, y)) << x << " " << y;
        }
    }
    EXPECT_EQ(window_.At(200, 192), LayoutPixel(200, 192));
    // the banner at (0, 0): black text on white
    int banner = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 300; ++x)
            banner += window_.At(x, y) != LayoutPixel(x, y);
    }
    EXPECT_GT(banner, 500);
    // no overlay
    EXPECT_EQ(window_.At(590, 60), LayoutPixel(590, 60));
}

TEST_F(StatusTest, PaintWithTheOverlayAddsThePlan) {
    gameState.mapOverlay = 1;
    PlacePlayer(1600, 1216, 0);  // cell (19, 25)
    PaintWindow(nullptr);
    EXPECT_EQ(window_.At(590, 60), IndexOf(Stock(plat::LTGRAY_BRUSH)));
    EXPECT_EQ(window_.At(398 + 4 * 25 + 1, 40 + 4 * 19 + 1), IndexOf(Stock(plat::BLACK_BRUSH)));
    // the overlay covers the energy and ammo rows
    EXPECT_EQ(window_.At(420, 155), IndexOf(Stock(plat::LTGRAY_BRUSH)));

    gameState.mapOverlay = 0;
    PaintWindow(nullptr);
    EXPECT_EQ(window_.At(590, 60), LayoutPixel(590, 60));
    EXPECT_EQ(window_.At(420, 155), EnergyIcon);
}

// Frames are composed again and again: none may take memory.
TEST_F(StatusTest, ComposingAFrameAllocatesNothing) {
    FillPicture(1, StrideA, [](int, int r) { return static_cast<uint8_t>(r % 2 ? 0 : 40); });
    PlacePlayer(1600, 1216, 0);
    AddActor(1600 + 150, 1216, 1);
    AddActor(1600 + 300, 1216 + 40, 2);
    RenderFrame();
    // the counter counts
    static std::vector<int>* volatile probe = nullptr;
    const long probeStart = AllocationsOnThisThread();
    probe = new std::vector<int>(64);
    delete probe;
    ASSERT_GT(AllocationsOnThisThread(), probeStart);

    const long before = AllocationsOnThisThread();
    for (int angle = 0; angle < 1920; angle += 97) {
        gameState.playerAngle = angle;
        RenderFrame();
    }
    DrawStatusIcons(StatusEnergy | StatusAmmo | StatusKeys);
    DrawMapActors(RedBrush);
    EXPECT_EQ(AllocationsOnThisThread() - before, 0);
}

// End screens are painted over the paint rectangle of a real window.
class EndScreenTest : public StatusTest {
  protected:
    static plat::Lresult Proc(plat::Hwnd w, uint32_t m, plat::Wparam wp, plat::Lparam lp) {
        if (m == plat::WM_ERASEBKGND) return 1;
        return plat::DefWindowProc(w, m, wp, lp);
    }
    void SetUp() override {
        StatusTest::SetUp();
        plat::testing::ResetScreen();
        static const bool registered = [] {
            plat::WndClass wc;
            wc.wndProc = Proc;
            wc.className = "RenderEndScreenTest";
            return plat::RegisterClass(wc);
        }();
        ASSERT_TRUE(registered);
        window = plat::CreateWindowEx(0, "RenderEndScreenTest", "", plat::WS_VISIBLE, 0, 0, 640,
                                      240, nullptr, 0, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        screenDC = plat::GetDC(window);
        windowDC = screenDC;
    }
    void TearDown() override {
        plat::ReleaseDC(window, screenDC);
        plat::DestroyWindow(window);
        StatusTest::TearDown();
    }
    // Paints after invalidating the given area.
    void Paint(const plat::Rect* area) {
        plat::ValidateRect(window, nullptr);
        plat::InvalidateRect(window, area, true);
        PaintWindow(window);
    }
    static plat::ColorRef At(int x, int y) { return plat::testing::ScreenColor(x, y); }
    // Pixels of the text's area (from (100, 100) on) that are neither the fill nor white.
    static int TextPixels(plat::ColorRef fill) {
        int n = 0;
        for (int y = 100; y < 120; ++y) {
            for (int x = 100; x < 400; ++x)
                n += At(x, y) != fill;
        }
        return n;
    }

    plat::Hwnd window = nullptr;
    plat::Hdc screenDC = nullptr;
};

TEST_F(EndScreenTest, LostIsRedWithItsText) {
    gameState.energy = 0;
    Paint(nullptr);
    EXPECT_EQ(At(0, 0), plat::Rgb(255, 0, 0));
    EXPECT_EQ(At(639, 239), plat::Rgb(255, 0, 0));
    EXPECT_GT(TextPixels(plat::Rgb(255, 0, 0)), 500);
    EXPECT_EQ(At(99, 99), plat::Rgb(255, 0, 0));
    // no status panel and no view
    EXPECT_EQ(At(400, 155), plat::Rgb(255, 0, 0));
    EXPECT_EQ(At(200, 150), plat::Rgb(255, 0, 0));
}

TEST_F(EndScreenTest, WonIsBlueWithTheBanner) {
    gameState.energy = -1;
    Paint(nullptr);
    EXPECT_EQ(At(0, 0), plat::Rgb(0, 0, 255));
    EXPECT_EQ(At(639, 239), plat::Rgb(0, 0, 255));
    EXPECT_GT(TextPixels(plat::Rgb(0, 0, 255)), 500);
}

TEST_F(EndScreenTest, QuitIsPlainBlue) {
    gameState.energy = -2;
    Paint(nullptr);
    for (int y = 0; y < 240; y += 3) {
        for (int x = 0; x < 640; x += 3)
            ASSERT_EQ(At(x, y), plat::Rgb(0, 0, 255));
    }
}

TEST_F(EndScreenTest, OnlyThePaintRectangleIsFilled) {
    gameState.energy = -2;
    const plat::Rect area = {10, 20, 30, 40};
    Paint(&area);
    EXPECT_EQ(At(10, 20), plat::Rgb(0, 0, 255));
    EXPECT_EQ(At(29, 39), plat::Rgb(0, 0, 255));
    EXPECT_NE(At(30, 39), plat::Rgb(0, 0, 255));
    EXPECT_NE(At(9, 20), plat::Rgb(0, 0, 255));
}

}  // namespace
