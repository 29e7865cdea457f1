// Pictures in the device-independent bitmap layout: ".bmp" files, the handheld's ".2bp" files
// (the same layout with 2 bits per pixel) and the packed bitmaps of a program's resources.
//
// Decoding is a pure function on bytes; a decoded Picture becomes an 8-bit bitmap section that
// device contexts can select and copy from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "platform/core/types.h"
#include "platform/drawing/gdi.h"

namespace plat {

// Largest width or height, and largest number of pixels, a picture may have.
constexpr int kMaxPictureSide = 8192;
constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 24;

// A decoded picture, rows top first, without padding.
struct Picture {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;  // as stored: 1, 2, 4, 8 or 24
    // Indexed pictures (1 to 8 bits): exactly 1 << bitsPerPixel colours and one index per
    // pixel. 24-bit pictures: no colours and three bytes per pixel (red, green, blue).
    std::vector<RgbQuad> colors;
    std::vector<std::uint8_t> pixels;
};

// DecodeBitmapFile() :
//  Decodes the whole image of a ".bmp" or ".2bp" file: "BM" and the 14-byte file header, an info
//  header of 40 bytes or more (what newer headers add is skipped), the colour table, then the
//  rows, each padded to 4 bytes, bottom row first (positive height) or top row first (negative
//  height). Uncompressed pictures only, of 1, 2, 4, 8 or 24 bits per pixel.
//  Colours: the file's own table when it carries one (clrUsed entries, or 1 << bits when 0, as
//  far as they lie before the pixels; entries it lacks are black). Without a table a 2-bit
//  picture takes the handheld's four greys (0 black, 1 dark grey, 2 light grey, 3 white) and
//  other indexed pictures an even ramp of greys from black to white.
//  Returns false with a one-line *error (if given) when the bytes are no such picture: wrong
//  signature, a header that does not fit, compression, another depth, a side of 0 or above
//  kMaxPictureSide, more than kMaxPicturePixels pixels, or rows that reach past the end.
//  *picture is then unchanged. Sizes are checked before anything is allocated; the pixels
//  allocated never exceed 24 times `size`. Never reads outside data[0 .. size-1].
bool DecodeBitmapFile(const std::uint8_t* data, std::size_t size, Picture* picture,
                      std::string* error);

// DecodePackedBitmap() :
//  The same for a packed bitmap, as a bitmap resource holds it: the info header, the colour table
//  (clrUsed entries, or 1 << bits when 0) and the rows right after it, with no file header.
bool DecodePackedBitmap(const std::uint8_t* data, std::size_t size, Picture* picture,
                        std::string* error);

// PictureColor() :
//  The colour of pixel (x, y) of a decoded picture; 0 (black) for a point outside it.
ColorRef PictureColor(const Picture& picture, int x, int y);

// CreatePictureBitmap() :
//  An 8-bit top-down bitmap section holding the picture, for SelectObject and BitBlt. An indexed
//  picture keeps its own colours (block copies map them to the destination's); a 24-bit picture
//  is mapped to the nearest colours of the screen's system palette as it is now. Returns nullptr
//  for an empty picture. Release it with DeleteObject.
Hbitmap CreatePictureBitmap(const Picture& picture);

// LoadBitmap() :
//  The bitmap resource `name` (an RT_BITMAP entry holding a file image or a packed bitmap) as a
//  bitmap section (CreatePictureBitmap). Returns nullptr with ERROR_RESOURCE_NAME_NOT_FOUND when
//  the program has no such resource, or ERROR_INVALID_PARAMETER when it cannot be decoded.
Hbitmap LoadBitmap(Hinstance instance, ResName name);

}  // namespace plat
