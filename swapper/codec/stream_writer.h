// Writing a packed stream: control words, items and the capacity test shared by both packers.
// Internal to the codec.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "swapper/codec/bytes.h"

namespace swp_codec_detail {

// Longest copy and farthest distance a copy word can hold.
inline constexpr std::uint32_t MaxMatch = 18;
inline constexpr std::uint32_t MaxDistance = 4095;

// The three bytes at p as one number; p[3] must be readable.
inline std::uint32_t Load24(const std::uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        return Load32(p) & 0xFFFFFF;
    } else {
        return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
    }
}

// Counts the equal bytes at q and p (q < p < n): it stops where q + k reaches p, where p + k
// reaches n, or at MaxMatch. The first byte is known to be equal.
inline std::uint32_t MatchLength(const std::uint8_t* src, std::uint32_t q, std::uint32_t p,
                                 std::uint32_t n) {
    std::uint32_t limit = p - q;
    if (n - p < limit) limit = n - p;
    if (limit > MaxMatch) limit = MaxMatch;
    std::uint32_t m = 1;
    if constexpr (std::endian::native == std::endian::little) {
        if (n - p >= 16) {
            // Eight bytes at a time; the first differing byte ends the match.
            for (m = 0; m < 16; m += 8) {
                const std::uint64_t diff = Load64(src + q + m) ^ Load64(src + p + m);
                if (diff != 0) {
                    m += static_cast<std::uint32_t>(std::countr_zero(diff)) / 8;
                    return m < limit ? m : limit;
                }
            }
            if (m >= limit) return limit;
        }
    }
    while (m < limit && src[q + m] == src[p + m])
        ++m;
    return m;
}

// Appends items to a packed stream in out[0..capacity-1] (capacity >= 2). The capacity test
// runs before every item and before every new control word, so a two-byte item always fits;
// once it fails, the packer gives up and returns n.
struct StreamWriter {
    std::uint8_t* out;
    std::uint32_t capacity;
    std::uint32_t w = 2;       // next byte to write; bytes 0-1 hold the first control word
    std::uint32_t ctlPos = 0;  // where the current control word goes
    std::uint32_t ctl = 0;
    std::uint32_t items = 0;  // items in the current group so far

    void StoreControl() {
        out[ctlPos] = static_cast<std::uint8_t>(ctl);
        out[ctlPos + 1] = static_cast<std::uint8_t>(ctl >> 8);
    }

    void NewGroup() {
        StoreControl();
        ctlPos = w;
        w += 2;
        ctl = 0;
        items = 0;
    }

    // Starts a new group when the current one is full; false when the capacity test fails.
    bool Room() {
        if (w >= capacity - 1) return false;
        if (items == 16) {
            NewGroup();
            if (w >= capacity - 1) return false;
        }
        return true;
    }

    // How many literals in a row can still be appended before the capacity test fails. The
    // j-th item from the start of the current group starts j + 2 * (j / 16) bytes after it.
    std::uint32_t LiteralRoom() const {
        if (w + 1 >= capacity) return 0;
        const std::uint32_t last = capacity - 2 - w + items;  // latest start, counted that way
        const std::uint32_t groups = last / 18;
        const std::uint32_t inGroup = last - 18 * groups;
        return 16 * groups + (inGroup < 15 ? inGroup : 15) + 1 - items;
    }

    // Appends `count` literals from `from`; bytes up to `end` may be read ahead.
    bool Literals(const std::uint8_t* from, std::uint32_t count, const std::uint8_t* end) {
        while (count > 0) {
            if (!Room()) return false;
            std::uint32_t chunk = 16 - items;
            if (chunk > count) chunk = count;
            // The test before the chunk's last item; the earlier ones pass when it does.
            if (w + chunk >= capacity) return false;
            if (w + 16 <= capacity && end - from >= 16) {
                std::memcpy(out + w, from, 16);  // the bytes past the chunk are written over later
            } else {
                std::memcpy(out + w, from, chunk);
            }
            w += chunk;
            items += chunk;
            from += chunk;
            count -= chunk;
        }
        return true;
    }

    // True when `remaining` more input bytes cannot make the capacity test fail: items take at
    // most one byte per input byte, and a control word comes with every 16 items.
    bool Roomy(std::uint32_t remaining) const {
        return std::uint64_t{w} + remaining + remaining / 8 + 4 < capacity;
    }

    // Literals() and Copy() once Roomy() holds.
    void LiteralsRoomy(const std::uint8_t* from, std::uint32_t count, const std::uint8_t* end) {
        while (count > 0) {
            if (items == 16) NewGroup();
            std::uint32_t chunk = 16 - items;
            if (chunk > count) chunk = count;
            if (w + 16 <= capacity && end - from >= 16) {
                std::memcpy(out + w, from, 16);
            } else {
                std::memcpy(out + w, from, chunk);
            }
            w += chunk;
            items += chunk;
            from += chunk;
            count -= chunk;
        }
    }

    void CopyRoomy(std::uint32_t length, std::uint32_t distance) {
        if (items == 16) NewGroup();
        const std::uint32_t word = ((length - 3) << 12) | distance;
        out[w] = static_cast<std::uint8_t>(word);
        out[w + 1] = static_cast<std::uint8_t>(word >> 8);
        w += 2;
        ctl |= 1u << items;
        ++items;
    }

    bool Copy(std::uint32_t length, std::uint32_t distance) {
        if (!Room()) return false;
        const std::uint32_t word = ((length - 3) << 12) | distance;
        out[w] = static_cast<std::uint8_t>(word);
        out[w + 1] = static_cast<std::uint8_t>(word >> 8);
        w += 2;
        ctl |= 1u << items;
        ++items;
        return true;
    }

    std::int32_t Finish() {
        StoreControl();
        return static_cast<std::int32_t>(w);
    }
};

}  // namespace swp_codec_detail
