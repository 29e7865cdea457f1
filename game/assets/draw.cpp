/*
 * Paints lit and flat shapes pixel by pixel onto a canvas. Ellipses, limbs and polygons scan the
 * area around them and test pixel centres. Covered pixels go to Plot, which clips, so shapes may
 * hang over the edge. Balls and limbs derive a surface normal for each pixel and let Lit shade it.
 * FinishSprite comes last, since it outlines what has been painted and reduces it to palette
 * indices.
 */
#include "game/assets/draw.h"

#include <algorithm>
#include <cmath>

namespace kelvorn::assets {

namespace {

// Light from the upper left, in front of the picture.
constexpr float kLightX = -0.48f;
constexpr float kLightY = -0.62f;
// The three components have a length of about 1, which Lit relies on, as it normalises only the
// surface normal.
constexpr float kLightZ = 0.62f;

float Brightness(Rgb c) {
    return c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
}

// Calls visit(x, y, dx, dy, d2) for each pixel whose centre lies in the ellipse, with the
// centre's offset in radii and its squared distance (at most 1).
template <typename Visit>
void ForEachInEllipse(float cx, float cy, float rx, float ry, Visit visit) {
    const int x0 = static_cast<int>(std::floor(cx - rx));
    const int x1 = static_cast<int>(std::ceil(cx + rx));
    const int y0 = static_cast<int>(std::floor(cy - ry));
    const int y1 = static_cast<int>(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
            const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
            const float d2 = dx * dx + dy * dy;
            if (d2 <= 1.0f) visit(x, y, dx, dy, d2);
        }
    }
}

}  // namespace

Rgb Lit(Rgb base, float nx, float ny, float nz) {
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (length <= 0.0f) return base;
    nx /= length;
    ny /= length;
    nz /= length;
    const float diffuse = std::max(0.0f, nx * kLightX + ny * kLightY + nz * kLightZ);
    // Reflection of the light about the normal, seen from straight ahead.
    const float dot = nx * kLightX + ny * kLightY + nz * kLightZ;
    const float reflectZ = 2.0f * dot * nz - kLightZ;
    const float specular = std::pow(std::max(0.0f, reflectZ), 14.0f) * 70.0f;
    // A base of 100 facing the viewer straight on has diffuse 0.62, so k is 0.907 and the result
    // about 91; facing the light, k reaches about 1.23. Results may pass 255, since Quantize
    // clamps them.
    const float k = 0.38f + 0.85f * diffuse;
    return {base.r * k + specular, base.g * k + specular, base.b * k + specular};
}

void FillRect(Canvas& canvas, int x, int y, int width, int height, Rgb colour) {
    for (int row = y; row < y + height; ++row) {
        for (int col = x; col < x + width; ++col)
            Plot(canvas, col, row, colour);
    }
}

void FillEllipse(Canvas& canvas, float cx, float cy, float rx, float ry, Rgb colour) {
    ForEachInEllipse(cx, cy, rx, ry,
                     [&](int x, int y, float, float, float) { Plot(canvas, x, y, colour); });
}

void DrawBall(Canvas& canvas, float cx, float cy, float rx, float ry, Rgb base) {
    ForEachInEllipse(cx, cy, rx, ry, [&](int x, int y, float dx, float dy, float d2) {
        // d2 is at most 1 here, so the root is real; it is the normal's part towards the viewer,
        // largest at the centre and 0 at the rim.
        Plot(canvas, x, y, Lit(base, dx, dy, std::sqrt(1.0f - d2)));
    });
}

