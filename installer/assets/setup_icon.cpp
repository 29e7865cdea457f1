#include "installer/assets/setup_icon.h"

#include "game/assets/draw.h"

namespace setupart {

using namespace kelvorn::assets;

kelvorn::assets::IndexedImage BuildSetupIcon() {
    Canvas c = MakeCanvas(kIconSize, kIconSize);
    // The lid with its screen.
    const Rgb shell = RgbOf(168, 170, 182);
    FillRect(c, 3, 7, 26, 14, shell * 0.75f);
    FillRect(c, 4, 8, 24, 12, shell);
    for (int y = 10; y < 18; ++y) {
        const float t = static_cast<float>(y - 10) / 8.0f;
        FillRect(c, 6, y, 20, 1, Mix(RgbOf(70, 170, 180), RgbOf(30, 90, 120), t));
    }
    // The base with its keys, seen from above and in front.
    FillPolygon(c, {{3.0f, 21.0f}, {29.0f, 21.0f}, {31.0f, 28.0f}, {1.0f, 28.0f}},
                RgbOf(96, 98, 112));
    FillRect(c, 1, 28, 30, 2, RgbOf(60, 62, 72));
    const Rgb key = RgbOf(200, 202, 212);
    for (int row = 0; row < 2; ++row) {
        for (int k = 0; k < 7; ++k) {
            FillRect(c, 5 + k * 3 - row, 22 + row * 3, 2, 2, key);
        }
    }
    // The arrow bringing the game down onto the screen.
    const Rgb green = RgbOf(70, 200, 80);
    FillRect(c, 14, 0, 4, 9, green);
    FillPolygon(c, {{8.5f, 8.0f}, {23.5f, 8.0f}, {16.0f, 16.0f}}, green);
    DrawLine(c, 14, 0, 14, 8, green * 1.2f);
    return FinishSprite(c, 0.0f);
}

}  // namespace setupart
