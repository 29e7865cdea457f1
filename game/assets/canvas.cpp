/*
 * Keeps the true-colour canvas and the indexed image as flat row-by-row arrays and turns the first
 * into the second. Painting goes through Plot, which sets colour and coverage together. Quantize
 * then reads both and writes one index per pixel, leaving uncovered pixels at 0, and Blit
 * assembles such images into larger ones.
 */
#include "game/assets/canvas.h"

#include <algorithm>
#include <cstddef>

namespace kelvorn::assets {

namespace {

constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Level number (0..levels-1) of one channel, dithered by `threshold` in 0..1.
int DitherChannel(float value, int levels, float dither, float threshold) {
    const float top = static_cast<float>(levels - 1);
    const float scaled = std::clamp(value, 0.0f, 255.0f) / 255.0f * top;
    // Capping low at levels - 2 leaves room for low + 1: with 8 levels, 255 scales to 7.0, so low
    // is 6 and frac 1.0, which passes the cut and gives 7.
    const int low = std::min(static_cast<int>(scaled), levels - 2);
    const float frac = scaled - static_cast<float>(low);
    // With dither 0 the cut is 0.5 for every threshold, which is plain rounding; with 1 it equals
    // the threshold.
    const float cut = 0.5f + dither * (threshold - 0.5f);
    return frac > cut ? low + 1 : low;
}

std::size_t Offset(int width, int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
}

}  // namespace

Canvas MakeCanvas(int width, int height) {
    Canvas canvas;
    canvas.width = width;
    canvas.height = height;
    canvas.colour.assign(static_cast<std::size_t>(width * height), Rgb{});
    canvas.opaque.assign(static_cast<std::size_t>(width * height), 0);
    return canvas;
}

bool Inside(const Canvas& canvas, int x, int y) {
    return x >= 0 && y >= 0 && x < canvas.width && y < canvas.height;
}

bool IsOpaque(const Canvas& canvas, int x, int y) {
    return Inside(canvas, x, y) && canvas.opaque[Offset(canvas.width, x, y)] != 0;
}

Rgb ColourAt(const Canvas& canvas, int x, int y) {
    // Black is returned outside the canvas and also for unpainted pixels, so IsOpaque is needed to
    // tell these from painted black.
    if (!Inside(canvas, x, y)) return {};
    return canvas.colour[Offset(canvas.width, x, y)];
}

void Plot(Canvas& canvas, int x, int y, Rgb colour) {
    if (!Inside(canvas, x, y)) return;
    const std::size_t at = Offset(canvas.width, x, y);
    canvas.colour[at] = colour;
    canvas.opaque[at] = 1;
}

IndexedImage MakeIndexed(int width, int height) {
    IndexedImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width * height), 0);
    return image;
}

void Blit(IndexedImage& target, const IndexedImage& source, int x, int y) {
    for (int row = 0; row < source.height; ++row) {
        for (int col = 0; col < source.width; ++col) {
            const int tx = x + col;
            const int ty = y + row;
            if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height) continue;
            // Index 0 is copied like any other value, so empty pixels of the source erase what was
            // there.
            target.pixels[Offset(target.width, tx, ty)] =
                source.pixels[Offset(source.width, col, row)];
        }
    }
}

IndexedImage Quantize(const Canvas& canvas, const QuantizeOptions& options) {
    IndexedImage image = MakeIndexed(canvas.width, canvas.height);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const std::size_t at = Offset(canvas.width, x, y);
            if (canvas.opaque[at] == 0) continue;
            const Rgb c = canvas.colour[at];
            const int bx = (x + options.patternX) & 3;
            const int by = (y + options.patternY) & 3;
            const float t = (static_cast<float>(kBayer[by][bx]) + 0.5f) / 16.0f;
            // One threshold for all channels keeps greys from splitting into colours.
            const int red = DitherChannel(c.r, 8, options.dither, t);
            const int green = DitherChannel(c.g, 8, options.dither, t);
            const int blue = DitherChannel(c.b, 4, options.dither, t);
            // Packs 3 bits of red, 3 of green and 2 of blue: levels 7, 3 and 1 give 224 + 12 + 1 =
            // 237.
            int index = (red << 5) | (green << 2) | blue;
            if (index == 0) index = options.darkIndex;
            image.pixels[at] = static_cast<std::uint8_t>(index);
        }
    }
    return image;
}

}  // namespace kelvorn::assets
