/*
 * Decodes PNG files into RGB bytes so that tests can check one pixel or compare two whole
 * pictures. Both functions read through plat::ReadPng into a buffer of rows with three bytes per
 * pixel, and pass its error text on when a read fails. Neither keeps state, so each call decodes
 * its files afresh.
 */
#include "tests/support/screenshots.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/drawing/png_file.h"

namespace testsupport {

std::uint32_t PixelOf(const std::filesystem::path& png, int x, int y) {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    std::string error;
    if (!plat::ReadPng(png.string(), &width, &height, &rgb, &error)) {
        ADD_FAILURE() << error;
        return 0xFFFFFFFF;
    }
    if (x < 0 || y < 0 || x >= width || y >= height) {
        ADD_FAILURE() << "(" << x << ", " << y << ") lies outside " << width << " by " << height;
        return 0xFFFFFFFF;
    }
    const std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    // Bytes 0x12, 0x34, 0x56 give 0x123456. The top byte stays 0, so no real colour can equal the
    // failure value 0xFFFFFFFF.
    return static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
}

::testing::AssertionResult MatchesGolden(const std::filesystem::path& shot,
                                         const std::filesystem::path& golden,
                                         const char* updateVariable) {
    // Being set is enough, even to an empty value. The comparison still runs afterwards, against
    // the fresh copy.
    if (std::getenv(updateVariable) != nullptr) {
        std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
    }
    int width = 0, height = 0, goldenWidth = 0, goldenHeight = 0;
    std::vector<std::uint8_t> taken, expected;
    std::string error;
    if (!plat::ReadPng(shot.string(), &width, &height, &taken, &error) ||
        !plat::ReadPng(golden.string(), &goldenWidth, &goldenHeight, &expected, &error)) {
        return ::testing::AssertionFailure() << error;
    }
    // The loop below indexes both buffers by the length of the first, so unequal sizes must end
    // here.
    if (width != goldenWidth || height != goldenHeight) {
        return ::testing::AssertionFailure()
               << shot << " is " << width << " by " << height << ", " << golden << " "
               << goldenWidth << " by " << goldenHeight;
    }
    std::size_t differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < taken.size(); i += 3) {
        if (taken[i] != expected[i] || taken[i + 1] != expected[i + 1] ||
            taken[i + 2] != expected[i + 2]) {
            // With width 10, i = 69 is pixel 23, reported as (3, 2).
            if (differing++ == 0) first = i / 3;
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differing << " pixels of " << shot << " differ from " << golden << ", the first at ("
           << first % width << ", " << first / width << ")";
}

}  // namespace testsupport
