// The game's 256-colour table: three bits of red, three of green, two of blue.
#pragma once

#include <array>
#include <cstdint>

namespace kelvorn::assets {

struct PaletteEntry {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// Entry i = (L8[(i >> 5) & 7], L8[(i >> 2) & 7], L4[i & 3]).
PaletteEntry PaletteColour(int index);

}  // namespace kelvorn::assets
