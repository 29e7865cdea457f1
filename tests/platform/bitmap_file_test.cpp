// The picture decoder on small files made here: every depth, both row orders, the handheld's
// 2-bit greys, and the ways a file can be damaged.
#include "platform/drawing/bitmap_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/bitmap_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, as the .bmp format stores its numbers. It overwrites in place, so the
// four bytes from `at` must already exist.
void SetU32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void SetU16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// The colours a decoded picture shows, row by row, as 0xRRGGBB.
std::vector<std::vector<std::uint32_t>> Colors(const plat::Picture& p) {
    // Height and row order come from the decoded picture, so a bottom-up file and a top-down one
    // must give the same top-first rows here.
    std::vector<std::vector<std::uint32_t>> rows(p.height);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            plat::ColorRef c = plat::PictureColor(p, x, y);
            // Repacked with red in the high byte so that the result compares directly with the
            // 0xRRGGBB literals in the cases.
            rows[y].push_back(static_cast<std::uint32_t>(plat::RedOf(c) << 16 |
                                                         plat::GreenOf(c) << 8 | plat::BlueOf(c)));
        }
    }
    return rows;
}

struct Good {
    const char* name;
    Bytes file;
    int bits;
    std::vector<std::vector<std::uint32_t>> colors;  // expected, top row first
};

class DecodeGood : public ::testing::TestWithParam<Good> {};

TEST_P(DecodeGood, ShowsEveryPixelInItsColour) {
    const Good& c = GetParam();
    plat::Picture picture;
    std::string error;
    // An assertion rather than an expectation, because the checks below read a picture that is
    // only filled on success.
    ASSERT_TRUE(plat::DecodeBitmapFile(c.file.data(), c.file.size(), &picture, &error)) << error;
    EXPECT_EQ(picture.bitsPerPixel, c.bits);
    // Also holds the decoder to a positive height for the top-down case, whose file stores -2.
    EXPECT_EQ(picture.height, static_cast<int>(c.colors.size()));
    EXPECT_EQ(Colors(picture), c.colors);
}

const std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, K = 0x000000, W = 0xFFFFFF;

// 2-bit, no table: the handheld's greys.
const std::uint32_t G0 = 0x000000, G1 = 0x808080, G2 = 0xC0C0C0, G3 = 0xFFFFFF;

Bytes WithBigHeader() {
    // The same 8-bit picture with a 124-byte header: the extra 84 bytes are skipped.
    Bytes small = BitmapFile(8, {{0, 1}, {1, 0}}, {R, B});
    // The first 54 bytes are the 14-byte file header and the 40-byte picture header; the table and
    // pixels follow the filler. The filler is not zero, so reading it as table or pixels would
    // give wrong colours.
    Bytes big(small.begin(), small.begin() + 54);
    big.insert(big.end(), 84, 0xEE);
    big.insert(big.end(), small.begin() + 54, small.end());
    SetU32(big, 14, 124);
    // The pixels move from 62 to 146, after the longer header and the two 4-byte table entries.
    SetU32(big, 10, 14 + 124 + 8);
    SetU32(big, 2, static_cast<std::uint32_t>(big.size()));
    return big;
}

Bytes WithoutOffset() {
    // An offset of 0: the pixels follow the whole table.
    Bytes b = BitmapFile(1, {{1, 0, 1}}, {K, W});
    // Bytes 10 to 13 hold the pixel offset. With it gone, the decoder must work out 14 + 40 + 2 *
    // 4 = 62 itself.
    SetU32(b, 10, 0);
    return b;
}

Bytes ShortTable() {
    // Four colours wanted, two present before the pixels: the rest show black.
    Bytes b = BitmapFile(2, {{0, 1, 2, 3}}, {R, G});
    // Bytes 46 to 49 hold the colour count, while the pixel offset stays at 62, right after two
    // entries. Reading a third entry regardless would take the pixel byte 0x1B as blue, not black.
    SetU32(b, 46, 4);
    return b;
}

