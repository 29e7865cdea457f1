#include "game/render/sprites.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/render/frame.h"
#include "game/render/tables.h"
#include "tests/game/render/render_fixture.h"

namespace {

using ActorViewTest = RenderFixture;

struct ViewCase {
    int dx, dy;
    int bearing, distance, size;
    int leftRaw, rightRaw, left, right;
};

TEST_F(ActorViewTest, BearingDistanceSizeAndExtents) {
    const ViewCase cases[] = {
        // straight along +x: bearing 0, the pair wraps below 0
        {131, 0, 0, 131, 101, -50, 50, 1870, 1970},
        // straight along -x
        {-131, 0, 960, 131, 101, 910, 1010, 910, 1010},
        // straight along +y: the truncation puts it one unit short of 480
        {0, 100, 479, 100, 133, 413, 545, 413, 545},
        // straight along -y
        {0, -100, 1440, 100, 133, 1374, 1506, 1374, 1506},
        // the diagonal takes the cosine (abs(dx) >= abs(dy))
        {200, 200, 239, 282, 47, 216, 262, 216, 262},
        // steeper than the diagonal: the sine
        {100, 300, 381, 316, 42, 360, 402, 360, 402},
        // a small bearing: the raw pair starts below 0
        {320, 6, 5, 320, 41, -15, 25, 1905, 1945},
        // just left of +x: the raw pair ends above 1920
        {320, -6, 1915, 320, 41, 1895, 1935, -25, 15},
        // nearer than 27 units the size is held at 499
        {20, 0, 0, 20, 499, -249, 249, 1671, 2169},
    };
    for (const ViewCase& c : cases) {
        PlacePlayer(800, 800, 0);
        const int i = AddActor(800 + c.dx, 800 + c.dy, 1);
        ComputeActorView(i);
        const Actor& a = gameState.actors[i];
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        EXPECT_EQ(a.bearing, c.bearing);
        EXPECT_EQ(a.distance, c.distance);
        EXPECT_EQ(a.viewSize, c.size);
        EXPECT_EQ(a.viewLeftRaw, c.leftRaw);
        EXPECT_EQ(a.viewRightRaw, c.rightRaw);
        EXPECT_EQ(a.viewLeft, c.left);
        EXPECT_EQ(a.viewRight, c.right);
    }
}

TEST_F(ActorViewTest, AnActorOnThePlayersSpotIsAheadAtDistanceZero) {
    PlacePlayer(800, 800, 1234);
    const int i = AddActor(800, 800, 3);
    ComputeActorView(i);
    const Actor& a = gameState.actors[i];
    EXPECT_EQ(a.bearing, 1234);
    EXPECT_EQ(a.distance, 0);
    EXPECT_EQ(a.viewSize, 499);
    EXPECT_EQ(a.viewLeftRaw, 1234 - 249);
    EXPECT_EQ(a.viewRightRaw, 1234 + 249);
}

TEST_F(ActorViewTest, EveryBearingStaysInsideATurn) {
    PlacePlayer(1600, 1216, 0);
    for (int dx = -300; dx <= 300; dx += 7) {
        for (int dy = -300; dy <= 300; dy += 11) {
            if (dx == 0 && dy == 0) continue;
            gameState.actorCount = 0;
            const int i = AddActor(1600 + dx, 1216 + dy, 0);
            ComputeActorView(i);
            ASSERT_GE(gameState.actors[i].bearing, 0) << dx << " " << dy;
            ASSERT_LT(gameState.actors[i].bearing, 1920) << dx << " " << dy;
        }
    }
}

// Sprites drawn by whole frames in an empty level: the walls are the grid's border, far
// enough to hide no sprite. Monster pictures show 1 + their picture column by default.
class SpriteFrameTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        for (int t = 0; t < 10; ++t)
            FillWall(t, [](int, int) { return uint8_t{3}; });
    }
    // Where column `column` shows the sprite picture value range [low, high].
    int SpriteRows(int column, int low, int high) const {
        int n = 0;
        for (int r = 0; r < ViewHeight; ++r) {
            n += Pixel(column, r) >= low && Pixel(column, r) <= high;
        }
        return n;
    }
};

TEST_F(SpriteFrameTest, ActorAt131UnitsCovers101ColumnsAndRows) {
    FillPicture(1, StrideA, [](int, int) { return uint8_t{200}; });
    PlacePlayer(1600, 1216, 960);
    AddActor(1600 - 131, 1216, 1);  // straight ahead along -x
    RenderFrame();
    ASSERT_EQ(gameState.actors[0].viewSize, 101);
    for (int c = 0; c < ViewWidth; ++c) {
        for (int r = 0; r < ViewHeight; ++r) {
            const bool inside = c >= 110 && c <= 210 && r >= 25 && r <= 125;
            ASSERT_EQ(Pixel(c, r) == 200, inside) << c << " " << r;
        }
    }
}

