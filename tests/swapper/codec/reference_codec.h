// A plain, slow transcription of the codec's rules, kept apart from the codec so that tuning it
// can be checked byte for byte against this.
#pragma once

#include <cstdint>
#include <vector>

namespace reference {

// Result of a packer: `fits` false when the capacity test gave up (the packer returns n).
struct Packed {
    // When false, the stream is empty.
    bool fits;
    std::vector<std::uint8_t> stream;
};

// Matches stop at p, so a copy does not overlap the bytes it produces: in a run of zeros, q = 0
// and p = 3 give 3. The cap of 18 is the largest length the 4-bit field can hold, 15 + 3.
inline std::uint32_t Measure(const std::vector<std::uint8_t>& src, std::uint32_t q,
                             std::uint32_t p) {
    std::uint32_t k = 0;
    while (q + k < p && p + k < src.size() && src[q + k] == src[p + k])
        ++k;
    return k > 18 ? 18 : k;
}

// Calls the search once per item, in ascending order and not for positions inside a copy. Fast
// depends on this, because its table changes with each call.
template <typename Search>
Packed Frame(const std::vector<std::uint8_t>& src, std::uint32_t capacity, Search search) {
    std::vector<std::uint8_t> out(2, 0);
    std::size_t ctlPos = 0;
    std::uint32_t ctl = 0, bit = 1, p = 0;
    const auto n = static_cast<std::uint32_t>(src.size());
    while (p < n) {
        // Two free bytes are required before any item or control word, the most either can add, so
        // the output cannot pass the capacity. The capacity must be at least 1, or the subtraction
        // wraps.
        if (out.size() >= capacity - 1) return {false, {}};
        // The bit becomes 0 after 16 items. Opening the next group here, not right after the
        // sixteenth item, avoids an empty control word at the end; the continue repeats the
        // capacity test before the item itself.
        if (bit == 0) {
            out[ctlPos] = ctl & 0xFF;
            out[ctlPos + 1] = ctl >> 8;
            ctlPos = out.size();
            out.push_back(0);
            out.push_back(0);
            ctl = 0;
            bit = 1;
            continue;
        }
        std::uint32_t best = 0, distance = 0;
        search(p, &best, &distance);
        if (best < 3) {
            out.push_back(src[p]);
            p += 1;
        } else {
            // Length 8 at distance 8 gives 0x5008, stored as 08 50.
            const std::uint32_t word = ((best - 3) << 12) | distance;
            out.push_back(word & 0xFF);
            out.push_back(word >> 8);
            ctl |= bit;
            p += best;
        }
        bit = (bit << 1) & 0xFFFF;
    }
    out[ctlPos] = ctl & 0xFF;
    out[ctlPos + 1] = ctl >> 8;
    return {true, out};
}

inline Packed Slow(const std::vector<std::uint8_t>& src, std::uint32_t capacity) {
    return Frame(src, capacity, [&](std::uint32_t p, std::uint32_t* best, std::uint32_t* dist) {
        // 4095 is the largest distance 12 bits can hold.
        std::uint32_t q = p > 4095 ? p - 4095 : 0;
        while (q < p) {
            while (q < p && src[q] != src[p])
                ++q;
            if (q == p) break;
            const std::uint32_t m = Measure(src, q, p);
            // The strict comparison keeps the earliest, and so farthest, of equally long matches.
            if (m > *best) {
                *best = m;
                *dist = p - q;
            }
            if (*best == 18) break;
            // Skips the matched bytes, at least one, so matches starting inside them are not
            // tried. Advancing by one instead could choose other copies and change the stream.
            q += m;
        }
    });
}

inline Packed Fast(const std::vector<std::uint8_t>& src, std::uint32_t capacity) {
    std::vector<std::uint32_t> table(4096, 0);
    return Frame(src, capacity, [&](std::uint32_t p, std::uint32_t* best, std::uint32_t* dist) {
        // The last three positions are neither looked up nor entered in the table.
        if (!(p + 3 < src.size())) return;
        const std::uint32_t h = (((src[p] << 4) ^ src[p + 1]) << 4) ^ src[p + 2];
        const std::uint32_t slot = ((h * 40543u) >> 4) & 0xFFF;
        const std::uint32_t cand = table[slot];
        // The slot is replaced even if the old candidate is rejected. In a run of zeros it
        // therefore holds p - 1, too near to use, and every item stays a literal.
        table[slot] = p;
        const std::int64_t low = p > 4095 ? p - 4095 : 0;
        // Signed arithmetic keeps p - 3 from wrapping at the start. Comparing the bytes weeds out
        // hash collisions and unused slots, which look like position 0.
        if (static_cast<std::int64_t>(cand) < static_cast<std::int64_t>(p) - 3 && cand >= low &&
            src[cand] == src[p] && src[cand + 1] == src[p + 1] && src[cand + 2] == src[p + 2]) {
            *best = Measure(src, cand, p);
            *dist = p - cand;
        }
    });
}

// The expander, one item at a time: the bytes produced, or nothing when the stream is damaged.
struct Expanded {
    bool ok;
    std::vector<std::uint8_t> bytes;
};

inline Expanded Expand(const std::uint8_t* s, std::size_t length, std::size_t capacity) {
    std::vector<std::uint8_t> out;
    std::size_t p = 0;
    std::uint32_t ctl = 0, bit = 0;
    while (p < length) {
        // Stream bytes left over once the output is full count as damage, even a control word.
        if (out.size() >= capacity) return {false, {}};
        if (bit == 0) {
            if (p + 2 > length) return {false, {}};
            ctl = s[p] | (s[p + 1] << 8);
            p += 2;
            bit = 1;
            continue;
        }
        if (ctl & bit) {
            if (p + 2 > length) return {false, {}};
            const std::uint32_t word = s[p] | (s[p + 1] << 8);
            p += 2;
            const std::size_t d = word & 0xFFF, count = (word >> 12) + 3;
            if (d == 0 || d > out.size() || out.size() + count > capacity) return {false, {}};
            // Appending byte by byte lets a copy read its own output: after "a", distance 1 and
            // length 4 give "aaaaa".
            for (std::size_t i = 0; i < count; ++i)
                out.push_back(out[out.size() - d]);
        } else {
            out.push_back(s[p++]);
        }
        bit = (bit << 1) & 0xFFFF;
    }
    // An empty stream or a lone control word produces nothing and so counts as damaged.
    return {!out.empty(), out};
}

}  // namespace reference
