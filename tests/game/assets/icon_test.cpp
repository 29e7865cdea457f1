// Icon 202: a 32 by 32 packed DIB in the atlas's format, index 0 transparent.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/assets/asset_files.h"

namespace kelvorn::assets::testing {
namespace {

// Checks the small icon's header, its colour table against the atlas's, and a few of its pixels.
// Both tests first assert the exact size, 1064 + 1024 = 2088 bytes, which keeps the unchecked
// indexing after it in range.
TEST(SmallIconTest, IsA32By32PackedDibWithTheAtlasColours) {
    const Bytes icon = ReadAsset("icon202.dib");
    const Bytes atlas = ReadAsset("texture.dib");
    ASSERT_EQ(icon.size(), kPixelsOffset + 32u * 32u);
    EXPECT_EQ(Le32(icon, 0), 40u);
    EXPECT_EQ(Le32(icon, 4), 32u);
    // A negative DIB height means top-down rows; read as unsigned, -32 is 4294967264.
    EXPECT_EQ(Le32(icon, 8), static_cast<std::uint32_t>(-32));  // rows top first
    EXPECT_EQ(Le16(icon, 12), 1);
    EXPECT_EQ(Le16(icon, 14), 8);
    EXPECT_EQ(Le32(icon, 16), 0u);
    EXPECT_EQ(Le32(icon, 32), 0u);
    // The comparison below reads atlas bytes 40 to 1063, the 256 four-byte colours.
    ASSERT_GE(atlas.size(), kPixelsOffset);
    EXPECT_TRUE(std::equal(icon.begin() + 40, icon.begin() + 1064, atlas.begin() + 40));
}

TEST(SmallIconTest, HasATransparentSurroundAndAnOpaqueMiddle) {
    const Bytes icon = ReadAsset("icon202.dib");
    ASSERT_EQ(icon.size(), kPixelsOffset + 32u * 32u);
    auto px = [&](int x, int r) {
        // Rows are 32 bytes, already a multiple of four, so no padding: px(31, 31) is pixel byte
        // 1023, the last.
        return icon[kPixelsOffset + static_cast<std::size_t>(32 * r + x)];
    };
    EXPECT_EQ(px(0, 0), 0);
    EXPECT_EQ(px(31, 0), 0);
    EXPECT_EQ(px(0, 31), 0);
    EXPECT_EQ(px(31, 31), 0);
    for (int r = 12; r < 20; ++r) {
        for (int x = 12; x < 20; ++x)
            EXPECT_NE(px(x, r), 0) << x << "," << r;
    }
}

}  // namespace
}  // namespace kelvorn::assets::testing
