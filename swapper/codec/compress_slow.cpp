#include <cstring>

#include "swapper/codec/codec.h"
#include "swapper/codec/packer_frame.h"

using namespace swp_codec_detail;

std::int32_t CompressBlockSlow(std::uint8_t* out, std::uint32_t capacity, const std::uint8_t* src,
                               std::uint32_t n) {
    return PackBlock(out, capacity, src, n, [src, n](std::uint32_t p) {
        // Scan the window from its far end. Only a strictly longer match replaces the best, so
        // the farthest of equal matches wins; after each candidate the scan jumps past the bytes
        // it matched.
        Match best{0, 0};
        const std::uint8_t c = src[p];
        std::uint32_t q = p > MaxDistance ? p - MaxDistance : 0;
        while (q < p) {
            const void* hit = std::memchr(src + q, c, p - q);
            if (hit == nullptr) break;
            q = static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(hit) - src);
            const std::uint32_t m = MatchLength(src, q, p, n);
            if (m > best.length) {
                best = Match{m, p - q};
                if (m == MaxMatch) break;
            }
            q += m;
        }
        return best;
    });
}
