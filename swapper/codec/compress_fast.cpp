#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "swapper/codec/codec.h"
#include "swapper/codec/fast_search.h"
#include "swapper/codec/stream_writer.h"

using namespace swp_codec_detail;

namespace {

// Slots of the positions 0..count-1 (src holds count + 2 bytes), sixteen at a time where the
// processor allows: the 16-bit product's bits 4-15 are the slot.
void HashSlots16(const std::uint8_t* src, std::uint32_t count, std::uint16_t* slots) {
    std::uint32_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i multiplier = _mm_set1_epi16(static_cast<short>(40543));
    auto slots8 = [&](__m128i first, __m128i second, __m128i third) {
        const __m128i h = _mm_xor_si128(
            _mm_xor_si128(_mm_slli_epi16(first, 8), _mm_slli_epi16(second, 4)), third);
        return _mm_srli_epi16(_mm_mullo_epi16(h, multiplier), 4);
    };
    for (; i + 18 <= count + 2; i += 16) {
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 1));
        const __m128i b2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(slots + i),
                         slots8(_mm_unpacklo_epi8(b0, zero), _mm_unpacklo_epi8(b1, zero),
                                _mm_unpacklo_epi8(b2, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(slots + i + 8),
                         slots8(_mm_unpackhi_epi8(b0, zero), _mm_unpackhi_epi8(b1, zero),
                                _mm_unpackhi_epi8(b2, zero)));
    }
#endif
    for (; i < count; ++i) {
        slots[i] = static_cast<std::uint16_t>(HashSlot(src[i] | (std::uint32_t{src[i + 1]} << 8) |
                                                       (std::uint32_t{src[i + 2]} << 16)));
    }
}

// Length of the match at q for p, as MatchLength(), when p + 24 <= n: the first three bytes
// are known to be equal and q + 4 <= p. The next probe waits for this length, so the usual
// short match takes one compare of eight bytes and one predictable branch.
inline std::uint32_t MatchLengthAhead(const std::uint8_t* src, std::uint32_t q, std::uint32_t p) {
    const std::uint32_t limit = p - q < MaxMatch ? p - q : MaxMatch;
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t diff = Load64(src + q) ^ Load64(src + p);
        std::uint32_t m = 0;
        while (diff == 0 && m < 16) {
            m += 8;
            diff = Load64(src + q + m) ^ Load64(src + p + m);
        }
        m += diff != 0 ? static_cast<std::uint32_t>(std::countr_zero(diff)) / 8 : 8;
        return m < limit ? m : limit;
    } else {
        std::uint32_t m = 3;
        while (m < limit && src[q + m] == src[p + m])
            ++m;
        return m;
    }
}

// How many literals in a row can follow `items` items of `bytes` bytes in all (control words
// not counted) before the capacity test fails. Item j of the stream starts at its item bytes
// before it plus two for each control word up to its own, 2 * (j / 16 + 1).
inline std::uint32_t LiteralRoom(std::uint32_t capacity, std::uint32_t bytes, std::uint32_t items) {
    // Item j fits when j + 2 * (j / 16) <= last.
    const std::int64_t last = std::int64_t{capacity} - 4 - bytes + items;
    if (last < std::int64_t{items} + 2 * (items / 16)) return 0;
    if (last >= std::int64_t{1} << 31) return 1u << 31;  // more than any block holds
    const auto l = static_cast<std::uint32_t>(last);
    const std::uint32_t groups = l / 18;
    const std::uint32_t inGroup = l - 18 * groups;
    return 16 * groups + (inGroup < 15 ? inGroup : 15) + 1 - items;
}

// Probes from p on until a match or scanEnd; gives the match's candidate, p left at the match.
inline std::uint32_t Scan(const std::uint8_t* src, const std::uint16_t* slots, std::uint16_t* table,
                          std::uint32_t& p, std::uint32_t scanEnd) {
    for (; p < scanEnd; ++p) {
        const std::uint32_t three = Load32(src + p);  // p + 3 < n
        const std::uint32_t slot = slots[p];
        const std::uint32_t cand = table[slot];
        table[slot] = static_cast<std::uint16_t>(p);
        // Most probes of a picture find other bytes; test those first.
        if (((Load32(src + cand) ^ three) & FirstThree) != 0) continue;
        if (p - cand - 4 <= MaxDistance - 4) return cand;  // 4..4095 bytes back: a match
        if (cand + 1 == p) {
            // A run of one byte: each next position of it hashes to this slot and finds the
            // position just before, which is too close. Only the table's last entry stays.
            const std::uint32_t x = RunEnd(src, p + 1, scanEnd);
            table[slot] = static_cast<std::uint16_t>(x - 1);
            p = x - 1;
        }
    }
    return 0;
}

