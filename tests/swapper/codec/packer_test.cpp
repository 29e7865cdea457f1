/*
 * Checks the slow and the fast block packer against fixed expected streams and against the plain
 * packers in the reference namespace. Most tests pack a block, compare the stream byte for byte,
 * and expand it again to get the input back. Others probe the limits: empty input, data that does
 * not shrink, and every capacity around the stream's length. A packer that gives up returns the
 * input length instead of a stream length, and the tests tell the two apart by whether the
 * reference packer fitted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "swapper/codec/codec.h"
#include "tests/swapper/codec/reference_codec.h"
#include "tests/swapper/codec/sample_blocks.h"
#include "tests/swapper/codec/stream_check.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Packer = std::int32_t (*)(std::uint8_t*, std::uint32_t, const std::uint8_t*, std::uint32_t);

Bytes FromText(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Packs into a buffer of SwpBlockSize; the stream is the result's first bytes.
Bytes Pack(Packer packer, const Bytes& in, std::int32_t* result) {
    Bytes out(SwpBlockSize);
    *result = packer(out.data(), SwpBlockSize, in.data(), static_cast<std::uint32_t>(in.size()));
    // When the packer gave up, the result is the input length and the bytes kept here are not a
    // finished stream. Callers have to rule that case out before using them.
    out.resize(*result >= 0 ? static_cast<std::size_t>(*result) : 0);
    return out;
}

struct Example {
    const char* name;
    Packer packer;
    Bytes input;
    Bytes stream;
};

class PackerExamples : public testing::TestWithParam<Example> {};

// Comparing the stream catches a change of match choice that a round trip alone would miss, since
// many different streams expand to the same input.
TEST_P(PackerExamples, GivesTheStreamByteForByte) {
    const Example& e = GetParam();
    std::int32_t r = 0;
    const Bytes stream = Pack(e.packer, e.input, &r);
    EXPECT_EQ(stream, e.stream);
    Bytes back(SwpBlockSize);
    const std::int32_t n = ExpandBlock(back.data(), SwpBlockSize, stream.data(),
                                       static_cast<std::uint32_t>(stream.size()));
    back.resize(n);
    EXPECT_EQ(back, e.input);
}

Bytes Literals16() {
    return FromText("ABCDEFGHIJKLMNOP");
}

// Forty literals with a control word before each group make 2 + 16 + 2 + 16 + 2 + 8 = 46 bytes.
// That is longer than the input, yet it counts as packed because the limit is the buffer's
// capacity, not the input length.
Bytes FortyZeroLiteralsStream() {
    Bytes s;
    for (int group : {16, 16, 8}) {
        s.push_back(0);
        s.push_back(0);
        s.insert(s.end(), group, 0);
    }
    return s;
}

// Each stream starts with a control word, low byte first, whose bit i is set when item i is a
// copy: 0x18 marks items 3 and 4. A copy word holds the distance in its low 12 bits and the length
// minus 3 in the top 4, so 0x06, 0x30 is length 6 at distance 6. In zeros40Slow three literals are
// followed by copies of 3, 6, 12 and 16, each limited by the bytes already packed or still left.
INSTANTIATE_TEST_SUITE_P(
    Codec, PackerExamples,
    testing::Values(
        // The second copy takes the farthest of two equal matches.
        Example{"abcabcabcSlow",
                CompressBlockSlow,
                FromText("abcabcabc"),
                {0x18, 0x00, 'a', 'b', 'c', 0x03, 0x00, 0x06, 0x00}},
        Example{"abcdx4Slow",
                CompressBlockSlow,
                FromText("abcdabcdabcdabcd"),
                {0x30, 0x00, 'a', 'b', 'c', 'd', 0x04, 0x10, 0x08, 0x50}},
        Example{"abcdx4Fast",
                CompressBlockFast,
                FromText("abcdabcdabcdabcd"),
                {0x70, 0x00, 'a', 'b', 'c', 'd', 0x04, 0x10, 0x04, 0x10, 0x04, 0x10}},
        // A run never codes as a self-overlapping copy.
        Example{"zeros40Slow",
                CompressBlockSlow,
                Bytes(40, 0),
                {0x78, 0x00, 0, 0, 0, 0x03, 0x00, 0x06, 0x30, 0x0C, 0x90, 0x18, 0xD0}},
        // The fast search never finds distances below 4: all literals, three groups.
        Example{"zeros40Fast", CompressBlockFast, Bytes(40, 0), FortyZeroLiteralsStream()},
        // 16 items fill one group and no empty control word follows; a 17th opens a new group.
        Example{"items16Slow", CompressBlockSlow, Literals16(),
                [] {
                    Bytes s{0, 0};
                    const Bytes l = Literals16();
                    s.insert(s.end(), l.begin(), l.end());
                    return s;
                }()},
        Example{"items17Fast", CompressBlockFast, FromText("ABCDEFGHIJKLMNOPQ"),
                [] {
                    Bytes s{0, 0};
                    const Bytes l = Literals16();
                    s.insert(s.end(), l.begin(), l.end());
                    // The two zeros are the second group's control word, which exists only because
                    // Q follows the sixteenth item.
                    s.insert(s.end(), {0, 0, 'Q'});
                    return s;
                }()},
        // The 16th item is a copy and ends the stream; then a 17th item after it.
        Example{"copyIs16thSlow",
                CompressBlockSlow,
                FromText("abcdefghijklmnoabc"),
                {0x00, 0x80, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n',
                 'o', 0x0F, 0x00}},
        Example{"copyIs16thThenOneSlow",
                CompressBlockSlow,
                FromText("abcdefghijklmnoabcX"),
                {0x00, 0x80, 'a', 'b', 'c', 'd', 'e',  'f',  'g',  'h',  'i',
                 'j',  'k',  'l', 'm', 'n', 'o', 0x0F, 0x00, 0x00, 0x00, 'X'}}),
    [](const testing::TestParamInfo<Example>& info) { return std::string(info.param.name); });

// The result 2 exceeds the input length 0, so it cannot be mistaken for giving up. A null source
// is allowed here because there is nothing to read.
TEST(PackerTest, EmptyInputGivesALoneControlWord) {
    for (Packer packer : {CompressBlockSlow, CompressBlockFast}) {
        std::uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        EXPECT_EQ(packer(out, 4, nullptr, 0), 2);
        EXPECT_EQ(out[0], 0);
        EXPECT_EQ(out[1], 0);
    }
}

// Sixteen literals cost 18 bytes, so data with hardly any matches outgrows a capacity equal to its
// own length, and the packer returns the input length.
TEST(PackerTest, RandomFullBlockIsNotWorthPacking) {
    const Bytes noise = Noise(SwpBlockSize, 2024);
    for (Packer packer : {CompressBlockSlow, CompressBlockFast}) {
        Bytes out(SwpBlockSize);
        EXPECT_EQ(packer(out.data(), SwpBlockSize, noise.data(), SwpBlockSize),
                  static_cast<std::int32_t>(SwpBlockSize));
    }
}

// The capacity test runs before every item: a stream that would end exactly at the capacity
// still gives up one item early, and nothing is ever written past the capacity.
TEST(PackerTest, CapacityTestBeforeEveryItemAndNoWriteBeyond) {
    // 16 literals, copies, then noise and a run: every kind of item near every capacity.
    Bytes input = FromText("ABCDEFGHIJKLMNOPabcdabcdabcdabcd");
    const Bytes noise = Noise(150, 4);
    input.insert(input.end(), noise.begin(), noise.end());
    input.insert(input.end(), 40, 'z');
    // This repeats the start of the earlier noise at distance 150 + 40 = 190, which gives copies
    // from further back than the short text offers.
    input.insert(input.end(), noise.begin(), noise.begin() + 60);
    for (Packer packer : {CompressBlockSlow, CompressBlockFast}) {
        const reference::Packed full = packer == CompressBlockSlow
                                           ? reference::Slow(input, SwpBlockSize)
                                           : reference::Fast(input, SwpBlockSize);
        // The sweep runs slightly past the full stream length, so it covers both sides of the
        // point where the packer stops giving up.
        for (std::uint32_t capacity = 0; capacity <= full.stream.size() + 3; ++capacity) {
            Bytes out(capacity + 16, 0xA5);
            const std::int32_t r = packer(out.data(), capacity, input.data(),
                                          static_cast<std::uint32_t>(input.size()));
            for (std::size_t i = capacity; i < out.size(); ++i) {
                ASSERT_EQ(out[i], 0xA5) << "capacity " << capacity << " byte " << i;
            }
            // The reference computes capacity - 1 unsigned, so a capacity of 0 would wrap round
            // and disable its limit. Capacities too small for a control word are therefore
            // declared not to fit without calling it.
            const reference::Packed ref = capacity < 2 ? reference::Packed{false, {}}
                                          : packer == CompressBlockSlow
                                              ? reference::Slow(input, capacity)
                                              : reference::Fast(input, capacity);
            if (ref.fits) {
                ASSERT_EQ(r, static_cast<std::int32_t>(ref.stream.size())) << capacity;
                // Only the stream's own length is compared, as the buffer also holds spare
                // capacity and guard bytes.
                ASSERT_TRUE(std::equal(ref.stream.begin(), ref.stream.end(), out.begin()));
            } else {
                ASSERT_EQ(r, static_cast<std::int32_t>(input.size())) << capacity;
            }
        }
    }
}

// Before the sixteenth literal the output holds 2 + 15 = 17 bytes. Packing goes on only while that
// is below capacity - 1, so 18 fails with 17 >= 17 and 19 passes, although the finished stream has
// 18 bytes.
TEST(PackerTest, SixteenLiteralsNeedOneByteMoreThanTheStream) {
    const Bytes input = Literals16();  // stream of 18 bytes
    std::uint8_t out[32];
    EXPECT_EQ(CompressBlockSlow(out, 18, input.data(), 16), 16);
    EXPECT_EQ(CompressBlockSlow(out, 19, input.data(), 16), 18);
    EXPECT_EQ(CompressBlockFast(out, 18, input.data(), 16), 16);
    EXPECT_EQ(CompressBlockFast(out, 19, input.data(), 16), 18);
}

class PackerMatchesReference : public testing::TestWithParam<SampleBlock> {};

// Both packers give exactly the bytes of a plain transcription of their rules, their streams
// obey the format, and they expand back to the input.
TEST_P(PackerMatchesReference, SameBytesAndRoundTrip) {
    const Bytes& input = GetParam().bytes;
    const auto n = static_cast<std::int32_t>(input.size());
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "slow");
        std::int32_t r = 0;
        const Bytes stream = Pack(fast ? CompressBlockFast : CompressBlockSlow, input, &r);
        const reference::Packed ref =
            fast ? reference::Fast(input, SwpBlockSize) : reference::Slow(input, SwpBlockSize);
        if (!ref.fits) {
            // There is no stream to check or expand in this case, only the input length as the
            // sign of giving up.
            ASSERT_EQ(r, n);
            continue;
        }
        ASSERT_EQ(stream, ref.stream);
        const StreamShape shape = CheckPackerStream(stream);
        // The smallest distance means something only if the stream has a copy. The fast search
        // accepts candidates more than 3 bytes back, hence the bound of 4.
        if (fast && shape.copies > 0) {
            EXPECT_GE(shape.minDistance, 4u);
        }
        Bytes back(SwpBlockSize);
        const std::int32_t m = ExpandBlock(back.data(), SwpBlockSize, stream.data(),
                                           static_cast<std::uint32_t>(stream.size()));
        // Stopping on a wrong count keeps a bad result from reaching the resize below.
        ASSERT_EQ(m, n);
        back.resize(m);
        EXPECT_EQ(back, input);
    }
}

INSTANTIATE_TEST_SUITE_P(Codec, PackerMatchesReference, testing::ValuesIn(SampleBlocks()),
                         [](const testing::TestParamInfo<SampleBlock>& info) {
                             return info.param.name;
                         });

// Blocks longer than an SwpFile's are packed by the same rules.
TEST(PackerTest, LongerBlocksFollowTheSameRules) {
    // At 20000 bytes the input is several times the farthest copy distance of 4095, so early
    // positions drop out of reach while packing. The noise covers bytes 9000 to 11999 and breaks
    // up the regular rows.
    Bytes input = PictureRows(20000, 640, 2);
    const Bytes noise = Noise(3000, 8);
    std::copy(noise.begin(), noise.end(), input.begin() + 9000);
    const auto n = static_cast<std::uint32_t>(input.size());
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "slow");
        Bytes out(n);
        const std::int32_t r =
            (fast ? CompressBlockFast : CompressBlockSlow)(out.data(), n, input.data(), n);
        const reference::Packed ref = fast ? reference::Fast(input, n) : reference::Slow(input, n);
        // The capacity equals the input length, so this also requires that the rows save more than
        // the noise costs.
        ASSERT_TRUE(ref.fits);
        ASSERT_EQ(r, static_cast<std::int32_t>(ref.stream.size()));
        out.resize(r);
        EXPECT_EQ(out, ref.stream);
        Bytes back(n);
        EXPECT_EQ(ExpandBlock(back.data(), n, out.data(), static_cast<std::uint32_t>(r)),
                  static_cast<std::int32_t>(n));
        EXPECT_EQ(back, input);
    }
}

// The exhaustive search packs at least as well as the hashed one on picture-like data.
TEST(PackerTest, SlowPacksPicturesSmallerThanFast) {
    const Bytes picture = PictureRows(SwpBlockSize, 640, 5);
    std::int32_t slow = 0, fast = 0;
    Pack(CompressBlockSlow, picture, &slow);
    Pack(CompressBlockFast, picture, &fast);
    EXPECT_LT(slow, fast);
    // Staying below the block size shows that the fast packer really packed; with the line above,
    // the same holds for the slow one.
    EXPECT_LT(fast, static_cast<std::int32_t>(SwpBlockSize));
}

}  // namespace