TEST_F(SpriteFrameTest, WrappedPairIsDrawnWithoutASeam) {
    FillPicture(1, StrideA, [](int u, int) { return static_cast<uint8_t>(100 + u); });
    PlacePlayer(1600, 1216, 0);
    AddActor(1600 + 320, 1216 + 6, 1);  // bearing 5, size 41: angles 1905..1945
    RenderFrame();
    // Columns 145..159 look at 1905..1919, columns 160..185 at 0..25.
    for (int c = 0; c < ViewWidth; ++c) {
        const bool inside = c >= 145 && c <= 185;
        ASSERT_EQ(SpriteRows(c, 100, 163), inside ? 41 : 0) << c;
        if (inside) {
            // rows 55..95, picture column from the scale array of 41 columns
            EXPECT_EQ(Pixel(c, 55), 100 + ScaleTables[41][c - 145] / 640) << c;
            EXPECT_EQ(Pixel(c, 95), 100 + ScaleTables[41][c - 145] / 640) << c;
        }
    }
    EXPECT_EQ(Pixel(145, 55), 100);  // first picture column
    EXPECT_EQ(Pixel(185, 55), 100 + 62);
}

TEST_F(SpriteFrameTest, PicturesFollowTypeAndFrame) {
    // One value per picture: monster type t frame f shows 10 + 10t + f, item t 100 + t.
    for (int t = 0; t < 6; ++t) {
        for (int f = 0; f < 5; ++f) {
            FillPicture(t, f, [t, f](int, int) { return static_cast<uint8_t>(10 + 10 * t + f); });
        }
    }
    for (int t = 6; t < 10; ++t) {
        FillPicture(t, 0, [t](int, int) { return static_cast<uint8_t>(100 + t); });
    }
    struct Case {
        int type;
        int state;
        int value;  // 0: not drawn
    };
    const Case cases[] = {
        {0, StrideA, 10},
        {1, StrideB, 21},
        {2, HurtA, 32},
        {3, HurtB, 43},
        {4, Finished, 54},  // a dead monster shows its corpse
        {5, StrideA, 60},
        {EnergyPack, StrideA, 106},
        {Key, StrideA, 107},
        {AmmoBox, StrideA, 108},
        {PlainItem, StrideA, 109},
        {AmmoBox, Finished, 0},  // a taken item is gone
    };
    for (const Case& c : cases) {
        gameState.actorCount = 0;
        PlacePlayer(1600, 1216, 0);
        AddActor(1600 + 200, 1216, c.type, c.state);
        RenderFrame();
        EXPECT_EQ(Pixel(160, 75), c.value == 0 ? 3 : c.value) << c.type << " " << c.state;
    }
}

TEST_F(SpriteFrameTest, NearerMonsterWinsTheColumnWhateverTheOrder) {
    FillPicture(2, StrideA, [](int, int) { return uint8_t{120}; });
    // the near one is transparent in its top half
    FillPicture(3, StrideA, [](int, int r) { return static_cast<uint8_t>(r < 32 ? 0 : 130); });
    PlacePlayer(1600, 1216, 0);
    RenderFrame();
    const std::vector<uint8_t> empty = view_;
    AddActor(1600 + 300, 1216, 2);  // far: size 44, rows 53..96
    AddActor(1600 + 150, 1216, 3);  // near: size 88, rows 31..118
    RenderFrame();
    ASSERT_EQ(gameState.actors[0].viewSize, 44);
    ASSERT_EQ(gameState.actors[1].viewSize, 88);
    // The far one shows only through the near one's transparent top half.
    for (int r = 31; r <= 118; ++r) {
        const int nearRow = ScaleTables[88][r - 31] / 640;
        const int behind = r >= 53 && r <= 96 ? 120 : empty[r * ViewWidth + 160];
        const int expected = nearRow >= 32 ? 130 : behind;
        ASSERT_EQ(Pixel(160, r), expected) << r;
    }
}

TEST_F(SpriteFrameTest, TheWeaponCoversSprites) {
    FillPicture(1, StrideA, [](int, int) { return uint8_t{200}; });
    FillWeapon([](int, int) { return uint8_t{90}; });
    PlacePlayer(1600, 1216, 0);
    AddActor(1600 + 131, 1216, 1);
    RenderFrame();
    EXPECT_EQ(Pixel(160, 100), 90);
    EXPECT_EQ(Pixel(160, 87), 200);
    EXPECT_EQ(Pixel(127, 100), 200);
}

TEST_F(SpriteFrameTest, AtEqualSizesTheEarlierActorKeepsTheRow) {
    FillPicture(2, StrideA, [](int, int) { return uint8_t{120}; });
    FillPicture(3, StrideA, [](int, int) { return uint8_t{130}; });
    PlacePlayer(1600, 1216, 0);
    AddActor(1600 + 200, 1216, 3);
    AddActor(1600 + 200, 1216 + 1, 2);
    RenderFrame();
    ASSERT_EQ(gameState.actors[0].viewSize, gameState.actors[1].viewSize);
    EXPECT_EQ(Pixel(160, 75), 130);
}