// The fast search on an SwpFile block, in two passes. The first finds the items and lays their
// bytes end to end, with one bit per item (set for a copy) kept apart, 16 to a control word;
// the second puts each control word before its 16 items. The capacity test needs only the
// counts of items and bytes, so the first pass gives up where the stream stops fitting.
std::int32_t PackBlockFast(std::uint8_t* out, std::uint32_t capacity, const std::uint8_t* src,
                           std::uint32_t n) {
    constexpr std::uint32_t Slack = 32;  // literals move as 16-byte words
    std::uint16_t slots[SwpBlockSize];
    std::uint16_t table[HashSlots];
    std::uint8_t items[SwpBlockSize + Slack];
    std::uint16_t kinds[SwpBlockSize / 16 + 1];
    std::memset(table, 0, sizeof table);
    std::memset(kinds, 0, sizeof kinds);
    if (n > 3) HashSlots16(src, n - 3, slots);

    const std::uint32_t probeEnd = n > 3 ? n - 3 : 0;  // the last three bytes are always literals
    // Past this capacity no stream of the block can fail the capacity test.
    const std::uint32_t cap = capacity < 2 * SwpBlockSize ? capacity : 2 * SwpBlockSize;
    std::uint32_t p = 0;
    std::uint32_t literalsFrom = 0;
    std::uint32_t bytes = 0;  // item bytes so far
    std::uint32_t count = 0;  // items so far
    while (p < probeEnd) {
        // Past this many literals in a row the stream cannot fit: give up there. A quick lower
        // bound first (literal k starts at most bytes + 2 + count / 8 + 9k / 8); the exact count
        // only when the scan or the copy reaches it.
        const std::uint32_t used = bytes + count / 8 + 4;
        std::uint32_t room = cap > used ? cap - used : 0;
        room -= room / 8;
        std::uint32_t scanEnd = probeEnd - literalsFrom > room ? literalsFrom + room + 1 : probeEnd;
        std::uint32_t cand = Scan(src, slots, table, p, scanEnd);
        if (p == scanEnd || p - literalsFrom >= room) {
            if (p == probeEnd) break;  // no more copies: the last literals decide
            room = LiteralRoom(capacity, bytes, count);
            if (p == scanEnd) {
                scanEnd = probeEnd - literalsFrom > room ? literalsFrom + room + 1 : probeEnd;
                cand = Scan(src, slots, table, p, scanEnd);
                if (p == probeEnd) break;
            }
            if (p - literalsFrom >= room) return static_cast<std::int32_t>(n);  // does not fit
        }
        const std::uint32_t literals = p - literalsFrom;
        std::uint32_t length;
        if (p + 32 <= n) {
            length = MatchLengthAhead(src, cand, p);
            std::memcpy(items + bytes, src + literalsFrom, 16);
            std::memcpy(items + bytes + 16, src + literalsFrom + 16, 16);
            for (std::uint32_t i = 32; i < literals; i += 16) {
                std::memcpy(items + bytes + i, src + literalsFrom + i, 16);
            }
        } else {
            length = MatchLength(src, cand, p, n);
            std::memcpy(items + bytes, src + literalsFrom, literals);
        }
        bytes += literals;
        count += literals;
        Store16(items + bytes, ((length - 3) << 12) | (p - cand));
        bytes += 2;
        kinds[count / 16] = static_cast<std::uint16_t>(kinds[count / 16] | (1u << (count % 16)));
        ++count;
        p += length;
        literalsFrom = p;
    }
    const std::uint32_t literals = n - literalsFrom;
    if (literals > LiteralRoom(capacity, bytes, count)) return static_cast<std::int32_t>(n);
    if (literals > 0) std::memcpy(items + bytes, src + literalsFrom, literals);  // src may be null
    bytes += literals;
    count += literals;

    // Every item starts below capacity - 1, so the stream fits in capacity bytes.
    const std::uint32_t groups = count == 0 ? 1 : (count + 15) / 16;
    std::uint32_t w = 0;
    std::uint32_t from = 0;
    for (std::uint32_t g = 0; g < groups; ++g) {
        const std::uint32_t ctl = kinds[g];
        const std::uint32_t size = g + 1 < groups ? 16 + CopiesIn(ctl) : bytes - from;
        Store16(out + w, ctl);
        if (w + 2 + 32 <= capacity) {
            std::memcpy(out + w + 2, items + from, 16);
            std::memcpy(out + w + 18, items + from + 16, 16);
        } else {
            std::memcpy(out + w + 2, items + from, size);
        }
        w += 2 + size;
        from += size;
    }
    return static_cast<std::int32_t>(w);
}

}  // namespace

std::int32_t CompressBlockFast(std::uint8_t* out, std::uint32_t capacity, const std::uint8_t* src,
                               std::uint32_t n) {
    if (capacity < 2) return static_cast<std::int32_t>(n);
    if (n <= SwpBlockSize) return PackBlockFast(out, capacity, src, n);
    return PackLongBlockFast(out, capacity, src, n);
}
