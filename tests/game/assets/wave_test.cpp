// The five WAVE resources: plain PCM headers and the exact sizes the game's resources have.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "tests/game/assets/asset_files.h"

namespace kelvorn::assets::testing {
namespace {

// Checks the header and samples of each wave file listed in kSounds, running both tests once per
// entry. The id forms the file name, and the total is the whole file's size, from which the
// expected RIFF and data lengths are derived.
struct Sound {
    int id;
    std::size_t total;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Sound's namespace.
void PrintTo(const Sound& s, std::ostream* os) {
    *os << "WAVE " << s.id << " of " << s.total << " bytes";
}

constexpr Sound kSounds[] = {{101, 1086}, {105, 2762}, {107, 1787}, {108, 3242}, {109, 11720}};

class WaveTest : public ::testing::TestWithParam<Sound> {};

TEST_P(WaveTest, HeaderDescribesEightBitMonoPcmAt8000Hz) {
    const Sound s = GetParam();
    const Bytes b = ReadAsset("wave" + std::to_string(s.id) + ".wav");
    ASSERT_EQ(b.size(), s.total);
    EXPECT_EQ(Tag(b, 0), "RIFF");
    // The RIFF length leaves out its own 8-byte chunk header: 1086 bytes give 1078.
    EXPECT_EQ(Le32(b, 4), s.total - 8);
    EXPECT_EQ(Tag(b, 8), "WAVE");
    EXPECT_EQ(Tag(b, 12), "fmt ");
    EXPECT_EQ(Le32(b, 16), 16u);
    EXPECT_EQ(Le16(b, 20), 1);  // PCM
    EXPECT_EQ(Le16(b, 22), 1);  // mono
    EXPECT_EQ(Le32(b, 24), 8000u);
    EXPECT_EQ(Le32(b, 28), 8000u);
    EXPECT_EQ(Le16(b, 32), 1);
    EXPECT_EQ(Le16(b, 34), 8);
    EXPECT_EQ(Tag(b, 36), "data");
    // Samples fill everything after the 44-byte header, so 1787 bytes hold 1743 samples, with no
    // pad byte after the odd count.
    EXPECT_EQ(Le32(b, 40), s.total - 44);
}

TEST_P(WaveTest, StartsAndEndsInSilenceAndIsAudibleBetween) {
    const Sound s = GetParam();
    const Bytes b = ReadAsset("wave" + std::to_string(s.id) + ".wav");
    ASSERT_GT(b.size(), 44u);
    // Eight-bit PCM is unsigned, with silence at 128.
    EXPECT_EQ(b[44], 128);  // no click when playback starts or is cut off at the end
    EXPECT_EQ(b.back(), 128);
    int peak = 0;
    for (std::size_t i = 44; i < b.size(); ++i)
        peak = std::max(peak, std::abs(b[i] - 128));
    // The peak is the distance from 128 either way: a sample of 30 counts as 98 and passes.
    EXPECT_GT(peak, 90);
}

INSTANTIATE_TEST_SUITE_P(Sounds, WaveTest, ::testing::ValuesIn(kSounds),
                         [](const ::testing::TestParamInfo<Sound>& info) {
                             // GoogleTest needs unique suffixes, so ids in kSounds must not
                             // repeat.
                             return "Wave" + std::to_string(info.param.id);
                         });

}  // namespace
}  // namespace kelvorn::assets::testing