TEST_F(SpriteFrameTest, ActorsOfALaterZoneAreNeitherComputedNorDrawn) {
    FillPicture(1, StrideA, [](int, int) { return uint8_t{200}; });
    PlacePlayer(1600, 1216, 0);
    const int i = AddActor(1600 + 200, 1216, 1);
    gameState.actors[i].zone = 1;
    gameState.actors[i].viewSize = -7;
    RenderFrame();
    EXPECT_EQ(gameState.actors[i].viewSize, -7);
    EXPECT_EQ(SpriteRows(160, 200, 200), 0);
}

// Sprite slices drawn straight into one column, with the column and the actor's view
// fields set by hand.
class ColumnSpritesTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        FillPicture(0, StrideA, [](int u, int) { return static_cast<uint8_t>(1 + u); });
        AddActor(0, 0, 0);
    }
    // A column at `angle` whose wall shows `wallRows` - 1 as its limit.
    static void SetColumn(int angle, int wallLimit) {
        ColumnSlice.angle = angle;
        ColumnSlice.wallRowLimit = wallLimit;
    }
};

TEST_F(ColumnSpritesTest, OnlySizesAboveTheWallAndBelow251AreDrawn) {
    struct Case {
        int size;
        int wallLimit;
        bool drawn;
    };
    const Case cases[] = {
        {40, 39, true},   {40, 40, false},   {151, 150, true}, {200, 150, true},
        {250, 150, true}, {251, 150, false}, {499, -1, false},
    };
    for (const Case& c : cases) {
        std::memset(view_.data(), Sky, view_.size());
        SetView(0, c.size, 1000, 1000 + c.size, 1000, 1000 + c.size);
        SetColumn(1001, c.wallLimit);
        DrawColumnSprites(7);
        EXPECT_EQ(DrawnRows(7) > 0, c.drawn) << c.size << " " << c.wallLimit;
    }
}

TEST_F(ColumnSpritesTest, TallSpritesShowTheMiddleOfTheirPicture) {
    FillPicture(0, StrideA, [](int, int r) { return static_cast<uint8_t>(1 + r); });
    SetView(0, 250, 1000, 1250, 1000, 1250);
    SetColumn(1125, 10);
    DrawColumnSprites(7);
    // rows 49..200 of the 250-row picture fill the view
    EXPECT_EQ(DrawnRows(7), 152);
    for (int r = 0; r < 152; ++r)
        ASSERT_EQ(Pixel(7, r), 1 + ScaleTables[250][49 + r] / 640);
}

TEST_F(ColumnSpritesTest, TheExtraAngleOfAnEvenSizeShowsTheLastPictureColumn) {
    SetView(0, 40, 1000, 1040, 1000, 1040);
    SetColumn(1040, 0);
    DrawColumnSprites(7);
    EXPECT_EQ(Pixel(7, 75), 1 + 63);
    SetColumn(1039, 0);
    DrawColumnSprites(8);
    EXPECT_EQ(Pixel(8, 75), 1 + ScaleTables[40][39] / 640);
}

TEST_F(ColumnSpritesTest, RowDepthStartsAtTheWallLimitOfTheFirstSpriteColumn) {
    for (int32_t& d : RowDepth)
        d = -5;
    SetView(0, 40, 1000, 1040, 1000, 1040);
    SetColumn(1500, 12);  // no sprite here: RowDepth is left alone
    DrawColumnSprites(7);
    EXPECT_EQ(RowDepth[0], -5);

    FillPicture(0, StrideA, [](int, int r) { return static_cast<uint8_t>(r < 16 ? 0 : 9); });
    SetColumn(1020, 12);
    DrawColumnSprites(7);
    // rows 55..94: the transparent top keeps the wall limit, the rest the sprite's size
    EXPECT_EQ(RowDepth[0], 12);
    EXPECT_EQ(RowDepth[55], 12);
    EXPECT_EQ(RowDepth[94], 40);
    EXPECT_EQ(RowDepth[151], 12);
}

using WeaponTest = RenderFixture;

// The frame lays the weapon over all its columns at once; DrawColumn lays it column by
// column. Both give the same pixels, black texels transparent, whatever the texel values.
TEST_F(WeaponTest, AtOnceAndColumnByColumnAgree) {
    FillWeapon([](int u, int r) {
        const int v = (u * 37 + r * 11) % 256;
        return static_cast<uint8_t>(v % 3 == 0 ? 0 : v);
    });
    for (size_t i = 0; i < view_.size(); ++i)
        view_[i] = static_cast<uint8_t>(i * 13);
    const std::vector<uint8_t> before = view_;
    for (int c = 0; c < ViewWidth; ++c)
        DrawWeapon(c);
    const std::vector<uint8_t> byColumn = view_;
    view_ = before;
    viewFrame.pixels = view_.data();
    DrawWeaponOverView();
    EXPECT_EQ(view_, byColumn);
    EXPECT_NE(view_, before);
    // outside columns 128..191 and rows 88..151 nothing changed
    for (int r = 0; r < 200; ++r) {
        for (int c = 0; c < ViewWidth; ++c) {
            if (c >= 128 && c <= 191 && r >= 88 && r <= 151) continue;
            ASSERT_EQ(view_[r * ViewWidth + c], before[r * ViewWidth + c]) << c << " " << r;
        }
    }
}

}  // namespace
