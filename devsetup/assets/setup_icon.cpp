#include "devsetup/assets/setup_icon.h"

#include "game/assets/draw.h"

namespace devsetup::assets {

using namespace kelvorn::assets;

IndexedImage BuildSetupIcon() {
    Canvas c = MakeCanvas(kSetupIconSize, kSetupIconSize);
    const Rgb shell = RgbOf(176, 180, 190);
    const Rgb dark = RgbOf(70, 74, 86);

    // The lid, its screen lit from the top, the hinge.
    FillRect(c, 4, 4, 24, 16, shell);
    FillRect(c, 4, 4, 24, 1, shell * 1.15f);
    FillPolygon(c, {{6.0f, 6.0f}, {26.0f, 6.0f}, {26.0f, 18.0f}, {6.0f, 18.0f}}, [](int, int y) {
        return Mix(RgbOf(110, 190, 200), RgbOf(30, 90, 120), (y - 6) / 12.0f);
    });
    FillRect(c, 3, 20, 26, 1, dark);

    // The keyboard half, wider towards the user, with three rows of keys.
    FillPolygon(c, {{3.0f, 21.0f}, {29.0f, 21.0f}, {31.0f, 29.0f}, {1.0f, 29.0f}}, shell * 0.9f);
    for (int row = 0; row < 3; ++row) {
        const int y = 22 + row * 2;
        const int inset = 2 - row / 2;
        for (int x = 4 + inset - row; x + 2 <= 28 - inset + row; x += 3)
            FillRect(c, x, y, 2, 1, dark * 1.2f);
    }
    FillRect(c, 11, 28, 10, 1, dark * 1.2f);  // the space bar

    // The arrow: the application coming down onto the handheld.
    const Rgb green = RgbOf(70, 200, 80);
    FillRect(c, 14, 1, 4, 9, green);
    FillPolygon(c, {{9.5f, 9.0f}, {22.5f, 9.0f}, {16.0f, 16.5f}}, green);
    DrawLine(c, 14, 1, 14, 9, green * 1.25f);

    Outline(c, 0.35f);
    QuantizeOptions options;
    options.dither = 0.0f;
    options.darkIndex = kSpriteBlackIndex;
    return Quantize(c, options);
}

}  // namespace devsetup::assets