// Widths are chosen to leave part-filled bytes and padding: nine 1-bit pixels spill into a second
// byte, and three 24-bit pixels use 9 of 12 bytes. FourBit also uses index 15 with a table of
// three colours, which must show black.
INSTANTIATE_TEST_SUITE_P(
    Files, DecodeGood,
    ::testing::Values(Good{"OneBitOddWidth",
                           BitmapFile(1, {{1, 0, 1, 1, 0, 0, 1, 0, 1}, {0, 1, 0, 0, 1, 1, 0, 1, 0}},
                                      {K, W}),
                           1,
                           {{W, K, W, W, K, K, W, K, W}, {K, W, K, K, W, W, K, W, K}}},
                      Good{"TwoBitWithItsTable",
                           BitmapFile(2, {{0, 1, 2, 3, 2}}, {R, G, B, W}),
                           2,
                           {{R, G, B, W, B}}},
                      Good{"TwoBitWithoutTableShowsGreys",
                           BitmapFile(2, {{3, 2, 1, 0}, {0, 1, 2, 3}}, {}),
                           2,
                           {{G3, G2, G1, G0}, {G0, G1, G2, G3}}},
                      Good{"FourBit",
                           BitmapFile(4, {{0, 15, 1}, {2, 1, 0}}, {R, G, B}),
                           4,
                           {{R, K, G}, {B, G, R}}},
                      Good{"EightBitTopDown",
                           BitmapFile(8, {{0, 1, 2}, {2, 1, 0}}, {R, G, B}, true),
                           8,
                           {{R, G, B}, {B, G, R}}},
                      Good{"TwentyFourBitPaddedRows",
                           BitmapFile(24, {{R, G, B}, {0x123456, W, K}}, {}),
                           24,
                           {{R, G, B}, {0x123456, W, K}}},
                      Good{"LargerHeader", WithBigHeader(), 8, {{R, B}, {B, R}}},
                      Good{"NoPixelOffset", WithoutOffset(), 1, {{W, K, W}}},
                      Good{"ShortTableShowsBlack", ShortTable(), 2, {{R, G, K, K}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Bad {
    const char* name;
    Bytes file;
    const char* says;  // part of the error
};

class DecodeBad : public ::testing::TestWithParam<Bad> {};

TEST_P(DecodeBad, IsRefusedAndLeavesThePictureAlone) {
    const Bad& c = GetParam();
    plat::Picture picture;
    // A marker value: a refused file must leave it at 7, which shows that the decoder does not
    // fill the caller's picture before its checks have passed.
    picture.width = 7;
    std::string error;
    EXPECT_FALSE(plat::DecodeBitmapFile(c.file.data(), c.file.size(), &picture, &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(picture.width, 7);
    EXPECT_TRUE(picture.pixels.empty());
}

// Takes the file by value, so the shared Plain stays intact and calls can be nested to change two
// fields. A width other than 4 writes 16 bits.
Bytes Changed(Bytes b, std::size_t at, std::uint32_t value, int width = 4) {
    width == 4 ? SetU32(b, at, value) : SetU16(b, at, static_cast<std::uint16_t>(value));
    return b;
}

Bytes Cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

// 74 bytes in all: headers to 54, three colours to 66, then two rows of 3 pixels padded to 4
// bytes.
const Bytes Plain = BitmapFile(8, {{0, 1, 2}, {2, 1, 0}}, {R, G, B});

// Each case damages one thing and names the check that must catch it. A side of 8193 is refused
// for its size, while 8192 by 4096 has to get as far as the check on the total. Cutting 2 bytes
// loses the last pixel as well as its padding, and a height of 3 needs 12 pixel bytes where 8
// exist.
INSTANTIATE_TEST_SUITE_P(
    Files, DecodeBad,
    ::testing::Values(
        Bad{"Empty", {}, "signature"}, Bad{"NoSignature", Changed(Plain, 0, 0x4D42 + 1, 2), "BM"},
        Bad{"HeaderCut", Cut(Plain, 30), "header"},
        Bad{"CoreHeader", Changed(Plain, 14, 12), "12 bytes"},
        Bad{"HeaderPastTheEnd", Changed(Plain, 14, 4000), "past the end"},
        Bad{"SixteenBits", Changed(Plain, 28, 16, 2), "16 bits"},
        Bad{"Compressed", Changed(Plain, 30, 1), "compressed"},
        Bad{"NoWidth", Changed(Plain, 18, 0), "size"},
        Bad{"NoHeight", Changed(Plain, 22, 0), "size"},
        Bad{"TooWide", Changed(Plain, 18, 8193), "size"},
        Bad{"TooTallTopDown", Changed(Plain, 22, static_cast<std::uint32_t>(-8193)), "size"},
        Bad{"TooManyPixels", Changed(Changed(Plain, 18, 8192), 22, 4096), "too many pixels"},
        Bad{"LastRowCut", Cut(Plain, Plain.size() - 2), "rows"},
        Bad{"RowsPastTheEnd", Changed(Plain, 22, 3), "rows"},
        Bad{"OffsetIntoHeader", Changed(Plain, 10, 20), "offset"},
        Bad{"OffsetPastTheEnd", Changed(Plain, 10, 100000), "rows"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodePackedBitmap, ReadsTheHeaderTableAndRowsWithoutAFileHeader) {
    Bytes file = BitmapFile(4, {{1, 2}, {0, 1}}, {R, G, B});
    // Dropping the 14-byte file header also drops the pixel offset, so the rows must be found from
    // the header and table sizes.
    Bytes packed(file.begin() + 14, file.end());
    plat::Picture picture;
    std::string error;
    ASSERT_TRUE(plat::DecodePackedBitmap(packed.data(), packed.size(), &picture, &error)) << error;
    EXPECT_EQ(Colors(picture), (std::vector<std::vector<std::uint32_t>>{{G, B}, {R, G}}));
    // Four bytes are one whole stored row here, so the second row is missing.
    EXPECT_FALSE(plat::DecodePackedBitmap(packed.data(), packed.size() - 4, &picture, &error));
}

TEST(CreatePictureBitmap, KeepsAnIndexedPictureAndMapsRgbToTheScreen) {
    plat::Picture indexed;
    std::string error;
    Bytes file = BitmapFile(2, {{0, 3}}, {});
    ASSERT_TRUE(plat::DecodeBitmapFile(file.data(), file.size(), &indexed, &error)) << error;
    plat::Hbitmap bitmap = plat::CreatePictureBitmap(indexed);
    ASSERT_NE(bitmap, nullptr);
    // The caller owns the bitmap, and it must be deleted before the variable is used again below.
    EXPECT_TRUE(plat::DeleteObject(bitmap));

    plat::Picture rgb;
    Bytes colour = BitmapFile(24, {{R, G, B}}, {});
    ASSERT_TRUE(plat::DecodeBitmapFile(colour.data(), colour.size(), &rgb, &error)) << error;
    bitmap = plat::CreatePictureBitmap(rgb);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(plat::DeleteObject(bitmap));

    // A picture with nothing decoded into it gives no bitmap.
    EXPECT_EQ(plat::CreatePictureBitmap(plat::Picture{}), nullptr);
}

}  // namespace
