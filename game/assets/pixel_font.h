// A 5 by 7 capitals font for the labels and the title logo.
#pragma once

#include <string_view>

#include "game/assets/canvas.h"

namespace kelvorn::assets {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// True where glyph `ch` has a pixel; unknown characters are blank.
bool GlyphPixel(char ch, int x, int y);

// Width in pixels of `text` at `scale` pixels per font pixel, one font pixel apart.
int TextWidth(std::string_view text, int scale);

// Draws `text` with its top-left corner at (x, y), each font pixel a `scale` square.
void DrawText(Canvas& canvas, int x, int y, std::string_view text, int scale, Rgb colour);

}  // namespace kelvorn::assets
