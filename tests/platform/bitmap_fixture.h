// Small picture files made in the tests.
#pragma once

#include <cstdint>
#include <vector>

// A .bmp file image: `bits` per pixel, rows given top first as palette indices (or, for 24 bits,
// 0xRRGGBB values), written bottom-up unless topDown; `colors` 0xRRGGBB (none: no table).
std::vector<std::uint8_t> BitmapFile(int bits, const std::vector<std::vector<std::uint32_t>>& rows,
                                     const std::vector<std::uint32_t>& colors,
                                     bool topDown = false);
