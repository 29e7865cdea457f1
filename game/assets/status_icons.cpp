/*
 * Paints a status icon in RGB on a small canvas and returns it as an indexed image. The table row
 * for the icon gives the canvas size; the sunken cell goes in first and the icon is painted over
 * it at fixed pixel positions, so changing a row's width or height means checking the drawing code
 * too. Later strokes overwrite earlier ones, which is why broad fills come before the edges laid
 * on them. The bright flag changes colours only, so both versions of an icon cover the same
 * pixels.
 */
#include "game/assets/status_icons.h"

#include <cmath>
#include <utility>

#include "game/assets/draw.h"

namespace kelvorn::assets {

namespace {

// A sunken cell: dark face, shadowed top and left, lit bottom and right edges.
Canvas Cell(int width, int height) {
    Canvas c = MakeCanvas(width, height);
    FillRect(c, 0, 0, width, height, RgbOf(36, 36, 85));
    FillRect(c, 0, 0, width, 1, RgbOf(0, 0, 0));
    FillRect(c, 0, 0, 1, height, RgbOf(0, 0, 0));
    // This edge and the right one come after the dark edges, so the bottom left and top right
    // corners end up lit.
    FillRect(c, 0, height - 1, width, 1, RgbOf(72, 72, 85));
    FillRect(c, width - 1, 0, 1, height, RgbOf(72, 72, 85));
    return c;
}

// Light, middle and dark tones of one icon colour, or the muted grey of an empty slot.
struct Ramp {
    Rgb light;
    Rgb middle;
    Rgb dark;
};

// One ramp serves every part of a dimmed icon, so only its shading still separates body from cap
// or tip from case.
constexpr Ramp kDimRamp = {RgbOf(109, 109, 170), RgbOf(72, 72, 85), RgbOf(36, 36, 0)};

void EnergyCell(Canvas& c, bool bright) {
    const Ramp body =
        bright ? Ramp{RgbOf(182, 255, 170), RgbOf(72, 218, 85), RgbOf(0, 145, 0)} : kDimRamp;
    const Ramp cap =
        bright ? Ramp{RgbOf(218, 218, 255), RgbOf(145, 145, 170), RgbOf(72, 72, 85)} : kDimRamp;
    FillRect(c, 5, 2, 3, 2, cap.middle);
    Plot(c, 5, 2, cap.light);
    FillRect(c, 3, 4, 7, 10, body.middle);
    FillRect(c, 3, 4, 1, 10, body.light);
    FillRect(c, 9, 4, 1, 10, body.dark);
    // Drawn after the light left column, so the lower left corner is dark.
    FillRect(c, 3, 13, 7, 1, body.dark);
    // The lightning bolt.
    const Rgb bolt = bright ? RgbOf(255, 255, 170) : RgbOf(109, 109, 85);
    for (const auto& [x, y] :
         {std::pair{7, 5}, std::pair{6, 6}, std::pair{5, 7}, std::pair{6, 7}, std::pair{7, 7},
          std::pair{6, 8}, std::pair{5, 9}, std::pair{5, 10}}) {
        Plot(c, x, y, bolt);
    }
}

void AmmoCell(Canvas& c, bool bright) {
    const Ramp tip =
        bright ? Ramp{RgbOf(255, 182, 85), RgbOf(218, 109, 0), RgbOf(145, 72, 0)} : kDimRamp;
    const Ramp brass =
        bright ? Ramp{RgbOf(255, 255, 170), RgbOf(255, 182, 85), RgbOf(182, 109, 0)} : kDimRamp;
    Plot(c, 6, 1, tip.light);
    FillRect(c, 5, 2, 3, 1, tip.middle);
    FillRect(c, 4, 3, 5, 2, tip.middle);
    Plot(c, 5, 2, tip.light);
    FillRect(c, 4, 3, 1, 2, tip.light);
    FillRect(c, 8, 3, 1, 2, tip.dark);
    FillRect(c, 4, 5, 5, 1, brass.dark);
    FillRect(c, 4, 6, 5, 6, brass.middle);
    FillRect(c, 4, 6, 1, 6, brass.light);
    FillRect(c, 8, 6, 1, 6, brass.dark);
    // The rim spans x 3 to 9, one pixel wider than the case on each side.
    FillRect(c, 3, 12, 7, 1, brass.middle);
    FillRect(c, 3, 12, 1, 1, brass.light);
}

void KeyCell(Canvas& c, bool bright) {
    const Ramp gold =
        bright ? Ramp{RgbOf(255, 255, 170), RgbOf(255, 218, 85), RgbOf(182, 145, 0)} : kDimRamp;
    // The ring, with a hole that shows the cell behind.
    for (int y = 2; y <= 12; ++y) {
        for (int x = 1; x <= 11; ++x) {
            const float dx = static_cast<float>(x) - 6.0f;
            const float dy = static_cast<float>(y) - 7.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // The inner limit also keeps the centre, where d is 0, out of the division below.
            if (d > 4.8f || d < 2.0f) continue;
            // Positive towards the upper left. At (3, 4) both offsets are -3 and d is 4.24, so lit
            // is 1.41 and the texel is light; (9, 4) gives 0, the middle tone.
            const float lit = -(dx + dy) / d;
            Plot(c, x, y, lit > 0.5f ? gold.light : (lit < -0.4f ? gold.dark : gold.middle));
        }
    }
    FillRect(c, 11, 6, 9, 3, gold.middle);
    FillRect(c, 11, 6, 9, 1, gold.light);
    FillRect(c, 11, 8, 9, 1, gold.dark);
    FillRect(c, 14, 9, 2, 3, gold.middle);
    FillRect(c, 17, 9, 3, 2, gold.middle);
    Plot(c, 15, 11, gold.dark);
    Plot(c, 19, 10, gold.dark);
}

}  // namespace

IndexedImage DrawStatusIcon(StatusIcon icon, bool bright) {
    for (const StatusRow& row : kStatusRows) {
        if (row.icon != icon) continue;
        Canvas c = Cell(row.width, row.height);
        switch (icon) {
            case StatusIcon::kEnergy:
                EnergyCell(c, bright);
                break;
            case StatusIcon::kAmmo:
                AmmoCell(c, bright);
                break;
            case StatusIcon::kKey:
                KeyCell(c, bright);
                break;
        }
        return Quantize(c, {.dither = 0.0f, .darkIndex = 0, .patternX = 0, .patternY = 0});
    }
    // Reached only when no table row has this icon; a new icon needs a row as well as a case
    // above.
    return {};
}

}  // namespace kelvorn::assets
