// Device-independent bitmaps in memory (a 40-byte header, its colour table, then the rows):
// what bitmap and icon resources hold. Internal to the drawing layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/drawing/gdi.h"

namespace plat::detail {

// Largest width or height a bitmap may have.
constexpr int kMaxDibSide = 8192;

struct DecodedDib {
    int width = 0;
    int height = 0;
    // 1, 2, 4 and 8 bits per pixel: one index per pixel, top row first, and the colours.
    std::vector<std::uint8_t> indices;
    std::vector<RgbQuad> colors;
    // 24 bits per pixel: red, green, blue per pixel, top row first; indices stay empty.
    std::vector<std::uint8_t> rgb;
};

// DecodeDib() :
//  Reads the bitmap at data[0 .. size-1]: a BITMAPINFOHEADER (40 bytes or more), uncompressed,
//  1, 2, 4, 8 or 24 bits per pixel, rows bottom-up (positive height) or top-down, each row
//  padded to 4 bytes; the colour table has clrUsed entries (or 2^bits when 0). Returns false
//  with a one-line *error when the header is not understood, a side is 0 or above kMaxDibSide,
//  or the data ends early. Never reads outside the data.
bool DecodeDib(const std::uint8_t* data, std::size_t size, DecodedDib* out, std::string* error);

}  // namespace plat::detail
