/*
 * Paints the program's pictures by calculation and hands them on as canvases, an indexed icon or
 * finished files. Each painter starts from a background and works from back to front, so later
 * shapes cover earlier ones and the order of the drawing calls matters. Random numbers come from
 * fixed seeds or from the item's index, so a picture does not vary from run to run.
 * BuildDemoWallpapers() passes the scenes through the reducers and writers of bitmap_files.h.
 */
#include "swapper/assets/pictures.h"

#include <algorithm>
#include <cmath>

#include "game/assets/draw.h"
#include "game/assets/noise.h"
#include "game/assets/pixel_font.h"

namespace ornavel::assets {

namespace {

using kelvorn::assets::Mix;
using kelvorn::assets::Rgb;
using kelvorn::assets::RgbOf;

constexpr float kPi = 3.14159265f;

// A landscape in a frame: sky, sun, two hills. The frame spans (x, y, size, size).
void DrawFramedLandscape(Canvas& c, int x, int y, int size) {
    const Rgb frame = RgbOf(120, 78, 40);
    kelvorn::assets::FillRect(c, x, y, size, size, frame);
    // A tenth of the size, but at least one pixel so that small frames stay visible: size 30 gives
    // a border of 3 and an inner square of 24, size 14 gives 1 and 12.
    const int border = std::max(1, size / 10);
    const int ix = x + border;
    const int iy = y + border;
    const int inner = size - 2 * border;
    for (int row = 0; row < inner; ++row) {
        const float t = static_cast<float>(row) / static_cast<float>(inner);
        kelvorn::assets::FillRect(c, ix, iy + row, inner, 1,
                                  Mix(RgbOf(70, 130, 230), RgbOf(190, 220, 255), t));
    }
    const float s = static_cast<float>(inner);
    kelvorn::assets::FillEllipse(c, ix + s * 0.72f, iy + s * 0.3f, s * 0.14f, s * 0.14f,
                                 RgbOf(255, 214, 60));
    // Each column is filled from the hill's outline down to the inner edge, the far hill first so
    // that the near one covers it. The outlines stay within 0.50 to 0.74 and 0.68 to 0.88 of the
    // inner size, which keeps both heights positive. With an inner size of 24, column 0 starts the
    // far hill at row 13 and the near one at row 16.
    for (int col = 0; col < inner; ++col) {
        const float u = static_cast<float>(col) / s;
        const int far = static_cast<int>(s * (0.62f - 0.12f * std::sin(u * kPi * 1.3f + 0.4f)));
        const int near = static_cast<int>(s * (0.78f - 0.1f * std::sin(u * kPi + 2.2f)));
        kelvorn::assets::FillRect(c, ix + col, iy + far, 1, inner - far, RgbOf(60, 140, 70));
        kelvorn::assets::FillRect(c, ix + col, iy + near, 1, inner - near, RgbOf(30, 100, 45));
    }
}

// Fills the whole canvas with a vertical gradient. The last row stops one step short of `bottom`,
// because y / height never reaches 1.
Canvas Sky(int width, int height, Rgb top, Rgb bottom) {
    Canvas c = kelvorn::assets::MakeCanvas(width, height);
    for (int y = 0; y < height; ++y) {
        const Rgb colour = Mix(top, bottom, static_cast<float>(y) / static_cast<float>(height));
        kelvorn::assets::FillRect(c, 0, y, width, 1, colour);
    }
    return c;
}

// Sand dunes at dusk, layered ridges shaded by their slope.
Canvas Dunes(int width, int height) {
    Canvas c = Sky(width, height, RgbOf(70, 40, 110), RgbOf(250, 150, 90));
    kelvorn::assets::FillEllipse(c, width * 0.7f, height * 0.42f, 22, 22, RgbOf(255, 230, 150));
    const Rgb sand[] = {RgbOf(180, 110, 80), RgbOf(210, 140, 90), RgbOf(235, 175, 110)};
    for (int layer = 0; layer < 3; ++layer) {
        // Later layers are nearer and start lower: at height 240 the bases are about 132, 166 and
        // 199. Each layer also has half a wave more than the one before and a shifted phase, so
        // the ridges do not run parallel.
        const float base = height * (0.55f + 0.14f * layer);
        for (int x = 0; x < width; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(width);
            const float ridge =
                base - 26.0f * std::sin(u * kPi * (2.0f + layer) + layer * 1.7f) -
                18.0f * kelvorn::assets::FractalNoise(static_cast<float>(x), 0, 90, 0, 40 + layer);
            // The cosine follows the slope of the sine above: where the ridge climbs to the right
            // it is positive and the sand is brighter.
            const float slope = std::cos(u * kPi * (2.0f + layer) + layer * 1.7f);
            // The lower bound keeps the column on the canvas should a ridge rise above its top.
            for (int y = std::max(0, static_cast<int>(ridge)); y < height; ++y) {
                const float depth = (static_cast<float>(y) - ridge) / 60.0f;
                // Sand darkens with depth until 60 rows below the ridge, where the minimum holds
                // it steady. The factor runs from 0.5 to about 1.05, which keeps even the lightest
                // sand below 255.
                Rgb colour = sand[layer] * (0.85f + 0.2f * slope - 0.15f * std::min(depth, 1.0f));
                kelvorn::assets::Plot(c, x, y, colour);
            }
        }
    }
    return c;
}

// An island in a lagoon with one palm.
Canvas Lagoon(int width, int height) {
    Canvas c = Sky(width, height, RgbOf(120, 190, 250), RgbOf(230, 245, 255));
    // Multiplying before dividing keeps the integer result exact to the row: height 160 gives 88.
    const int horizon = height * 11 / 20;
    for (int y = horizon; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float n =
                kelvorn::assets::FractalNoise(static_cast<float>(x), y * 3.0f, 24, 0, 7);
            const float t = static_cast<float>(y - horizon) / static_cast<float>(height - horizon);
            kelvorn::assets::Plot(
                c, x, y, Mix(RgbOf(20, 120, 170), RgbOf(40, 200, 190), t) * (0.85f + 0.3f * n));
        }
    }
    const float cx = width * 0.45f;
    kelvorn::assets::FillEllipse(c, cx, static_cast<float>(horizon + 14), width * 0.22f, 12,
                                 RgbOf(240, 220, 160));
    // The trunk's foot lies within the island drawn just before, and its upper end is the point
    // from which the leaves start.
    kelvorn::assets::DrawLimb(c, {cx + 4, static_cast<float>(horizon + 8)},
                              {cx + 18, static_cast<float>(horizon - 50)}, 3.0f, 2.0f,
                              RgbOf(130, 90, 50));
    for (int leaf = 0; leaf < 6; ++leaf) {
        // The angles run from 1.05 to 1.95 pi, where the sine is negative, so it lifts the tips,
        // and the added 12 lets them droop. They end between about 5 pixels above the crown and 9
        // below it.
        const float a = kPi * (1.05f + leaf * 0.18f);
        const kelvorn::assets::Point top{cx + 18, static_cast<float>(horizon - 50)};
        kelvorn::assets::DrawLimb(
            c, top, {top.x + 32 * std::cos(a) * (leaf % 2 ? 1 : -1), top.y + 18 * std::sin(a) + 12},
            2.5f, 0.8f, RgbOf(40, 140, 50));
    }
    return c;
}

// A fern drawn by its iterated function system, on a pale ground.
Canvas Fern(int width, int height) {
    Canvas c = Sky(width, height, RgbOf(235, 235, 225), RgbOf(160, 165, 150));
    // The fixed seed makes the fern repeatable. The starting point (0, 0) is left in place by the
    // first map below and so belongs to the figure already; no early points need to be dropped.
    kelvorn::assets::Sequence random{12345};
    float x = 0.0f;
    float y = 0.0f;
    for (int i = 0; i < 90000; ++i) {
        const float r = kelvorn::assets::NextRandom(random);
        float nx, ny;
        // The limits are cumulative: the four maps are taken with chances of 1, 85, 7 and 7
        // percent. The first draws the stem, the second repeats the fern slightly smaller further
        // up, and the last two form the side leaflets.
        if (r < 0.01f) {
            nx = 0.0f;
            ny = 0.16f * y;
        } else if (r < 0.86f) {
            nx = 0.85f * x + 0.04f * y;
            ny = -0.04f * x + 0.85f * y + 1.6f;
        } else if (r < 0.93f) {
            nx = 0.2f * x - 0.26f * y;
            ny = 0.23f * x + 0.22f * y + 1.6f;
        } else {
            nx = -0.15f * x + 0.28f * y;
            ny = 0.26f * x + 0.24f * y + 0.44f;
        }
        // Both coordinates are replaced only now, because each map needs the old x and y for both
        // of its results.
        x = nx;
        y = ny;
        // Lying on its side across the wide screen.
        const int px = static_cast<int>(y / 10.0f * (width - 40)) + 20;
        const int py = height / 2 + static_cast<int>(x / 5.5f * (height / 2 - 10));
        kelvorn::assets::Plot(c, px, py, RgbOf(20, 60, 25));
    }
    return c;
}

// The moon over a dark sea, with stars.
Canvas Moon(int width, int height) {
    Canvas c = Sky(width, height, RgbOf(5, 5, 20), RgbOf(40, 45, 80));
    for (int i = 0; i < 160; ++i) {
        const int sx = static_cast<int>(kelvorn::assets::Random01(i, 1, 3) * width);
        // The factor 0.7 keeps the stars above the sea, which begins at three quarters of the
        // height. The second argument of Random01() separates the draws for column, row and
        // brightness of one star.
        const int sy = static_cast<int>(kelvorn::assets::Random01(i, 2, 3) * height * 0.7f);
        kelvorn::assets::Plot(
            c, sx, sy, RgbOf(255, 255, 255) * (0.5f + 0.5f * kelvorn::assets::Random01(i, 3, 3)));
    }
    const float mx = width * 0.3f;
    const float my = height * 0.35f;
    const float radius = height * 0.2f;
    for (int y = static_cast<int>(my - radius); y <= static_cast<int>(my + radius); ++y) {
        for (int x = static_cast<int>(mx - radius); x <= static_cast<int>(mx + radius); ++x) {
            const float dx = (x - mx) / radius;
            const float dy = (y - my) / radius;
            // Offsets are in units of the radius, so the disc is where their squares sum to at
            // most 1. Painted after the stars, it hides those behind it.
            if (dx * dx + dy * dy > 1.0f) continue;
            const float n = kelvorn::assets::FractalNoise(static_cast<float>(x),
                                                          static_cast<float>(y), 9, 0, 5);
            kelvorn::assets::Plot(c, x, y, RgbOf(250, 245, 220) * (0.6f + 0.4f * n));
        }
    }
    const int sea = height * 3 / 4;
    kelvorn::assets::FillRect(c, 0, sea, width, height - sea, RgbOf(10, 15, 35));
    for (int y = sea + 2; y < height; y += 3) {
        // Despite its name this is the full width of a streak, centred under the moon by stepping
        // back half of it. Streaks widen towards the viewer: with the sea at row 150, row 152 gets
        // 12 pixels and row 170 gets 30.
        const int half = 10 + (y - sea);
        kelvorn::assets::FillRect(c, static_cast<int>(mx) - half / 2, y, half, 1,
                                  RgbOf(200, 200, 170));
    }
    return c;
}

}  // namespace

