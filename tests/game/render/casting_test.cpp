#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "game/render/frame.h"
#include "game/render/tables.h"
#include "game/world/level.h"
#include "tests/game/render/reference_frame.h"
#include "tests/game/render/render_fixture.h"

void PrintTo(const RayHit& h, std::ostream* os) {
    *os << "{distance " << h.distance << ", texture " << h.textureIndex << ", column "
        << h.textureColumn << "}";
}

namespace {

using CastingTest = RenderFixture;

// A room around the player at (800, 800), the centre of cell (12, 12): wall '2' in
// column 14 (east face x = 896), '3' in row 15 (south face y = 960), '4' in column 8
// (west face x = 576), '5' in row 7 (north face y = 512).
void BuildRoom() {
    for (int r = 0; r < MapRows; ++r) {
        RenderFixture::SetCell(r, 14, '2');
        RenderFixture::SetCell(r, 8, '4');
    }
    for (int c = 0; c < MapColumns; ++c) {
        RenderFixture::SetCell(15, c, '3');
        RenderFixture::SetCell(7, c, '5');
    }
}

// Straight along each axis the ray meets the face ahead at the plain distance. The texture
// column is where the crossing lands on the face: along -x and +y the epsilon of the
// tables puts it just below 800, so it reads 799 & 63 = 31.
TEST_F(CastingTest, AxisHeadingsHitTheFaceAhead) {
    BuildRoom();
    struct Case {
        int angle;
        RayHit hit;
    };
    const Case cases[] = {
        {0, {96, 2, 32}},      // column-line face of '2': texture 2 * 1
        {480, {160, 5, 31}},   // row-line face of '3': texture 2 * 2 + 1
        {960, {224, 6, 31}},   // column-line face of '4'
        {1440, {288, 9, 32}},  // row-line face of '5'
    };
    for (const Case& c : cases)
        EXPECT_EQ(CastRay(c.angle, 800, 800), c.hit) << c.angle;
}

TEST_F(CastingTest, CellsOutsideTheGridAreWallOne) {
    // All floor: every ray stops at the grid's border with the texture pair of '1'.
    EXPECT_EQ(CastRay(0, 800, 800), (RayHit{2400, 0, 32}));
    EXPECT_EQ(CastRay(1440, 800, 800), (RayHit{800, 1, 32}));
}

TEST_F(CastingTest, OtherWallCharactersUseThePairOfOne) {
    struct Case {
        char wall;
        int texture;
    };
    const Case cases[] = {{'1', 0}, {'3', 4}, {'5', 8}, {'0', 0}, {'6', 0},
                          {'9', 0}, {'K', 0}, {'z', 0}, {'#', 0}};
    for (const Case& c : cases) {
        for (int r = 0; r < MapRows; ++r)
            SetCell(r, 14, c.wall);
        EXPECT_EQ(CastRay(0, 800, 800).textureIndex, c.texture) << c.wall;
    }
}

// At heading 240 from (160, 160) the column-line walk meets cell (3, 3) and the row-line
// walk cell (3, 2) at the same truncated distance; the row-line face wins the tie.
TEST_F(CastingTest, EqualDistancesChooseTheRowLineFace) {
    SetCell(3, 3, '2');
    const RayHit columnOnly = CastRay(240, 160, 160);
    SetCell(3, 3, ' ');
    SetCell(3, 2, '3');
    const RayHit rowOnly = CastRay(240, 160, 160);
    ASSERT_EQ(columnOnly.textureIndex, 2);
    ASSERT_EQ(rowOnly.textureIndex, 5);
    ASSERT_EQ(columnOnly.distance, rowOnly.distance) << "not a tie";

    SetCell(3, 3, '2');
    EXPECT_EQ(CastRay(240, 160, 160), rowOnly);
}

TEST_F(CastingTest, StandingOnAFaceGivesDistanceZero) {
    for (int r = 0; r < MapRows; ++r)
        SetCell(r, 9, '2');  // x 576..639
    // From x = 640 every ray towards -x meets the face at once.
    EXPECT_EQ(CastRay(960, 640, 800), (RayHit{0, 2, 32}));
    EXPECT_EQ(CastRay(1300, 640, 800).distance, 0);
}

// Every ray from many places of the shipped level and of a level of scattered walls,
// cell corners and faces included, against the plain walk.
TEST_F(CastingTest, AgreesWithThePlainWalkEverywhere) {
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int level = 0; level < 2; ++level) {
        if (level == 0) {
            LoadShippedLevel();
        } else {
            for (int n = 0; n < 300; ++n) {
                SetCell(next(MapRows), next(MapColumns), static_cast<char>('1' + next(9)));
            }
        }
        for (int pose = 0; pose < 400; ++pose) {
            int px = static_cast<int>(next(MapColumns * 64));
            int py = static_cast<int>(next(MapRows * 64));
            if (pose % 4 == 1) px &= ~63;  // on a column line
            if (pose % 4 == 2) py &= ~63;  // on a row line
            for (int a = static_cast<int>(next(7)); a < 1920; a += 7) {
                ASSERT_EQ(CastRay(a, px, py), ReferenceCast(a, px, py))
                    << "level " << level << " at " << px << "," << py << " angle " << a;
            }
        }
    }
}

