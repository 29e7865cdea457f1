/*
 * Turns canvases and indexed images into the byte layouts of Windows bitmaps. A canvas is first
 * reduced to indices by ToGreys() or ToPalette(), or goes straight to the 24-bit writer. The
 * writers append the headers, the colour table and the rows in that order to one growing buffer,
 * so the Put helpers must run in file order. The sizes in the headers are computed beforehand, and
 * must agree with what the helpers then append.
 */
#include "swapper/assets/bitmap_files.h"

#include <algorithm>
#include <cstddef>

#include "game/assets/palette.h"

namespace ornavel::assets {

namespace {

constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

using kelvorn::assets::Put16;
using kelvorn::assets::Put32;

// Rounds a row up to whole 32-bit words: 185 pixels at 2 bits are 370 bits, which need 12 words,
// so 48 bytes.
std::size_t RowBytes(int width, int bits) {
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32) * 4;
}

int Colours(int bits) {
    return bits == 24 ? 0 : 1 << bits;
}

// A negative `height` marks rows stored top first. The cast keeps its two's complement bits, while
// the image size needs the absolute value, since a negative factor would wrap to a huge unsigned
// number.
void PutInfoHeader(Bytes& out, int width, int height, int bits) {
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bits));
    Put32(out, 0);  // no compression
    Put32(out, static_cast<std::uint32_t>(RowBytes(width, bits) * std::abs(height)));
    Put32(out, 2834);  // 72 dots per inch
    Put32(out, 2834);
    Put32(out, static_cast<std::uint32_t>(Colours(bits)));
    Put32(out, 0);
}

void PutColourTable(Bytes& out, int bits) {
    if (bits == 2) {
        for (std::uint8_t g : kGreyLevels) {
            out.insert(out.end(), {g, g, g, 0});
        }
    } else if (bits == 8) {
        for (int i = 0; i < 256; ++i) {
            const kelvorn::assets::PaletteEntry e = kelvorn::assets::PaletteColour(i);
            // Table entries are stored blue first, with a zero fourth byte.
            out.insert(out.end(), {e.blue, e.green, e.red, 0});
        }
    }
}

// One row of indices packed at `bits` per pixel, leftmost pixel in the high bits.
void PutIndexedRow(Bytes& out, const IndexedImage& image, int row, int bits) {
    Bytes packed(RowBytes(image.width, bits), 0);
    const std::uint8_t* pixels = &image.pixels[static_cast<std::size_t>(row * image.width)];
    for (int x = 0; x < image.width; ++x) {
        if (bits == 8) {
            packed[static_cast<std::size_t>(x)] = pixels[x];
        } else {
            // The leftmost of four pixels gets shift 6 and the last gets 0, so indices 1, 2, 3, 0
            // pack to 0x6C. The mask keeps a larger index from spilling into its neighbours' bits.
            const int shift = 6 - 2 * (x % 4);
            packed[static_cast<std::size_t>(x / 4)] |=
                static_cast<std::uint8_t>((pixels[x] & 3) << shift);
        }
    }
    out.insert(out.end(), packed.begin(), packed.end());
}

void PutFileHeader(Bytes& out, std::size_t pixelOffset, std::size_t fileSize) {
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<std::uint32_t>(fileSize));
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(pixelOffset));
}

std::uint8_t Channel(float v) {
    // Adding a half makes the cast round to nearest. Clamping comes first, so the largest sum is
    // 255.5, which still truncates to 255.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

}  // namespace

IndexedImage ToGreys(const Canvas& canvas) {
    IndexedImage image = kelvorn::assets::MakeIndexed(canvas.width, canvas.height);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const kelvorn::assets::Rgb c = kelvorn::assets::ColourAt(canvas, x, y);
            const float luma = std::clamp(0.299f * c.r + 0.587f * c.g + 0.114f * c.b, 0.0f, 255.0f);
            // Between the two nearest greys, by the dither threshold.
            int low = 0;
            // Stopping at 2 keeps low + 1 inside the table, even for white.
            while (low < 2 && luma >= kGreyLevels[static_cast<std::size_t>(low + 1)])
                ++low;
            const float a = kGreyLevels[static_cast<std::size_t>(low)];
            const float b = kGreyLevels[static_cast<std::size_t>(low + 1)];
            const float t = (static_cast<float>(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f;
            // With luma 120 the neighbours are 96 and 176, so the fraction is 0.3: a matrix value
            // of 0 (threshold 0.03) gives level 2, a value of 8 (0.53) gives level 1. Thresholds
            // lie strictly between 0 and 1, so a luma equal to one of the lower greys keeps its
            // own level.
            const int level = (luma - a) / (b - a) > t ? low + 1 : low;
            image.pixels[static_cast<std::size_t>(y * canvas.width + x)] =
                static_cast<std::uint8_t>(level);
        }
    }
    return image;
}

IndexedImage ToPalette(const Canvas& canvas) {
    Canvas opaque = canvas;
    // Marks every pixel opaque, so that none is treated as transparent when quantized. The canvas
    // is const, hence the copy.
    std::fill(opaque.opaque.begin(), opaque.opaque.end(), 1);
    kelvorn::assets::QuantizeOptions options;
    options.dither = 0.6f;
    return kelvorn::assets::Quantize(opaque, options);
}

Bytes ResourceDib(const IndexedImage& image, int bits) {
    Bytes out;
    // The sign must match the loop below, which appends row 0 first.
    PutInfoHeader(out, image.width, -image.height, bits);
    PutColourTable(out, bits);
    for (int row = 0; row < image.height; ++row)
        PutIndexedRow(out, image, row, bits);
    return out;
}

Bytes IndexedBmpFile(const IndexedImage& image, int bits) {
    // Distance from the file's start to the first row: 1078 bytes for 8 bits, 70 for 2 bits. It
    // has to change along with the headers or the colour table.
    const std::size_t offset = 14 + 40 + 4 * static_cast<std::size_t>(Colours(bits));
    Bytes out;
    PutFileHeader(out, offset, offset + RowBytes(image.width, bits) * image.height);
    PutInfoHeader(out, image.width, image.height, bits);
    PutColourTable(out, bits);
    for (int row = image.height - 1; row >= 0; --row)
        PutIndexedRow(out, image, row, bits);
    return out;
}

Bytes TrueColourBmpFile(const Canvas& canvas) {
    const std::size_t offset = 14 + 40;
    const std::size_t rowBytes = RowBytes(canvas.width, 24);
    Bytes out;
    PutFileHeader(out, offset, offset + rowBytes * canvas.height);
    PutInfoHeader(out, canvas.width, canvas.height, 24);
    for (int row = canvas.height - 1; row >= 0; --row) {
        // Zero-filled at the padded length, so the bytes after the last pixel are already in
        // place.
        Bytes line(rowBytes, 0);
        for (int x = 0; x < canvas.width; ++x) {
            const kelvorn::assets::Rgb c = kelvorn::assets::ColourAt(canvas, x, row);
            line[static_cast<std::size_t>(3 * x)] = Channel(c.b);
            line[static_cast<std::size_t>(3 * x + 1)] = Channel(c.g);
            line[static_cast<std::size_t>(3 * x + 2)] = Channel(c.r);
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

}  // namespace ornavel::assets
