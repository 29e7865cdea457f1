// The group framing shared by both packers: control words, items and the capacity test.
// Internal to the codec.
#pragma once

#include <cstdint>

namespace swp_codec_detail {

// Longest copy and farthest distance a copy word can hold.
inline constexpr std::uint32_t MaxMatch = 18;
inline constexpr std::uint32_t MaxDistance = 4095;

struct Match {
    std::uint32_t length;  // below 3 means no usable match
    std::uint32_t distance;
};

// Counts the equal bytes at q and p (q < p < n): it stops where q + k reaches p, where p + k
// reaches n, or at MaxMatch. The first byte is known to be equal.
inline std::uint32_t MatchLength(const std::uint8_t* src, std::uint32_t q, std::uint32_t p,
                                 std::uint32_t n) {
    std::uint32_t limit = p - q;
    if (n - p < limit) limit = n - p;
    if (limit > MaxMatch) limit = MaxMatch;
    std::uint32_t m = 1;
    while (m < limit && src[q + m] == src[p + m])
        ++m;
    return m;
}

// Runs the packer frame with `search(p)` choosing each item. The capacity test runs before every
// item and before every new control word, so a two-byte item always fits; when the stream would
// not fit, the result is n.
template <typename Search>
inline std::int32_t PackBlock(std::uint8_t* out, std::uint32_t capacity, const std::uint8_t* src,
                              std::uint32_t n, Search&& search) {
    if (capacity < 2) return static_cast<std::int32_t>(n);
    std::uint32_t ctlPos = 0;
    std::uint32_t w = 2;
    std::uint32_t ctl = 0;
    std::uint32_t bit = 1;
    std::uint32_t p = 0;
    while (p < n) {
        if (w >= capacity - 1) return static_cast<std::int32_t>(n);
        if (bit == 0) {
            out[ctlPos] = static_cast<std::uint8_t>(ctl);
            out[ctlPos + 1] = static_cast<std::uint8_t>(ctl >> 8);
            ctlPos = w;
            w += 2;
            ctl = 0;
            bit = 1;
            continue;
        }
        const Match m = search(p);
        if (m.length < 3) {
            out[w++] = src[p++];
        } else {
            const std::uint32_t word = ((m.length - 3) << 12) | m.distance;
            out[w] = static_cast<std::uint8_t>(word);
            out[w + 1] = static_cast<std::uint8_t>(word >> 8);
            w += 2;
            ctl |= bit;
            p += m.length;
        }
        bit = (bit << 1) & 0xFFFF;
    }
    out[ctlPos] = static_cast<std::uint8_t>(ctl);
    out[ctlPos + 1] = static_cast<std::uint8_t>(ctl >> 8);
    return static_cast<std::int32_t>(w);
}

}  // namespace swp_codec_detail
