// What the rules draw on the window: the overlay's markers around moves and the status
// rows after changes. The window is a memory picture here, and the screen layout a picture
// of one colour, so every row the rules redraw shows up in that colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "game/render/renderer.h"
#include "game/render/status.h"
#include "game/world/combat.h"
#include "game/world/game_state.h"
#include "game/world/monsters.h"
#include "game/world/movement.h"
#include "platform/drawing/gdi.h"
#include "tests/game/world/world_fixture.h"

namespace {

// palette indexes of the test pictures
constexpr uint8_t White = 0;
constexpr uint8_t LightGrey = 1;
constexpr uint8_t Black = 2;
constexpr uint8_t Red = 3;
constexpr uint8_t LayoutColour = 5;

struct Picture {
    plat::Hdc dc = nullptr;
    plat::Hbitmap bitmap = nullptr;
    plat::Hgdiobj previous = nullptr;
    uint8_t* pixels = nullptr;
};

Picture MakePicture(int width, int height) {
    plat::BitmapInfo info;
    info.header.width = width;
    info.header.height = -height;
    for (plat::RgbQuad& colour : info.colors)
        colour = {255, 255, 255, 0};
    info.colors[LightGrey] = {192, 192, 192, 0};
    info.colors[Black] = {0, 0, 0, 0};
    info.colors[Red] = {0, 0, 255, 0};
    info.colors[4] = {64, 64, 64, 0};
    info.colors[LayoutColour] = {0, 255, 0, 0};
    Picture picture;
    void* bits = nullptr;
    picture.bitmap =
        plat::CreateDIBSection(nullptr, &info, plat::DIB_RGB_COLORS, &bits, nullptr, 0);
    picture.pixels = static_cast<uint8_t*>(bits);
    picture.dc = plat::CreateCompatibleDC(nullptr);
    picture.previous = plat::SelectObject(picture.dc, picture.bitmap);
    return picture;
}

void FreePicture(Picture& picture) {
    plat::SelectObject(picture.dc, picture.previous);
    plat::DeleteDC(picture.dc);
    plat::DeleteObject(picture.bitmap);
}

class DrawingTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        window_ = MakePicture(640, 240);
        layout_ = MakePicture(640, 256);
        ASSERT_NE(window_.pixels, nullptr);
        ASSERT_NE(layout_.pixels, nullptr);
        std::memset(window_.pixels, White, 640 * 240);
        std::memset(layout_.pixels, LayoutColour, 640 * 256);
        windowDC = window_.dc;
        ScreenLayout.dc = layout_.dc;
        ConnectDisplay();
        RedBrush = plat::CreateSolidBrush(plat::Rgb(255, 0, 0));
    }
    void TearDown() override {
        windowDC = nullptr;
        ScreenLayout.dc = nullptr;
        plat::DeleteObject(RedBrush);
        RedBrush = nullptr;
        FreePicture(window_);
        FreePicture(layout_);
        WorldTest::TearDown();
    }

    uint8_t Pixel(int x, int y) const { return window_.pixels[640 * y + x]; }
    // the middle pixel of the overlay square of a cell
    uint8_t Marker(int row, int column) const { return Pixel(399 + 4 * column, 41 + 4 * row); }
    // the first slot of each status row
    bool EnergyRowDrawn() const { return Pixel(398, 151) == LayoutColour; }
    bool AmmoRowDrawn() const { return Pixel(399, 168) == LayoutColour; }
    bool KeysRowDrawn() const { return Pixel(398, 185) == LayoutColour; }

    Picture window_;
    Picture layout_;
};

// A monster moving from cell (10, 10) to (10, 11), a key in (12, 20), as a paint leaves the
// overlay.
void SetUpMonsterMove() {
    gameState.playerX = 1000;
    gameState.playerY = 672;
    AddActor(1, 700, 672);
    AddActor(Key, 20 * 64 + 32, 12 * 64 + 32);
}

TEST_F(DrawingTest, MonsterTickMovesActorMarkersWithTheOverlay) {
    SetUpMonsterMove();
    gameState.mapOverlay = 1;
    DrawMapActors(RedBrush);
    MonsterTick();
    EXPECT_EQ(gameState.actors[0].x, 716);
    EXPECT_EQ(Marker(10, 10), LightGrey);
    EXPECT_EQ(Marker(10, 11), Red);
    EXPECT_EQ(Marker(12, 20), Red);
}

TEST_F(DrawingTest, MonsterTickLeavesTheWindowAloneWithoutTheOverlay) {
    SetUpMonsterMove();
    DrawMapActors(RedBrush);
    MonsterTick();
    EXPECT_EQ(Marker(10, 10), Red);
    EXPECT_EQ(Marker(10, 11), White);
}

TEST_F(DrawingTest, StepMovesThePlayerMarkerWithTheOverlay) {
    gameState.playerX = 700;
    gameState.playerY = 672;
    gameState.playerAngle = 0;
    AddActor(Key, 20 * 64 + 32, 12 * 64 + 32);
    gameState.mapOverlay = 1;
    DrawMapPlayer(plat::GetStockObject(plat::BLACK_BRUSH));
    StepForward();
    EXPECT_EQ(gameState.playerX, 715);
    EXPECT_EQ(Marker(10, 10), LightGrey);
    EXPECT_EQ(Marker(10, 11), Black);
    EXPECT_EQ(Marker(12, 20), Red);

    gameState.mapOverlay = 0;
    StepForward();
    EXPECT_EQ(Marker(10, 11), Black);
    EXPECT_EQ(Marker(10, 12), White);
}

struct RowCase {
    int32_t ammoBefore;
    bool drawn;
};

// One icon stands for 5 shots: the row is redrawn only when the count reaches a multiple.
TEST_F(DrawingTest, ShotRedrawsTheAmmunitionRowOnMultiplesOfFive) {
    const RowCase cases[] = {{46, true}, {47, false}, {50, false}, {1, true}, {6, true}};
    for (const RowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "ammo " << c.ammoBefore);
        std::memset(window_.pixels, White, 640 * 240);
        gameState.ammo = c.ammoBefore;
        Shoot();
        EXPECT_EQ(AmmoRowDrawn(), c.drawn);
        EXPECT_FALSE(EnergyRowDrawn());
    }
}

struct TouchRowsCase {
    const char* name;
    int32_t type;
    bool energy, ammo, keys;
};

// The key draws all three rows while energy still holds its last value: once energy is
// the won code, the panel draws nothing.
TEST_F(DrawingTest, TouchesRedrawTheirRows) {
    const TouchRowsCase cases[] = {
        {"monster", 2, true, false, false},
        {"energy pack", EnergyPack, true, false, false},
        {"ammunition box", AmmoBox, false, true, false},
        {"key", Key, true, true, true},
        {"plain item", PlainItem, false, false, false},
    };
    for (const TouchRowsCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        std::memset(window_.pixels, White, 640 * 240);
        int i = AddActor(c.type, 0, 0);
        gameState.actors[i].distance = 40;
        TouchActors(i);
        EXPECT_EQ(EnergyRowDrawn(), c.energy);
        EXPECT_EQ(AmmoRowDrawn(), c.ammo);
        EXPECT_EQ(KeysRowDrawn(), c.keys);
    }
}

}  // namespace
