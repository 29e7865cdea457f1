// Drawing surfaces of the generator: a true-colour canvas with a coverage mask that the
// art is painted on, and the 8-bit indexed picture it is reduced to for the atlas.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvorn::assets {

struct Rgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

constexpr Rgb RgbOf(int r, int g, int b) {
    return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)};
}
inline Rgb operator*(Rgb c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}
inline Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb Mix(Rgb a, Rgb b, float t) {
    return a * (1.0f - t) + b * t;
}

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Rgb> colour;
    std::vector<std::uint8_t> opaque;  // 1 where something was painted
};

Canvas MakeCanvas(int width, int height);
bool Inside(const Canvas& canvas, int x, int y);
bool IsOpaque(const Canvas& canvas, int x, int y);  // false outside the canvas
Rgb ColourAt(const Canvas& canvas, int x, int y);
void Plot(Canvas& canvas, int x, int y, Rgb colour);  // clipped

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // top row first
};

IndexedImage MakeIndexed(int width, int height);
// Copies the whole of `source` with its top-left corner at (x, y).
void Blit(IndexedImage& target, const IndexedImage& source, int x, int y);

struct QuantizeOptions {
    // 0 picks the nearest colour per channel, 1 is a full ordered dither.
    float dither = 0.5f;
    // Opaque pixels that would become index 0 take this index instead, so that they do not
    // turn transparent in sprites.
    std::uint8_t darkIndex = 0;
    // Offsets of the dither pattern, so that neighbouring pictures continue it seamlessly.
    int patternX = 0;
    int patternY = 0;
};

// Transparent pixels become index 0; opaque ones the dithered 3-3-2 colour.
IndexedImage Quantize(const Canvas& canvas, const QuantizeOptions& options);

}  // namespace kelvorn::assets
