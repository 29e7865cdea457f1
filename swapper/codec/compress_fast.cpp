#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "swapper/codec/codec.h"
#include "swapper/codec/stream_writer.h"

using namespace swp_codec_detail;

namespace {

constexpr std::uint32_t HashSlots = 4096;

// The LZRW1 hash of the three bytes held in the low 24 bits of `three` (first byte lowest):
// 16 bits folded into a 12-bit slot.
inline std::uint32_t HashSlot(std::uint32_t three) {
    const std::uint32_t h = ((three & 0xFF) << 8) ^ ((three >> 4) & 0xFF0) ^ ((three >> 16) & 0xFF);
    return ((h * 40543u) >> 4) & (HashSlots - 1);
}

// Slots of the positions 0..count-1 (src holds count + 2 bytes), eight at a time where the
// processor allows: the 16-bit product's bits 4-15 are the slot.
void HashSlots16(const std::uint8_t* src, std::uint32_t count, std::uint16_t* slots) {
    std::uint32_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i multiplier = _mm_set1_epi16(static_cast<short>(40543));
    for (; i + 16 <= count + 2; i += 8) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i first = _mm_unpacklo_epi8(bytes, zero);
        const __m128i second = _mm_unpacklo_epi8(_mm_srli_si128(bytes, 1), zero);
        const __m128i third = _mm_unpacklo_epi8(_mm_srli_si128(bytes, 2), zero);
        const __m128i h = _mm_xor_si128(
            _mm_xor_si128(_mm_slli_epi16(first, 8), _mm_slli_epi16(second, 4)), third);
        const __m128i slot = _mm_srli_epi16(_mm_mullo_epi16(h, multiplier), 4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(slots + i), slot);
    }
#endif
    for (; i < count; ++i) {
        slots[i] = static_cast<std::uint16_t>(HashSlot(src[i] | (std::uint32_t{src[i + 1]} << 8) |
                                                       (std::uint32_t{src[i + 2]} << 16)));
    }
}

// The first position x >= from (at most `limit`, limit + 2 < n) where src[x + 2] differs from
// src[from + 1], the byte of the run.
inline std::uint32_t RunEnd(const std::uint8_t* src, std::uint32_t from, std::uint32_t limit) {
    const std::uint8_t b = src[from + 1];
    std::uint32_t x = from;
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t pattern = 0x0101010101010101ull * b;
        for (; x + 8 <= limit; x += 8) {
            const std::uint64_t diff = Load64(src + x + 2) ^ pattern;
            if (diff != 0) return x + static_cast<std::uint32_t>(std::countr_zero(diff)) / 8;
        }
    }
    while (x < limit && src[x + 2] == b)
        ++x;
    return x;
}

// One probe per position from the start of the block, skipping the positions inside each copy.
// The literals between copies are written in one go once the next copy is found. `Offset` holds
// a block offset: 16 bits suffice for an SwpFile block and halve the table.
template <typename Offset, typename SlotOf>
std::int32_t PackFast(std::uint8_t* out, std::uint32_t capacity, const std::uint8_t* src,
                      std::uint32_t n, SlotOf slotOf) {
    // Offsets of the last position whose three bytes hashed to each slot. Entries are checked
    // before use, so the cleared start only makes the output repeatable.
    Offset table[HashSlots];
    std::memset(table, 0, sizeof table);
    StreamWriter writer{out, capacity};
    const std::uint8_t* const end = src + n;
    const std::uint32_t probeEnd = n > 3 ? n - 3 : 0;  // the last three bytes are always literals
    std::uint32_t p = 0;
    std::uint32_t literalsFrom = 0;
    bool roomy = writer.Roomy(n);  // no capacity test can fail any more
    while (p < probeEnd) {
        // Past this many literals in a row the stream cannot fit: give up there.
        const std::uint32_t room = roomy ? probeEnd : writer.LiteralRoom();
        const std::uint32_t scanEnd =
            probeEnd - literalsFrom > room ? literalsFrom + room + 1 : probeEnd;
        std::uint32_t cand = 0;
        for (; p < scanEnd; ++p) {
            const std::uint32_t three = Load32(src + p);  // p + 3 < n
            const std::uint32_t slot = slotOf(p, three);
            cand = table[slot];
            table[slot] = static_cast<Offset>(p);
            // Most probes of a picture find other bytes; test those first.
            if (((Load32(src + cand) ^ three) & 0xFFFFFF) != 0) continue;
            if (p - cand - 4 <= MaxDistance - 4) break;  // 4..4095 bytes back: a match
            if (cand + 1 == p) {
                // A run of one byte: each next position of it hashes to this slot and finds the
                // position just before, which is too close. Only the table's last entry stays.
                const std::uint32_t x = RunEnd(src, p + 1, scanEnd);
                table[slot] = static_cast<Offset>(x - 1);
                p = x - 1;
            }
        }
        if (p == scanEnd) {
            if (scanEnd != probeEnd) return static_cast<std::int32_t>(n);
            break;
        }
        const std::uint32_t length = MatchLength(src, cand, p, n);
        if (roomy) {
            writer.LiteralsRoomy(src + literalsFrom, p - literalsFrom, end);
            writer.CopyRoomy(length, p - cand);
        } else if (!writer.Literals(src + literalsFrom, p - literalsFrom, end) ||
                   !writer.Copy(length, p - cand)) {
            return static_cast<std::int32_t>(n);
        }
        p += length;
        literalsFrom = p;
        roomy = roomy || writer.Roomy(n - p);
    }
    if (!writer.Literals(src + literalsFrom, n - literalsFrom, end)) {
        return static_cast<std::int32_t>(n);
    }
    return writer.Finish();
}

}  // namespace

std::int32_t CompressBlockFast(std::uint8_t* out, std::uint32_t capacity, const std::uint8_t* src,
                               std::uint32_t n) {
    if (capacity < 2) return static_cast<std::int32_t>(n);
    if (n <= SwpBlockSize) {
        std::uint16_t slots[SwpBlockSize];
        if (n > 3) HashSlots16(src, n - 3, slots);
        return PackFast<std::uint16_t>(
            out, capacity, src, n, [&slots](std::uint32_t p, std::uint32_t) { return slots[p]; });
    }
    return PackFast<std::uint32_t>(
        out, capacity, src, n, [](std::uint32_t, std::uint32_t three) { return HashSlot(three); });
}
