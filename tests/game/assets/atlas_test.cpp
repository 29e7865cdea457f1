// The TEXTURE atlas as the renderer reads it: format, colour table, row order and the
// regions that the game's drawing code relies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "tests/game/assets/asset_files.h"

namespace kelvorn::assets::testing {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 576;

class AtlasTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { dib_ = new Bytes(ReadAsset("texture.dib")); }
    static void TearDownTestSuite() {
        delete dib_;
        dib_ = nullptr;
    }

    // Pixel (x, row r) at 640 * r + x from the start of the pixels, as the renderer reads it.
    static int Px(int x, int r) {
        return dib_->at(kPixelsOffset + static_cast<std::size_t>(kWidth * r + x));
    }

    static std::vector<int> Rect(int x0, int y0, int w, int h) {
        std::vector<int> out;
        for (int r = y0; r < y0 + h; ++r) {
            for (int x = x0; x < x0 + w; ++x)
                out.push_back(Px(x, r));
        }
        return out;
    }

    static Bytes* dib_;
};

Bytes* AtlasTest::dib_ = nullptr;

TEST_F(AtlasTest, HeaderIsThePackedDibTheRendererExpects) {
    const Bytes& b = *dib_;
    ASSERT_EQ(b.size(), 1064u + 368640u);
    EXPECT_EQ(Le32(b, 0), 40u);
    EXPECT_EQ(Le32(b, 4), 640u);
    EXPECT_EQ(Le32(b, 8), 576u);  // positive, even though rows are stored top first
    EXPECT_EQ(Le16(b, 12), 1);
    EXPECT_EQ(Le16(b, 14), 8);
    EXPECT_EQ(Le32(b, 16), 0u);
    EXPECT_EQ(Le32(b, 20), 0u);
    EXPECT_EQ(Le32(b, 24), 2834u);
    EXPECT_EQ(Le32(b, 28), 2834u);
    EXPECT_EQ(Le32(b, 32), 0u);
    EXPECT_EQ(Le32(b, 36), 0u);
}

