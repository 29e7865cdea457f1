// The library hands out exactly the generated files' bytes.

#include "game/assets/embedded.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "tests/game/assets/asset_files.h"

namespace kelvorn::assets::testing {
namespace {

// Compares each embedded resource with its generated file byte for byte, and checks that other
// wave numbers give a null pointer and size 0. The size is asserted before the bytes because
// std::equal reads as many bytes from the blob as the file has. A failed ASSERT leaves only this
// helper, so the calling test still goes on to its next resource.
void ExpectSameBytes(plat::EmbeddedBytes blob, const std::string& file) {
    const Bytes expected = ReadAsset(file);
    // Without this, an unreadable file would show up only as a size mismatch.
    ASSERT_FALSE(expected.empty()) << file;
    ASSERT_NE(blob.data, nullptr) << file;
    ASSERT_EQ(blob.size, expected.size()) << file;
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), blob.data)) << file;
    // The game reads the headers' 32-bit fields in place.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blob.data) % 4, 0u) << file;
}

TEST(EmbeddedTest, AtlasAndIconAreTheGeneratedFiles) {
    ExpectSameBytes(EmbeddedTextureAtlas(), "texture.dib");
    ExpectSameBytes(EmbeddedSmallIcon(), "icon202.dib");
}

TEST(EmbeddedTest, EachWaveResourceIsItsGeneratedFile) {
    for (int id : {101, 105, 107, 108, 109}) {
        ExpectSameBytes(EmbeddedWave(id), "wave" + std::to_string(id) + ".wav");
    }
}

TEST(EmbeddedTest, OtherWaveNumbersHaveNoResource) {
    // Mostly the neighbours of real wave numbers, plus zero, a negative and the icon's 202.
    for (int id : {0, -1, 100, 102, 106, 110, 202}) {
        const plat::EmbeddedBytes blob = EmbeddedWave(id);
        EXPECT_EQ(blob.data, nullptr) << id;
        EXPECT_EQ(blob.size, 0u) << id;
    }
}

}  // namespace
}  // namespace kelvorn::assets::testing
