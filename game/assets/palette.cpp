/*
 * Splits the low eight bits of an index into red, green and blue levels: 224 gives (255, 0, 0).
 */
#include "game/assets/palette.h"

namespace kelvorn::assets {

namespace {
constexpr std::array<std::uint8_t, 8> kLevels8 = {0, 36, 72, 109, 145, 182, 218, 255};
constexpr std::array<std::uint8_t, 4> kLevels4 = {0, 85, 170, 255};
}  // namespace

PaletteEntry PaletteColour(int index) {
    return {kLevels8[(index >> 5) & 7], kLevels8[(index >> 2) & 7], kLevels4[index & 3]};
}

}  // namespace kelvorn::assets