// One column's slice for a hit at distance `dist`: the texture column 5 of texture 3
// shows 1 + its row, every other texel 255, so each drawn pixel tells which texture row
// it came from.
class SliceTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        FillWall(3, [](int u, int r) { return static_cast<uint8_t>(u == 5 ? 1 + r : 255); });
    }
    void Draw(int column, int dist) {
        SetUpSlice(column, 0, RayHit{dist, 3, 5});
        DrawColumn(column);
    }
    int TextureRow(int column, int row) const { return Pixel(column, row) - 1; }
};

TEST_F(SliceTest, ShortSlicesDrawPMinusOneRowsAroundRow75) {
    struct Case {
        int column;
        int dist;
        int p;
        int firstRow;
        int lastRow;
    };
    const Case cases[] = {
        {160, 13312, 1, 0, -1},  // nothing at all
        {160, 6656, 2, 74, 74}, {160, 133, 100, 25, 123}, {160, 89, 149, 1, 148},
        {0, 101, 152, 0, 150},  // P = 152 only happens off the centre column
    };
    for (const Case& c : cases) {
        std::memset(view_.data(), Sky, view_.size());
        Draw(c.column, c.dist);
        ASSERT_EQ(ColumnDepth[c.column], c.p - 1) << c.dist;
        const int visible = c.p >= 152 ? 151 : c.p;
        EXPECT_EQ(ColumnSlice.wallRowLimit, visible - 1);
        EXPECT_EQ(ColumnSlice.topRow, 75 - (visible >> 1));
        EXPECT_EQ(ColumnSlice.firstTextureRow, 0);
        EXPECT_EQ(DrawnRows(c.column), c.lastRow - c.firstRow + 1) << c.dist;
        for (int r = c.firstRow; r <= c.lastRow; ++r) {
            // The slice uses the scale array of P - 1 rows, from its first entry.
            ASSERT_EQ(TextureRow(c.column, r), ScaleTables[c.p - 1][r - c.firstRow] / 640)
                << c.dist << " row " << r;
        }
    }
}

TEST_F(SliceTest, HundredRowSliceShowsTheWholeTexture) {
    Draw(160, 133);
    EXPECT_EQ(TextureRow(160, 25), 0);
    EXPECT_EQ(TextureRow(160, 123), 63);
    EXPECT_EQ(Pixel(160, 24), Sky);
    EXPECT_EQ(Pixel(160, 124), Sky);
}

TEST_F(SliceTest, TallSlicesFillTheViewFromTheMiddleOfTheScaleArray) {
    struct Case {
        int column;
        int dist;
        int p;
        int firstTextureRow;
    };
    const Case cases[] = {
        {160, 87, 153, 0},
        {160, 60, 221, 34},
        {160, 27, 493, 170},
    };
    for (const Case& c : cases) {
        std::memset(view_.data(), Sky, view_.size());
        Draw(c.column, c.dist);
        ASSERT_EQ(ColumnDepth[c.column], c.p - 1);
        EXPECT_EQ(ColumnSlice.firstTextureRow, c.firstTextureRow);
        EXPECT_EQ(ColumnSlice.topRow, 0);
        EXPECT_EQ(ColumnSlice.wallRowLimit, 150);
        EXPECT_EQ(DrawnRows(c.column), 152);
        for (int r = 0; r < 152; ++r) {
            ASSERT_EQ(TextureRow(c.column, r), ScaleTables[c.p - 1][c.firstTextureRow + r] / 640)
                << c.dist << " row " << r;
        }
    }
    // P = 153 shows the texture from its top row to its bottom row.
    std::memset(view_.data(), Sky, view_.size());
    Draw(160, 87);
    EXPECT_EQ(TextureRow(160, 0), 0);
    EXPECT_EQ(TextureRow(160, 151), 63);
}

TEST_F(SliceTest, HeightsFrom500UseTheLastScaleArray) {
    // Find a column where a hit at 27 units projects to exactly 500.
    int column = -1;
    for (int c = 0; c < ViewWidth && column < 0; ++c) {
        if (static_cast<int>(ProjectionTable[c] / 27) == 500) column = c;
    }
    ASSERT_GE(column, 0);
    Draw(column, 27);
    EXPECT_EQ(ColumnDepth[column], 499);
    EXPECT_EQ(ColumnSlice.scaleTable, ScaleTables[498]);
    EXPECT_EQ(ColumnSlice.firstTextureRow, 173);
    for (int r = 0; r < 152; ++r) {
        ASSERT_EQ(TextureRow(column, r), ScaleTables[498][173 + r] / 640) << r;
    }
}

