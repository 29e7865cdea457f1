// Loads and stores of small words, and bit counts of control words: shared by the packers and
// the expander. Internal to the codec.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace swp_codec_detail {

// Words in the processor's byte order, for comparing bytes.
inline std::uint32_t Load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline std::uint64_t Load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The bits of a Load32() that hold its first three bytes.
inline constexpr std::uint32_t FirstThree =
    std::endian::native == std::endian::little ? 0x00FFFFFF : 0xFFFFFF00;

// Stream words: 16 bits, little-endian.
inline std::uint32_t Load16(const std::uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    } else {
        return p[0] | (std::uint32_t{p[1]} << 8);
    }
}

inline void Store16(std::uint8_t* to, std::uint32_t v) {
    to[0] = static_cast<std::uint8_t>(v);
    to[1] = static_cast<std::uint8_t>(v >> 8);
}

// Set bits in each byte value.
struct BitCounts {
    std::uint8_t of[256];
    constexpr BitCounts() : of{} {
        for (int i = 0; i < 256; ++i)
            of[i] = static_cast<std::uint8_t>((i & 1) + of[i / 2]);
    }
};
inline constexpr BitCounts Bits{};

// Copies among the 16 items of the control word `ctl` (higher bits ignored).
inline std::uint32_t CopiesIn(std::uint32_t ctl) {
    return Bits.of[ctl & 0xFF] + Bits.of[(ctl >> 8) & 0xFF];
}

}  // namespace swp_codec_detail
