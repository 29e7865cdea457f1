#include <cstring>

#include "swapper/codec/codec.h"
#include "swapper/codec/packer_frame.h"

using namespace swp_codec_detail;

namespace {

constexpr std::uint32_t HashSlots = 4096;

// The LZRW1 hash of the three bytes at src: 16 bits folded into a 12-bit slot.
inline std::uint32_t HashSlot(const std::uint8_t* src) {
    const std::uint32_t h = ((((std::uint32_t{src[0]} << 4) ^ src[1]) << 4) ^ src[2]);
    return ((h * 40543u) >> 4) & (HashSlots - 1);
}

}  // namespace

std::int32_t CompressBlockFast(std::uint8_t* out, std::uint32_t capacity, const std::uint8_t* src,
                               std::uint32_t n) {
    // Offsets of the last position whose three bytes hashed to each slot. Entries are checked
    // before use, so the cleared start only makes the output repeatable.
    std::uint32_t table[HashSlots];
    std::memset(table, 0, sizeof table);
    return PackBlock(out, capacity, src, n, [src, n, &table](std::uint32_t p) {
        // The last three bytes of a block are always literals.
        if (p + 3 >= n) return Match{0, 0};
        const std::uint32_t slot = HashSlot(src + p);
        const std::uint32_t cand = table[slot];
        table[slot] = p;
        if (cand + 3 >= p || cand + MaxDistance < p) return Match{0, 0};
        if (src[cand] != src[p] || src[cand + 1] != src[p + 1] || src[cand + 2] != src[p + 2]) {
            return Match{0, 0};
        }
        return Match{MatchLength(src, cand, p, n), p - cand};
    });
}
