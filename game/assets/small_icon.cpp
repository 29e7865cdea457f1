#include <algorithm>
#include <cmath>

#include "game/assets/atlas.h"
#include "game/assets/draw.h"

namespace kelvorn::assets {

// The window's icon: the grunt's green face under its iron helmet, eyes glowing.
IndexedImage BuildSmallIcon() {
    Canvas c = MakeCanvas(kSmallIconSize, kSmallIconSize);
    const Rgb skin = RgbOf(104, 160, 70);
    const Rgb iron = RgbOf(130, 134, 146);
    for (float s : {-1.0f, 1.0f}) {
        FillPolygon(
            c, {{16.0f + s * 8.0f, 14.0f}, {16.0f + s * 15.0f, 10.0f}, {16.0f + s * 9.0f, 20.0f}},
            skin * (s < 0 ? 1.0f : 0.7f));
    }
    DrawBall(c, 16.0f, 18.0f, 10.0f, 10.5f, skin);
    DrawBall(c, 16.0f, 23.5f, 8.5f, 5.5f, skin * 0.95f);
    // Helmet: the top of an iron bowl, a rim and a spike.
    for (int y = 3; y <= 14; ++y) {
        for (int x = 4; x <= 27; ++x) {
            const float nx = (static_cast<float>(x) + 0.5f - 16.0f) / 11.5f;
            const float ny = (static_cast<float>(y) + 0.5f - 15.0f) / 11.5f;
            if (nx * nx + ny * ny > 1.0f) continue;
            Plot(c, x, y, Lit(iron, nx, ny, std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny))));
        }
    }
    FillRect(c, 4, 14, 24, 2, iron * 0.65f);
    DrawLimb(c, {16.0f, 4.0f}, {16.0f, 0.5f}, 1.6f, 0.4f, iron);
    // Red eyes under a heavy brow.
    const Rgb glow = RgbOf(255, 60, 30);
    FillRect(c, 9, 17, 14, 1, skin * 0.45f);
    FillRect(c, 10, 18, 3, 2, glow);
    FillRect(c, 19, 18, 3, 2, glow);
    Plot(c, 10, 18, RgbOf(255, 220, 160));
    Plot(c, 19, 18, RgbOf(255, 220, 160));
    // A snarl with two tusks.
    FillRect(c, 11, 24, 10, 2, RgbOf(60, 16, 12));
    const Rgb bone = RgbOf(236, 226, 190);
    FillRect(c, 11, 22, 2, 2, bone);
    FillRect(c, 19, 22, 2, 2, bone);
    return FinishSprite(c, 0.25f);
}

}  // namespace kelvorn::assets