Canvas DrawProductPicture(int width, int height) {
    Canvas c = Sky(width, height, RgbOf(250, 250, 252), RgbOf(215, 222, 236));
    // Leaves a margin of 3 pixels above and below, so `height` must be well over 6. The text
    // column follows from it: height 36 gives a frame of 30 and text from column 40.
    const int frame = height - 6;
    DrawFramedLandscape(c, 3, 3, frame);
    const int left = frame + 10;
    const Rgb ink = RgbOf(24, 40, 96);
    kelvorn::assets::DrawText(c, left, 4, "ORNAVEL", 3, ink);
    kelvorn::assets::DrawText(c, left + 1, height - 10, "WALLPAPER SWAPPER", 1,
                              RgbOf(90, 100, 120));
    return c;
}

IndexedImage BuildTrayIcon() {
    Canvas c = kelvorn::assets::MakeCanvas(kTrayIconSize, kTrayIconSize);
    // A 14-pixel frame placed at (1, 1) leaves a one-pixel margin unpainted. Unlike ToPalette(),
    // this function does not touch the opacity mask, so the margin stays transparent.
    DrawFramedLandscape(c, 1, 1, 14);
    kelvorn::assets::QuantizeOptions options;
    options.dither = 0.0f;
    options.darkIndex = kelvorn::assets::kSpriteBlackIndex;
    return kelvorn::assets::Quantize(c, options);
}

// The bit depth given to IndexedBmpFile() must match the reducer: palette indices written at 2
// bits would lose all but their low two bits, and grey levels written at 8 bits would be looked up
// in the wrong table.
std::vector<DemoWallpaper> BuildDemoWallpapers() {
    std::vector<DemoWallpaper> pictures;
    pictures.push_back({"dunes.bmp", IndexedBmpFile(ToPalette(Dunes(640, 240)), 8)});
    pictures.push_back({"lagoon.bmp", TrueColourBmpFile(Lagoon(240, 160))});
    pictures.push_back({"fern.2bp", IndexedBmpFile(ToGreys(Fern(640, 240)), 2)});
    pictures.push_back({"moon.2bp", IndexedBmpFile(ToGreys(Moon(480, 200)), 2)});
    return pictures;
}

}  // namespace ornavel::assets
