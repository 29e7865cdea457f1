/*
 * Checks that WritePng and ReadPng agree with each other, with pictures made by libpng, and on how
 * they fail. Tests work in a temporary folder made anew by the fixture. They take pixels as packed
 * RGB, three bytes each, mostly from a pattern computed from the coordinates. Damage is made by
 * writing a good picture, reading it back as raw bytes and changing or cutting those. The
 * failing-write test arms a fault before a write and disarms it straight after, so that the fault
 * stays within that call.
 */
#include "platform/drawing/png_file.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/storage/file.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

class PngTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string; afterwards it holds the real folder name.
        std::string pattern = ::testing::TempDir() + "/png_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    std::string dir_;
};

// Rows follow each other without padding. Pixel (1, 1) of a 3 by 2 picture starts at byte (1 * 3 +
// 1) * 3 = 12 and is 8, 13, 0. Values wrap at 256, but as 13 is odd, green differs in each of up
// to 256 rows, so swapped or flipped rows cannot compare equal.
std::vector<std::uint8_t> Pattern(int width, int height) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = static_cast<std::uint8_t>(x * 7 + y);
            p[1] = static_cast<std::uint8_t>(y * 13);
            p[2] = static_cast<std::uint8_t>(x ^ y);
        }
    }
    return rgb;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the bytes
// can be read back at once.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(PngTest, RoundTripKeepsEveryPixelAndTheRowOrder) {
    struct Size {
        int width;
        int height;
    };
    // A row of the 3 by 2 picture is 9 bytes, not a multiple of 4, so row padding left in the
    // pixels would show. The three sizes share one path, so the later writes also replace an
    // existing picture.
    for (const Size size : {Size{1, 1}, Size{3, 2}, Size{640, 240}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const std::vector<std::uint8_t> rgb = Pattern(size.width, size.height);
        const std::string path = Path("shot.png");
        std::string error;
        ASSERT_TRUE(WritePng(path, size.width, size.height, rgb.data(), &error)) << error;
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> back;
        ASSERT_TRUE(ReadPng(path, &width, &height, &back, &error)) << error;
        EXPECT_EQ(width, size.width);
        EXPECT_EQ(height, size.height);
        EXPECT_EQ(back, rgb);
    }
}

TEST_F(PngTest, OtherKindsOfPngReadAsRgb) {
    // Grey, grey with alpha and RGBA pictures of 2 by 2, made by libpng itself.
    const std::uint8_t grey[] = {0, 100, 200, 255};
    // Pairs of grey and alpha. The expected pixels keep the colour and drop the alpha without
    // blending: 10 with alpha 0 still reads as 10, 10, 10.
    const std::uint8_t greyAlpha[] = {10, 0, 20, 255, 30, 128, 40, 7};
    const std::uint8_t rgba[] = {1, 2, 3, 0, 4, 5, 6, 50, 7, 8, 9, 100, 10, 11, 12, 255};
    struct Kind {
        const char* name;
        png_uint_32 format;
        const std::uint8_t* pixels;
        std::vector<std::uint8_t> expected;
    };
    const Kind kinds[] = {
        {"grey", PNG_FORMAT_GRAY, grey, {0, 0, 0, 100, 100, 100, 200, 200, 200, 255, 255, 255}},
        {"grey alpha", PNG_FORMAT_GA, greyAlpha, {10, 10, 10, 20, 20, 20, 30, 30, 30, 40, 40, 40}},
        {"rgba", PNG_FORMAT_RGBA, rgba, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 2;
        image.height = 2;
        image.format = kind.format;
        const std::string path = Path("kind.png");
        // A row stride of 0 lets libpng work it out from the width and format; a return of 0 means
        // failure, with the reason in image.message.
        ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, kind.pixels, 0, nullptr), 0)
            << image.message;
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgb;
        std::string error;
        ASSERT_TRUE(ReadPng(path, &width, &height, &rgb, &error)) << error;
        EXPECT_EQ(rgb, kind.expected);
    }
}