TEST_F(AtlasTest, ColourTableIsThreeThreeTwoForAll256Entries) {
    constexpr std::array<int, 8> kL8 = {0, 36, 72, 109, 145, 182, 218, 255};
    constexpr std::array<int, 4> kL4 = {0, 85, 170, 255};
    for (int i = 0; i < 256; ++i) {
        const std::size_t at = 40 + 4 * static_cast<std::size_t>(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(dib_->at(at), kL4[i & 3]);             // blue
        EXPECT_EQ(dib_->at(at + 1), kL8[(i >> 2) & 7]);  // green
        EXPECT_EQ(dib_->at(at + 2), kL8[(i >> 5) & 7]);  // red
        EXPECT_EQ(dib_->at(at + 3), 0);
    }
}

TEST_F(AtlasTest, RowsAreStoredTopRowFirst) {
    // The layout starts at row 320 with the white message bar. Stored bottom-up, that bar
    // would sit at stored row 575 - 320 = 255 instead.
    for (int x = 0; x < kWidth; ++x)
        ASSERT_EQ(Px(x, 320), 255) << "column " << x;
    const auto row255 = Rect(0, 255, kWidth, 1);
    EXPECT_FALSE(std::all_of(row255.begin(), row255.end(), [](int v) { return v == 255; }));
    // The bright icon strip is at the bottom: the energy icon fills its 13 by 16 cell.
    EXPECT_NE(Px(6, 560 + 8), 0);
}

TEST_F(AtlasTest, BmpFileIsTheSamePictureStoredBottomUp) {
    const Bytes bmp = ReadAsset("atlas.bmp");
    ASSERT_EQ(bmp.size(), 14u + dib_->size());
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(Le32(bmp, 2), bmp.size());
    EXPECT_EQ(Le32(bmp, 10), 14u + 1064u);
    ASSERT_TRUE(std::equal(dib_->begin(), dib_->begin() + 1064, bmp.begin() + 14));
    for (int r = 0; r < kHeight; ++r) {
        const auto dibRow = dib_->begin() + static_cast<std::ptrdiff_t>(kPixelsOffset + kWidth * r);
        const auto bmpRow = bmp.begin() + static_cast<std::ptrdiff_t>(14 + kPixelsOffset +
                                                                      kWidth * (kHeight - 1 - r));
        ASSERT_TRUE(std::equal(dibRow, dibRow + kWidth, bmpRow)) << "row " << r;
    }
}

TEST_F(AtlasTest, WeaponIsItemNinesPictureAndReachesTheBottomOfTheView) {
    for (int r = 0; r < 64; ++r) {
        for (int u = 0; u < 64; ++u) {
            // Item t's texel: row offset + 40960 + 64t + u. The weapon on view column
            // c = 128 + u: atlas row 64 + r, column 448 + c.
            const std::size_t item = static_cast<std::size_t>(640 * r + 40960 + 64 * 9 + u);
            const std::size_t weapon = static_cast<std::size_t>(640 * (64 + r) + 448 + 128 + u);
            ASSERT_EQ(dib_->at(kPixelsOffset + item), dib_->at(kPixelsOffset + weapon));
        }
    }
    const auto bottom = Rect(576, 127, 64, 1);
    EXPECT_GT(std::count_if(bottom.begin(), bottom.end(), [](int v) { return v != 0; }), 16);
    EXPECT_EQ(Px(576, 64), 0);  // transparent around the hand and gun
    EXPECT_EQ(Px(639, 64), 0);
}

TEST_F(AtlasTest, ItemsLieInTheLowerPartOfTheirPictures) {
    for (int t = 6; t <= 8; ++t) {
        SCOPED_TRACE(t);
        const auto upper = Rect(64 * t, 64, 64, 28);
        EXPECT_TRUE(std::all_of(upper.begin(), upper.end(), [](int v) { return v == 0; }));
        const auto floor = Rect(64 * t, 64 + 56, 64, 8);
        EXPECT_GT(std::count_if(floor.begin(), floor.end(), [](int v) { return v != 0; }), 20);
    }
    // Four distinct pictures.
    for (int a = 6; a <= 9; ++a) {
        for (int b = a + 1; b <= 9; ++b)
            EXPECT_NE(Rect(64 * a, 64, 64, 64), Rect(64 * b, 64, 64, 64));
    }
}

TEST_F(AtlasTest, EveryMonsterFrameIsDrawnStandingOnTheFloorInsideItsCell) {
    for (int type = 0; type < 6; ++type) {
        for (int frame = 0; frame < 5; ++frame) {
            SCOPED_TRACE(::testing::Message() << "type " << type << " frame " << frame);
            const int x0 = 320 * (type & 1) + 64 * frame;
            const int y0 = 128 + 64 * (type >> 1);
            const auto all = Rect(x0, y0, 64, 64);
            EXPECT_GT(std::count_if(all.begin(), all.end(), [](int v) { return v != 0; }), 300);
            // Transparent borders: nothing bleeds into the neighbouring frame when scaled,
            // and the head stays well inside the picture.
            const auto left = Rect(x0, y0, 1, 64);
            const auto right = Rect(x0 + 63, y0, 1, 64);
            const auto top = Rect(x0, y0, 64, 4);
            EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](int v) { return v == 0; }));
            EXPECT_TRUE(std::all_of(right.begin(), right.end(), [](int v) { return v == 0; }));
            EXPECT_TRUE(std::all_of(top.begin(), top.end(), [](int v) { return v == 0; }));
            const auto floor = Rect(x0, y0 + 63, 64, 1);
            EXPECT_TRUE(std::any_of(floor.begin(), floor.end(), [](int v) { return v != 0; }));
            // Each of the five states has its own picture.
            for (int other = 0; other < frame; ++other) {
                EXPECT_NE(all, Rect(320 * (type & 1) + 64 * other, y0, 64, 64))
                    << "same as frame " << other;
            }
        }
    }
}

TEST_F(AtlasTest, ViewWindowOfTheLayoutHoldsAnOpaqueBackdrop) {
    // The view is at (40, 40) of the layout, 320 by 152; the layout starts at row 320.
    const auto view = Rect(40, 360, 320, 152);
    EXPECT_TRUE(std::all_of(view.begin(), view.end(), [](int v) { return v != 0; }));
    EXPECT_NE(Rect(40, 360, 320, 1), Rect(40, 360 + 151, 320, 1));  // ceiling is not floor
}

TEST_F(AtlasTest, DimmedSlotsDifferFromTheBrightIcons) {
    struct Row {
        int firstX, y, step, slots, w, h, brightX;
    };
    constexpr Row kRows[] = {{398, 151, 13, 10, 13, 16, 0},
                             {399, 168, 13, 10, 13, 15, 13},
                             {398, 185, 22, 6, 22, 15, 26}};
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.y);
        const auto bright = Rect(row.brightX, 560, row.w, row.h);
        EXPECT_TRUE(std::any_of(bright.begin(), bright.end(), [](int v) { return v != 0; }));
        const auto first = Rect(row.firstX, 320 + row.y, row.w, row.h);
        for (int i = 0; i < row.slots; ++i) {
            const auto slot = Rect(row.firstX + i * row.step, 320 + row.y, row.w, row.h);
            EXPECT_NE(slot, bright) << "slot " << i;
            EXPECT_EQ(slot, first) << "slot " << i;
        }
    }
}

}  // namespace
}  // namespace kelvorn::assets::testing