void DrawLimb(Canvas& canvas, Point from, Point to, float r0, float r1, Rgb base) {
    const float rmax = std::max(r0, r1);
    const int x0 = static_cast<int>(std::floor(std::min(from.x, to.x) - rmax));
    const int x1 = static_cast<int>(std::ceil(std::max(from.x, to.x) + rmax));
    const int y0 = static_cast<int>(std::floor(std::min(from.y, to.y) - rmax));
    const int y1 = static_cast<int>(std::ceil(std::max(from.y, to.y) + rmax));
    const float ax = to.x - from.x;
    const float ay = to.y - from.y;
    // The lower bound avoids dividing by zero when both ends coincide; t is then 0 and a ball of
    // radius r0 is drawn.
    const float length2 = std::max(ax * ax + ay * ay, 1e-6f);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f - from.x;
            const float py = static_cast<float>(y) + 0.5f - from.y;
            // t tells how far along the axis the point nearest to the pixel lies; clamping it to
            // the ends gives the rounded caps.
            const float t = std::clamp((px * ax + py * ay) / length2, 0.0f, 1.0f);
            const float ox = px - ax * t;
            const float oy = py - ay * t;
            const float radius = r0 + (r1 - r0) * t;
            // With radii 2 and 1 and a pixel halfway along, 1 off the axis, radius is 1.5 and d2
            // about 0.44, so it is painted.
            const float d2 = (ox * ox + oy * oy) / (radius * radius);
            if (d2 > 1.0f) continue;
            const float nx = ox / radius;
            const float ny = oy / radius;
            Plot(canvas, x, y, Lit(base, nx, ny, std::sqrt(std::max(0.0f, 1.0f - d2))));
        }
    }
}

void FillPolygon(Canvas& canvas, const std::vector<Point>& points,
                 const std::function<Rgb(int x, int y)>& shader) {
    if (points.size() < 3) return;
    float top = points[0].y;
    float bottom = points[0].y;
    for (const Point& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    for (int y = static_cast<int>(std::floor(top)); y <= static_cast<int>(std::ceil(bottom)); ++y) {
        const float sy = static_cast<float>(y) + 0.5f;
        std::vector<float> crossings;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point a = points[i];
            const Point b = points[(i + 1) % points.size()];
            // Counting an end exactly on the scan line as above it makes a vertex shared by two
            // edges count consistently, and skips level edges, which would divide by zero below.
            if ((a.y <= sy) == (b.y <= sy)) continue;
            crossings.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Takes pixels whose centres lie in the span: crossings 2.3 and 5.6 give x from 2 to
            // 5. The shader also runs for pixels off the canvas, as only Plot clips.
            for (int x = static_cast<int>(std::ceil(crossings[i] - 0.5f));
                 static_cast<float>(x) + 0.5f <= crossings[i + 1]; ++x) {
                Plot(canvas, x, y, shader(x, y));
            }
        }
    }
}

void FillPolygon(Canvas& canvas, const std::vector<Point>& points, Rgb colour) {
    FillPolygon(canvas, points, [colour](int, int) { return colour; });
}

void DrawLine(Canvas& canvas, int x0, int y0, int x1, int y1, Rgb colour) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    // Bresenham's algorithm with both ends included: (0, 0) to (3, 1) starts with error 2 and
    // plots (0, 0), (1, 0), (2, 1) and (3, 1).
    int error = dx + dy;
    for (;;) {
        Plot(canvas, x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void Outline(Canvas& canvas, float darkness) {
    // Neighbours are read from a copy, as fresh outline pixels would otherwise count as painted
    // and the outline would spread to the right and down.
    const Canvas before = canvas;
    constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            if (IsOpaque(before, x, y)) continue;
            bool touched = false;
            Rgb darkest{};
            for (const auto& step : kSteps) {
                const int nx = x + step[0];
                const int ny = y + step[1];
                if (!IsOpaque(before, nx, ny)) continue;
                const Rgb c = ColourAt(before, nx, ny);
                if (!touched || Brightness(c) < Brightness(darkest)) darkest = c;
                touched = true;
            }
            if (touched) Plot(canvas, x, y, darkest * darkness);
        }
    }
}

IndexedImage FinishSprite(Canvas canvas, float dither) {
    // The outline must come before quantizing, because it needs the coverage mask and the true
    // colours, which the indexed image no longer has.
    Outline(canvas, 0.3f);
    return Quantize(
        canvas, {.dither = dither, .darkIndex = kSpriteBlackIndex, .patternX = 0, .patternY = 0});
}

}  // namespace kelvorn::assets
