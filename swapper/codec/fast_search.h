// The fast packer's hashed search: what its two ways of packing share. Internal to the codec.
#pragma once

#include <bit>
#include <cstdint>

#include "swapper/codec/bytes.h"

namespace swp_codec_detail {

inline constexpr std::uint32_t HashSlots = 4096;

// The LZRW1 hash of the three bytes held in the low 24 bits of `three` (first byte lowest):
// 16 bits folded into a 12-bit slot.
inline std::uint32_t HashSlot(std::uint32_t three) {
    const std::uint32_t h = ((three & 0xFF) << 8) ^ ((three >> 4) & 0xFF0) ^ ((three >> 16) & 0xFF);
    return ((h * 40543u) >> 4) & (HashSlots - 1);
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

// CompressBlockFast() for blocks longer than SwpBlockSize (never in an SwpFile): the same
// search, writing the stream as it goes.
std::int32_t PackLongBlockFast(std::uint8_t* out, std::uint32_t capacity, const std::uint8_t* src,
                               std::uint32_t n);

}  // namespace swp_codec_detail