TEST_F(PngTest, DamagedOrMissingFilesAreErrors) {
    const std::vector<std::uint8_t> rgb = Pattern(64, 48);
    const std::string good = Path("good.png");
    ASSERT_TRUE(WritePng(good, 64, 48, rgb.data(), nullptr));
    const std::string bytes = ReadBytes(good);
    std::string flipped = bytes;
    flipped[bytes.size() / 2] ^= 0x5A;  // inside the image data: its checksum fails
    std::string badHeader = bytes;
    // Offset 16 follows the 8 signature bytes and the length and type of the first chunk, 4 bytes
    // each. It is the top byte of the big-endian width, so 64 becomes 0x7F000040.
    badHeader[16] = '\x7F';  // width of 2^31 and more
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not a png", "GIF89a and then some more bytes"},
        {"signature only", bytes.substr(0, 8)},
        {"half", bytes.substr(0, bytes.size() / 2)},
        {"flipped byte", flipped},
        {"absurd width", badHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("bad.png");
        WriteBytes(path, c.bytes);
        // Values that no good read would give: finding them again shows that a failed read left
        // the caller's variables alone.
        int width = -5;
        int height = -5;
        std::vector<std::uint8_t> out{9};
        std::string error;
        EXPECT_FALSE(ReadPng(path, &width, &height, &out, &error));
        // rfind from position 0 tests for a prefix: the message must start with the path and a
        // colon, and the next check wants some text after them.
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_GT(error.size(), path.size() + 2);
        EXPECT_EQ(width, -5);
        EXPECT_EQ(out, std::vector<std::uint8_t>{9});
    }
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> out;
    std::string error;
    EXPECT_FALSE(ReadPng(Path("missing.png"), &width, &height, &out, &error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
}

TEST_F(PngTest, WriteRefusesBadSizesAndUnwritablePaths) {
    const std::vector<std::uint8_t> rgb = Pattern(4, 4);
    std::string error;
    EXPECT_FALSE(WritePng(Path("zero.png"), 0, 4, rgb.data(), &error));
    EXPECT_FALSE(WritePng(Path("negative.png"), 4, -1, rgb.data(), &error));
    // The buffer holds just 4 * 4 * 3 = 48 bytes, so the size must be refused before the pixels
    // are read.
    EXPECT_FALSE(WritePng(Path("huge.png"), kMaxPngSide + 1, 1, rgb.data(), &error));
    EXPECT_FALSE(WritePng(Path("none.png"), 4, 4, nullptr, &error));
    EXPECT_FALSE(fs::exists(Path("zero.png")));
    EXPECT_FALSE(WritePng(Path("no/such/folder.png"), 4, 4, rgb.data(), &error));
    EXPECT_NE(error.find("folder.png"), std::string::npos);
}

// A write that fails at any point, or a destination that cannot take the bytes, leaves what
// was there as it was, and nothing beside it.
TEST_F(PngTest, FailedWriteNeverDestroysWhatWasThere) {
    const std::vector<std::uint8_t> rgb = Pattern(640, 240);
    const std::string path = Path("shot.png");
    WriteBytes(path, "the old file");
    // Fails the first write, then the second and so on, until n is larger than the number of
    // writes a picture takes and WritePng succeeds.
    for (unsigned n = 1;; ++n) {
        SCOPED_TRACE("write " + std::to_string(n) + " fails");
        InjectWriteFailure(n);
        std::string error;
        const bool ok = WritePng(path, 640, 240, rgb.data(), &error);
        InjectWriteFailure(0);
        if (ok) {
            // Past the last write: the picture is complete.
            EXPECT_GT(n, 2u);
            break;
        }
        EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
        EXPECT_EQ(ReadBytes(path), "the old file");
        // The one entry is shot.png itself; a partly written file left beside it would make two.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
        ASSERT_LT(n, 1000u);
    }
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadPng(path, &width, &height, &back, nullptr));
    EXPECT_EQ(back, rgb);

    std::string error;
    // On Linux this device opens for writing, but writes to it fail as on a full disk. It must
    // still be a device afterwards, not replaced by an ordinary file.
    EXPECT_FALSE(WritePng("/dev/full", 4, 4, rgb.data(), &error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace plat
