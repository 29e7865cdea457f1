/*
 * Checks the bitmaps built into the program and the demo wallpaper files by parsing their headers
 * by hand. ReadDib does the shared work: it decodes the header and checks that the sizes add up,
 * and each test then compares the returned fields with what it expects. Embedded pictures start
 * directly at the 40-byte header, while wallpaper files have a 14-byte file header that is skipped
 * first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "swapper/assets/embedded.h"

namespace fs = std::filesystem;

namespace {

// The top byte is widened to unsigned before its shift, so that it may reach the sign bit. Bytes
// DC FF FF FF give -36, the form of a height with rows top first.
std::int32_t Le32(const unsigned char* p) {
    return static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                     (static_cast<std::uint32_t>(p[3]) << 24));
}

int Le16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}

// All fields stay zero when the data is too short to hold a header.
struct Dib {
    int width = 0;
    int height = 0;  // as stored: negative for rows top first
    int bits = 0;
    std::size_t colours = 0;
    std::size_t pixelBytes = 0;
};

// Reads a 40-byte header and checks that colour table and padded rows fill the rest exactly.
Dib ReadDib(const unsigned char* p, std::size_t size) {
    Dib dib;
    EXPECT_GE(size, 40u);
    // EXPECT_GE records a failure but goes on, so this return is what keeps the reads below inside
    // the data.
    if (size < 40) return dib;
    EXPECT_EQ(Le32(p), 40);
    dib.width = Le32(p + 4);
    dib.height = Le32(p + 8);
    dib.bits = Le16(p + 14);
    EXPECT_EQ(Le32(p + 16), 0) << "no compression";
    const std::int32_t used = Le32(p + 32);
    // A stored count of 0 means the full palette, 256 entries at 8 bits; 24-bit pixels carry their
    // colour themselves.
    dib.colours = dib.bits == 24 ? 0 : (used != 0 ? used : 1u << dib.bits);
    // Rows are padded to multiples of four bytes: 182 pixels at 8 bits take 184 bytes, 185 pixels
    // at 2 bits take 48.
    const std::size_t rowBytes = ((static_cast<std::size_t>(dib.width) * dib.bits + 31) / 32) * 4;
    dib.pixelBytes = rowBytes * static_cast<std::size_t>(std::abs(dib.height));
    EXPECT_EQ(size, 40 + 4 * dib.colours + dib.pixelBytes);
    return dib;
}

struct PictureCase {
    int id;
    int width;
    int bits;
};

class ProductPicture : public testing::TestWithParam<PictureCase> {};

TEST_P(ProductPicture, HasItsSizeAndDepthWithRowsTopFirst) {
    const plat::EmbeddedBytes blob = EmbeddedProductPicture(GetParam().id);
    ASSERT_NE(blob.data, nullptr);
    const Dib dib = ReadDib(blob.data, blob.size);
    EXPECT_EQ(dib.width, GetParam().width);
    EXPECT_EQ(dib.height, -(GetParam().id == 102 ? 36 : 37));
    EXPECT_EQ(dib.bits, GetParam().bits);
    // A picture, not a flat field: several colours are used.
    std::set<int> values;
    const unsigned char* pixels = blob.data + 40 + 4 * dib.colours;
    // Distinct bytes are counted, not pixels; at 2 bits per pixel one byte holds four of them.
    for (std::size_t i = 0; i < dib.pixelBytes; ++i)
        values.insert(pixels[i]);
    EXPECT_GT(values.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Resources, ProductPicture,
                         testing::Values(PictureCase{102, 182, 8}, PictureCase{110, 185, 2}),
                         [](const testing::TestParamInfo<PictureCase>& info) {
                             return "Bitmap" + std::to_string(info.param.id);
                         });

TEST(TrayIcon, IsA16By16PackedIconWithATransparentBorder) {
    const plat::EmbeddedBytes blob = EmbeddedTrayIcon();
    ASSERT_NE(blob.data, nullptr);
    const Dib dib = ReadDib(blob.data, blob.size);
    EXPECT_EQ(dib.width, 16);
    EXPECT_EQ(dib.height, -16);  // rows top first
    EXPECT_EQ(dib.bits, 8);
    const unsigned char* pixels = blob.data + 40 + 4 * dib.colours;
    int transparent = 0;
    // Rows of 16 one-byte pixels need no padding, so 256 bytes cover the whole icon. Palette index
    // 0 is the one counted as transparent.
    for (int i = 0; i < 256; ++i)
        transparent += pixels[i] == 0;
    EXPECT_EQ(pixels[0], 0) << "the corner is transparent";
    // The border of a 16 by 16 square has 4 * 15 = 60 pixels.
    EXPECT_GE(transparent, 60);  // the one-pixel border
    EXPECT_LT(transparent, 100);
    EXPECT_EQ(EmbeddedProductPicture(104).data, nullptr);
}

TEST(DemoWallpapers, AreAFewHundredKilobytesOfBothKinds) {
    std::uintmax_t total = 0;
    std::set<std::string> kinds;
    for (const auto& entry : fs::directory_iterator(ORNAVEL_DEMO_DIR)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(in), {});
        // 54 is the file header plus the 40-byte header; stopping here protects the indexing
        // below.
        ASSERT_GT(bytes.size(), 54u);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(static_cast<std::size_t>(Le32(&bytes[2])), bytes.size());
        const Dib dib = ReadDib(&bytes[14], bytes.size() - 14);
        EXPECT_LE(dib.width, 640);
        EXPECT_GT(dib.height, 0) << "files are stored bottom row first";
        EXPECT_LE(dib.height, 240);
        const std::string extension = entry.path().extension().string();
        // Only the .2bp extension fixes a depth; for others the value is compared with itself and
        // the set below decides.
        EXPECT_EQ(dib.bits, extension == ".2bp" ? 2 : dib.bits);
        kinds.insert(extension + std::to_string(dib.bits));
        total += bytes.size();
    }
    // Equality demands that each of the three kinds occurs and that no other does.
    EXPECT_EQ(kinds, (std::set<std::string>{".2bp2", ".bmp8", ".bmp24"}));
    EXPECT_GT(total, 200u * 1024);
    EXPECT_LT(total, 600u * 1024);
}

}  // namespace
