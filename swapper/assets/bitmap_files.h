// Byte images of Ornavel's pictures: packed DIBs for the program's bitmap and icon resources,
// and the picture files of the handheld's desktop, ".bmp" (8 or 24 bits) and ".2bp" (the .bmp
// layout with 2 bits per pixel in four greys).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/assets/canvas.h"
#include "game/assets/file_formats.h"

namespace ornavel::assets {

using kelvorn::assets::Bytes;
using kelvorn::assets::Canvas;
using kelvorn::assets::IndexedImage;

// The four greys of a 2-bit picture, index 0 black to 3 white.
inline constexpr std::array<std::uint8_t, 4> kGreyLevels = {0, 96, 176, 255};

// Pixels of `canvas` (transparent ones as black) reduced to 0..3 by luminance, with an
// ordered dither. Top row first.
IndexedImage ToGreys(const Canvas& canvas);

// Pixels of `canvas` as the 3-3-2 palette's indices, ordered dither; top row first.
IndexedImage ToPalette(const Canvas& canvas);

// A bitmap resource: the 40-byte header (negative height: rows stored top row first), the
// colour table (256 entries of the 3-3-2 palette for 8 bits, the four greys for 2 bits), then
// the rows, each padded to a multiple of 4 bytes. `bits` is 8 or 2.
Bytes ResourceDib(const IndexedImage& image, int bits);

// Picture files as the desktop reads them: a 14-byte file header, the 40-byte header (positive
// height: bottom row first), the colour table and the padded rows.
Bytes IndexedBmpFile(const IndexedImage& image, int bits);  // 8: 3-3-2 palette; 2: ".2bp"
Bytes TrueColourBmpFile(const Canvas& canvas);              // 24 bits, no colour table

}  // namespace ornavel::assets
