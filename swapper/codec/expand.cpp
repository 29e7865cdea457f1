#include "swapper/codec/codec.h"

std::int32_t ExpandBlock(std::uint8_t* out, std::uint32_t capacity, const std::uint8_t* src,
                         std::uint32_t length) {
    std::uint32_t p = 0;
    std::uint32_t produced = 0;
    std::uint32_t ctl = 0;
    std::uint32_t bit = 0;
    while (p < length) {
        if (produced >= capacity) return 0;  // stream left over with the output full
        if (bit == 0) {
            if (length - p < 2) return 0;  // control word cut short
            ctl = src[p] | (std::uint32_t{src[p + 1]} << 8);
            p += 2;
            bit = 1;
            continue;
        }
        if (ctl & bit) {
            if (length - p < 2) return 0;  // copy word cut short
            const std::uint32_t word = src[p] | (std::uint32_t{src[p + 1]} << 8);
            p += 2;
            const std::uint32_t distance = word & 0xFFF;
            const std::uint32_t count = (word >> 12) + 3;
            if (distance == 0 || distance > produced) return 0;
            if (count > capacity - produced) return 0;
            // Byte by byte and forwards, so an overlapping copy repeats its last bytes.
            for (std::uint32_t i = 0; i < count; ++i) {
                out[produced] = out[produced - distance];
                ++produced;
            }
        } else {
            out[produced++] = src[p++];
        }
        bit = (bit << 1) & 0xFFFF;
    }
    return static_cast<std::int32_t>(produced);
}
