#include <bit>
#include <cstring>

#include "swapper/codec/bytes.h"
#include "swapper/codec/codec.h"

using namespace swp_codec_detail;

namespace {

// The index of the lowest set bit of a control value, which always holds its end marker at or
// below bit 16: the bit above it makes the value non-zero for the compiler too.
inline std::uint32_t LowestBit(std::uint32_t ctl) {
    return static_cast<std::uint32_t>(std::countr_zero(ctl | 0x20000));
}

// A group holds 16 items: at most 2 + 16 * 2 stream bytes and 16 * 18 output bytes.
constexpr std::uint32_t GroupInput = 34;
constexpr std::uint32_t GroupOutput = 288;
// Whole words are moved past the ends of items: this much room beyond them is needed.
constexpr std::uint32_t Slack = 16;

// Copies 18 bytes as two 16-byte words, the second two bytes on, for a copy of at most 18: the
// bytes past its end are written over later. Both words are read before either is written.
inline void CopyTwoWords(std::uint8_t* to, const std::uint8_t* from) {
    std::uint8_t head[16], tail[16];
    std::memcpy(head, from, 16);
    std::memcpy(tail, from + 2, 16);
    std::memcpy(to, head, 16);
    std::memcpy(to + 2, tail, 16);
}

// Appends `length` bytes taken `distance` back (1 <= distance <= produced). Byte by byte in
// effect, so an overlapping copy repeats its last `distance` bytes. With `room` (18 bytes may
// be written) a copy that does not overlap itself, as every copy of the packers, moves as two
// 16-byte words whatever its distance: what they carry past `length` is written over later.
inline void CopyBack(std::uint8_t* to, std::uint32_t distance, std::uint32_t length, bool room) {
    const std::uint8_t* from = to - distance;
    if (room && length <= distance) return CopyTwoWords(to, from);
    for (std::uint32_t i = 0; i < length; ++i)
        to[i] = from[i];
}

}  // namespace

std::int32_t ExpandBlock(std::uint8_t* out, std::uint32_t capacity, const std::uint8_t* src,
                         std::uint32_t length) {
    std::uint32_t p = 0;
    std::uint32_t produced = 0;
    // Groups that fit whole in the stream and in the output: only distances to check.
    while (length - p >= 2 + GroupInput + Slack && capacity - produced >= GroupOutput + Slack) {
        // Bit 16 marks the end of the group: after 16 items only it is left.
        std::uint32_t ctl = Load16(src + p) | 0x10000;
        p += 2;
        // Each step: the literals up to the next copy (perhaps none), then that copy.
        for (std::uint32_t k = CopiesIn(ctl); k > 0; --k) {
            const std::uint32_t run = LowestBit(ctl);
            std::memcpy(out + produced, src + p, 16);
            produced += run;
            ctl >>= run + 1;
            const std::uint32_t word = Load16(src + p + run);
            p += run + 2;
            const std::uint32_t distance = word & 0xFFF;
            const std::uint32_t count = (word >> 12) + 3;
            const std::uint32_t at = produced;
            produced += count;
            // One test for the rare cases: a distance of 0 or before the block start, which
            // is damage, and a copy that overlaps itself.
            if ((distance - 1 >= at) | (count > distance)) {
                if (distance - 1 >= at) return 0;
                CopyBack(out + at, distance, count, false);
                continue;
            }
            CopyTwoWords(out + at, out + at - distance);
        }
        // The literals after the last copy, up to the end marker.
        const std::uint32_t run = LowestBit(ctl);
        std::memcpy(out + produced, src + p, 16);
        produced += run;
        p += run;
    }
    // The rest item by item.
    while (p < length) {
        if (produced >= capacity) return 0;  // stream left over with the output full
        if (length - p < 2) return 0;        // control word cut short
        std::uint32_t ctl = Load16(src + p) | 0x10000;
        p += 2;
        while (ctl != 1 && p < length) {
            if (produced >= capacity) return 0;
            if (ctl & 1) {
                if (length - p < 2) return 0;  // copy word cut short
                const std::uint32_t word = Load16(src + p);
                p += 2;
                const std::uint32_t distance = word & 0xFFF;
                const std::uint32_t count = (word >> 12) + 3;
                if (distance == 0 || distance > produced) return 0;
                if (count > capacity - produced) return 0;
                CopyBack(out + produced, distance, count, capacity - produced >= 18);
                produced += count;
                ctl >>= 1;
            } else {
                // The literals up to the next copy or the end of the group, as far as the
                // stream goes; all of them must fit.
                std::uint32_t run = LowestBit(ctl);
                if (run > length - p) run = length - p;
                if (run > capacity - produced) return 0;
                if (length - p >= 16 && capacity - produced >= 16) {
                    std::memcpy(out + produced, src + p, 16);
                } else {
                    std::memcpy(out + produced, src + p, run);
                }
                produced += run;
                p += run;
                ctl >>= run;
            }
        }
    }
    return static_cast<std::int32_t>(produced);
}
