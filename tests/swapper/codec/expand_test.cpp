#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "swapper/codec/codec.h"
#include "tests/swapper/codec/reference_codec.h"
#include "tests/swapper/codec/sample_blocks.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Expands into a buffer of `capacity` bytes followed by guard bytes that must stay untouched.
std::int32_t Expand(const Bytes& stream, std::uint32_t capacity, Bytes* produced) {
    Bytes out(capacity + 32, 0x5A);
    const std::int32_t r =
        ExpandBlock(out.data(), capacity, stream.data(), static_cast<std::uint32_t>(stream.size()));
    for (std::size_t i = capacity; i < out.size(); ++i) {
        EXPECT_EQ(out[i], 0x5A) << "written beyond the capacity at " << i;
    }
    out.resize(r > 0 ? static_cast<std::size_t>(r) : 0);
    *produced = out;
    return r;
}

struct ExpandCase {
    const char* name;
    Bytes stream;
    std::uint32_t capacity;
    std::string expected;  // empty: the stream is damaged (result 0)
};

class ExpandCases : public testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandCases, ProducesOrRejects) {
    const ExpandCase& c = GetParam();
    Bytes out;
    const std::int32_t r = Expand(c.stream, c.capacity, &out);
    if (c.expected.empty()) {
        EXPECT_EQ(r, 0);
    } else {
        EXPECT_EQ(r, static_cast<std::int32_t>(c.expected.size()));
        EXPECT_EQ(std::string(out.begin(), out.end()), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codec, ExpandCases,
    testing::Values(
        // Literal "a", then a copy of length 4 at distance 1 repeats it.
        ExpandCase{"overlapDistance1", {0x02, 0x00, 'a', 0x01, 0x10}, SwpBlockSize, "aaaaa"},
        // An overlapping copy repeats the last d bytes.
        ExpandCase{"overlapDistance2", {0x04, 0x00, 'a', 'b', 0x02, 0x20}, SwpBlockSize, "abababa"},
        ExpandCase{"copyFillsCapacityExactly", {0x02, 0x00, 'a', 0x01, 0x10}, 5, "aaaaa"},
        ExpandCase{"copyPastCapacity", {0x02, 0x00, 'a', 0x01, 0x10}, 4, ""},
        ExpandCase{"literalFillsCapacityExactly", {0x00, 0x00, 'a', 'b'}, 2, "ab"},
        ExpandCase{"outputFullWithStreamLeft", {0x00, 0x00, 'a', 'b', 'c'}, 2, ""},
        ExpandCase{"copyBeforeBlockStart", {0x02, 0x00, 'a', 0x02, 0x00}, SwpBlockSize, ""},
        ExpandCase{"copyAsFirstItem", {0x01, 0x00, 0x01, 0x00}, SwpBlockSize, ""},
        ExpandCase{"distanceZero", {0x02, 0x00, 'a', 0x00, 0x00}, SwpBlockSize, ""},
        ExpandCase{"copyWordCutShort", {0x02, 0x00, 'a', 0x01}, SwpBlockSize, ""},
        ExpandCase{"controlWordCutShort",
                   {0x00, 0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm',
                    'n', 'o', 'p', 0x00},
                   SwpBlockSize,
                   ""},
        ExpandCase{"loneByte", {0x00}, SwpBlockSize, ""},
        ExpandCase{"emptyStream", {}, SwpBlockSize, ""},
        ExpandCase{"onlyAControlWord", {0x00, 0x00}, SwpBlockSize, ""},
        // Control bits beyond the last item are not looked at.
        ExpandCase{"unusedControlBitsSet", {0xFE, 0xFF, 'x'}, SwpBlockSize, "x"},
        // After 16 items the next control word is read.
        ExpandCase{"secondGroup",
                   {0x00, 0x00, 'a', 'b', 'c', 'd', 'e', 'f',  'g',  'h',  'i',
                    'j',  'k',  'l', 'm', 'n', 'o', 'p', 0x01, 0x00, 0x10, 0x00},
                   SwpBlockSize,
                   "abcdefghijklmnopabc"}),
    [](const testing::TestParamInfo<ExpandCase>& info) { return std::string(info.param.name); });

// A block of exactly SwpBlockSize bytes whose last item ends the stream is accepted; one more
// stream byte after it is damage.
TEST(ExpandTest, FullBlockAcceptedAndNothingMayFollow) {
    Bytes block(SwpBlockSize);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i % 50);
    Bytes stream(SwpBlockSize);
    const std::int32_t r =
        CompressBlockSlow(stream.data(), SwpBlockSize, block.data(), SwpBlockSize);
    ASSERT_LT(r, static_cast<std::int32_t>(SwpBlockSize));
    stream.resize(r);

    Bytes out;
    EXPECT_EQ(Expand(stream, SwpBlockSize, &out), static_cast<std::int32_t>(SwpBlockSize));
    EXPECT_EQ(out, block);

    stream.push_back('z');
    EXPECT_EQ(Expand(stream, SwpBlockSize, &out), 0);
}

// Streams of every kind of damage, and streams that expand close to the capacity, give what
// a plain item-by-item expander gives: the same result and the same bytes.
TEST(ExpandTest, AgreesWithThePlainExpanderOnDamagedStreams) {
    const Bytes picture = PictureRows(SwpBlockSize, 640, 9);
    Bytes packed(SwpBlockSize);
    const std::int32_t r =
        CompressBlockSlow(packed.data(), SwpBlockSize, picture.data(), SwpBlockSize);
    ASSERT_LT(r, static_cast<std::int32_t>(SwpBlockSize));
    packed.resize(r);

    std::vector<Bytes> streams;
    const Bytes noise = Noise(40000, 77);
    for (std::size_t i = 0; i < 300; ++i) {
        Bytes s = packed;
        // Flip a few bytes, cut the end, or take raw noise with copies of short distances.
        if (i % 3 == 0) {
            for (int k = 0; k < 3; ++k)
                s[noise[i * 7 + k] * 31 % s.size()] ^= noise[i + k] | 1;
        } else if (i % 3 == 1) {
            s.resize(s.size() - 1 - noise[i] % 40);
        } else {
            s.assign(noise.begin() + i * 100, noise.begin() + i * 100 + 60 + noise[i] % 90);
            for (std::size_t k = 3; k + 1 < s.size(); k += 5)
                s[k + 1] &= 0x0F;
        }
        streams.push_back(s);
    }
    for (std::size_t i = 0; i < streams.size(); ++i) {
        for (std::uint32_t capacity : {SwpBlockSize, SwpBlockSize - 5, 300u, 40u}) {
            const reference::Expanded want =
                reference::Expand(streams[i].data(), streams[i].size(), capacity);
            Bytes got;
            const std::int32_t n = Expand(streams[i], capacity, &got);
            ASSERT_EQ(n > 0, want.ok) << "stream " << i << " capacity " << capacity;
            if (want.ok) {
                ASSERT_EQ(got, want.bytes) << "stream " << i << " capacity " << capacity;
            }
        }
    }
}

}  // namespace
