// Painting primitives for the sprites and the screen layout. Round shapes are lit from the
// upper left, the way the period's rendered sprites were, and the quantizer turns the
// shading into palette ramps and dither.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/assets/canvas.h"

namespace kelvorn::assets {

struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

// Base colour lit for a surface normal (nx, ny towards the right and down, nz towards the
// viewer; need not be normalised).
Rgb Lit(Rgb base, float nx, float ny, float nz);

void FillRect(Canvas& canvas, int x, int y, int width, int height, Rgb colour);
void FillEllipse(Canvas& canvas, float cx, float cy, float rx, float ry, Rgb colour);

// A lit ellipsoid (heads, bodies, blobs).
void DrawBall(Canvas& canvas, float cx, float cy, float rx, float ry, Rgb base);

// A lit tapered cylinder from (x0, y0) with radius r0 to (x1, y1) with radius r1, with
// rounded ends (limbs, barrels, horns).
void DrawLimb(Canvas& canvas, Point from, Point to, float r0, float r1, Rgb base);

// Polygon fill (even-odd); `shader` gives the colour of each covered pixel.
void FillPolygon(Canvas& canvas, const std::vector<Point>& points,
                 const std::function<Rgb(int x, int y)>& shader);
void FillPolygon(Canvas& canvas, const std::vector<Point>& points, Rgb colour);

void DrawLine(Canvas& canvas, int x0, int y0, int x1, int y1, Rgb colour);

// Adds a one-pixel outline around everything painted so far: each transparent pixel that
// touches a painted one takes the darkest touching colour times `darkness`.
void Outline(Canvas& canvas, float darkness);

// Outlines a sprite and reduces it to palette indices; opaque pixels never become index 0,
// which is transparent in the game.
IndexedImage FinishSprite(Canvas canvas, float dither);

// The dark colour that stands in for black in sprites.
constexpr std::uint8_t kSpriteBlackIndex = 37;

}  // namespace kelvorn::assets