TEST_F(SliceTest, NearWallsComputeTheirRows) {
    Draw(160, 26);  // P = 512, D = 511
    ASSERT_EQ(ColumnDepth[160], 511);
    EXPECT_EQ(DrawnRows(160), 152);
    // Rows i = 180..331 of a 511-row texture: trunc(i * 64 / 511 + 0.5).
    EXPECT_EQ(TextureRow(160, 0), 23);
    EXPECT_EQ(TextureRow(160, 151), 41);
    for (int r = 0; r < 152; ++r) {
        ASSERT_EQ(TextureRow(160, r), static_cast<int>((180 + r) * (64.0 / 511) + 0.5)) << r;
    }
}

TEST_F(SliceTest, DistanceZeroFillsTheColumnWithTheMiddleRow) {
    Draw(200, 0);
    EXPECT_EQ(ColumnDepth[200], INT_MAX - 1);
    for (int r = 0; r < 152; ++r)
        ASSERT_EQ(TextureRow(200, r), 32) << r;
}

// Writes the room around (800, 800) and renders from there.
class FrameTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        BuildRoom();
        for (int t = 0; t < 10; ++t) {
            FillWall(t, [t](int, int r) { return static_cast<uint8_t>(1 + 20 * t + r % 20); });
        }
    }
    // The depth a column must have when it looks at `angle`.
    static int DepthAt(int column, int angle) {
        SetUpSlice(column, angle, CastRay(angle, gameState.playerX, gameState.playerY));
        return ColumnDepth[column];
    }
};

TEST_F(FrameTest, ColumnsLookFrom160LeftTo159RightWrappingThroughZero) {
    struct Case {
        int playerAngle;
        int column;
        int angle;
    };
    const Case cases[] = {
        {100, 0, 1860},    {100, 59, 1919}, {100, 60, 0},     {100, 319, 259},
        {0, 0, 1760},      {0, 160, 0},     {0, 319, 159},    {1900, 0, 1740},
        {1900, 179, 1919}, {1900, 180, 0},  {1900, 319, 139}, {1440, 0, 1280},
    };
    for (const Case& c : cases) {
        PlacePlayer(800, 800, c.playerAngle);
        RenderFrame();
        const int depth = ColumnDepth[c.column];
        EXPECT_EQ(depth, DepthAt(c.column, c.angle)) << c.playerAngle << " " << c.column;
    }
    PlacePlayer(800, 800, 100);
    RenderFrame();
    EXPECT_EQ(ColumnSlice.column, 319);
    EXPECT_EQ(ColumnSlice.angle, 259);
}

TEST_F(FrameTest, EachFrameStartsFromTheBackground) {
    PlacePlayer(800, 800, 0);
    std::memset(view_.data(), 0, view_.size());
    RenderFrame();
    // Centre column: the east wall at 96 units, P = 138, drawn on the 137 rows 6..142.
    EXPECT_EQ(ColumnDepth[160], 137);
    EXPECT_EQ(DrawnRows(160), 137);
    EXPECT_EQ(Pixel(160, 5), Sky);
    EXPECT_NE(Pixel(160, 6), Sky);
    EXPECT_NE(Pixel(160, 142), Sky);
    EXPECT_EQ(Pixel(160, 143), Sky);
    // Rows 152..199 of the buffer are not part of the view.
    EXPECT_EQ(view_[152 * ViewWidth], 0);
}

TEST_F(FrameTest, StandingOnAWallFaceFillsTheColumnsThatLookAtIt) {
    for (int r = 0; r < MapRows; ++r)
        SetCell(r, 9, '2');
    PlacePlayer(640, 800, 1440);  // facing -y along the face x = 640
    RenderFrame();
    // Columns 0..159 look at 1280..1439, towards -x: the face is at distance 0.
    for (int c = 0; c < 160; ++c) {
        ASSERT_EQ(ColumnDepth[c], INT_MAX - 1) << c;
        ASSERT_EQ(DrawnRows(c), 152) << c;
    }
    EXPECT_LT(ColumnDepth[160], 500);
}

TEST_F(FrameTest, WeaponIsDrawnOverTheViewWithBlackTransparent) {
    PlacePlayer(800, 800, 0);
    RenderFrame();
    const std::vector<uint8_t> without = view_;

    // Weapon texel (u, r) at atlas row 64 + r, column 576 + u: opaque on even columns.
    FillWeapon([](int u, int r) { return static_cast<uint8_t>(u % 2 == 0 ? 230 + r % 8 : 0); });
    RenderFrame();
    for (int c = 0; c < ViewWidth; ++c) {
        for (int r = 0; r < ViewHeight; ++r) {
            const bool weapon = c >= 128 && c <= 191 && r >= 88 && (c - 128) % 2 == 0;
            const int expected = weapon ? 230 + (r - 88) % 8 : without[r * ViewWidth + c];
            ASSERT_EQ(Pixel(c, r), expected) << c << " " << r;
        }
    }
}

TEST_F(FrameTest, NothingIsDrawnWithoutFrameBuffers) {
    viewFrame.pixels = nullptr;
    RenderFrame();  // must not crash
    SUCCEED();
}

}  // namespace
