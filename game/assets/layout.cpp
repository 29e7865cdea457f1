#include "game/assets/layout.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "game/assets/draw.h"
#include "game/assets/noise.h"
#include "game/assets/pixel_font.h"
#include "game/assets/status_icons.h"

namespace kelvorn::assets {

namespace {

float Fx(int v) {
    return static_cast<float>(v);
}

const Rgb kPanel = RgbOf(84, 84, 104);
const Rgb kBlack = RgbOf(0, 0, 0);

// A raised or sunken edge around the rectangle (x, y, w, h), `width` pixels thick.
void Bevel(Canvas& c, int x, int y, int w, int h, int width, Rgb light, Rgb dark) {
    for (int i = 0; i < width; ++i) {
        FillRect(c, x + i, y + i, w - 2 * i, 1, light);
        FillRect(c, x + i, y + i, 1, h - 2 * i, light);
        FillRect(c, x + i, y + h - 1 - i, w - 2 * i, 1, dark);
        FillRect(c, x + w - 1 - i, y + i, 1, h - 2 * i, dark);
    }
}

void Rivet(Canvas& c, float x, float y) {
    FillEllipse(c, x + 1.0f, y + 1.0f, 2.2f, 2.2f, kPanel * 0.45f);  // shadow
    DrawBall(c, x, y, 2.0f, 2.0f, RgbOf(152, 152, 172));
}

// Brushed steel plates with seams and rivets.
void MetalBackground(Canvas& c) {
    for (int y = 0; y < kLayoutHeight; ++y) {
        for (int x = 0; x < kLayoutWidth; ++x) {
            const float brushed = ValueNoise(Fx(x), Fx(y) * 6.0f, 24.0f, 0, 61 + y % 7) * 0.14f;
            const float grain = Random01(x, y, 62) * 0.06f;
            Plot(c, x, y, kPanel * (0.88f + brushed + grain));
        }
    }
    // Two plates: around the view, and under the status panel.
    Bevel(c, 0, 18, 378, 222, 1, kPanel * 1.35f, kPanel * 0.45f);
    Bevel(c, 378, 18, 262, 222, 1, kPanel * 1.35f, kPanel * 0.45f);
    for (int x = 12; x < 378; x += 40) {
        Rivet(c, Fx(x), 23.0f);
        Rivet(c, Fx(x), 233.0f);
    }
    for (int x = 392; x < 640; x += 40) {
        Rivet(c, Fx(x), 23.0f);
        Rivet(c, Fx(x), 233.0f);
    }
    for (int y = 63; y < 220; y += 40) {
        Rivet(c, 12.0f, Fx(y));
        Rivet(c, 627.0f, Fx(y));
    }
}

// A plain white bar along the top, where the game writes its one line of text.
void MessageBar(Canvas& c) {
    FillRect(c, 0, 0, kLayoutWidth, 16, RgbOf(255, 255, 255));
    FillRect(c, 0, 16, kLayoutWidth, 1, RgbOf(145, 145, 170));
    FillRect(c, 0, 17, kLayoutWidth, 1, RgbOf(36, 36, 85));
}

// Vent slots punched in the plate.
void Vent(Canvas& c, int x, int y, int w, int slots) {
    for (int i = 0; i < slots; ++i) {
        const int sy = y + i * 4;
        FillRect(c, x, sy, w, 2, RgbOf(16, 16, 24));
        FillRect(c, x, sy + 2, w, 1, kPanel * 1.3f);
    }
}

// The steel frame around the view: raised outside, sunken towards the picture. Nothing of
// it is drawn inside the view rectangle.
void ViewFrame(Canvas& c) {
    const int x = kViewX - 8;
    const int y = kViewY - 8;
    const int w = kViewWidth + 16;
    const int h = kViewHeight + 16;
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col) {
            const float sheen = 1.15f - 0.25f * Fx(row - y) / Fx(h);
            Plot(c, col, row, RgbOf(132, 132, 150) * (sheen + Random01(col, row, 63) * 0.05f));
        }
    }
    Bevel(c, x, y, w, h, 2, RgbOf(204, 204, 216), RgbOf(42, 42, 56));
    Bevel(c, kViewX - 2, kViewY - 2, kViewWidth + 4, kViewHeight + 4, 2, RgbOf(20, 20, 28),
          RgbOf(174, 174, 190));
    for (const auto& [sx, sy] : {std::pair{x + 4, y + 4}, std::pair{x + w - 5, y + 4},
                                 std::pair{x + 4, y + h - 5}, std::pair{x + w - 5, y + h - 5}}) {
        DrawBall(c, Fx(sx), Fx(sy), 2.2f, 2.2f, RgbOf(180, 180, 192));
        Plot(c, sx - 1, sy, RgbOf(60, 60, 72));
        Plot(c, sx, sy, RgbOf(60, 60, 72));
    }
}

// The ceiling and floor that show behind the walls: a dark ceiling fading into the
// distance and a floor that brightens towards the viewer.
Canvas ViewBackdrop() {
    Canvas c = MakeCanvas(kViewWidth, kViewHeight);
    for (int y = 0; y < kViewHeight; ++y) {
        Rgb colour;
        if (y < 76) {
            const float t = Fx(y) / 75.0f;  // 0 at the top, 1 at the horizon
            colour = Mix(RgbOf(84, 84, 96), RgbOf(42, 42, 52), t);
        } else {
            const float t = Fx(y - 76) / 75.0f;  // 0 at the horizon, 1 at the bottom
            colour = Mix(RgbOf(44, 40, 36), RgbOf(124, 108, 86), std::pow(t, 0.8f));
        }
        for (int x = 0; x < kViewWidth; ++x)
            Plot(c, x, y, colour);
    }
    return c;
}

// The logo's own bold letters, 7 by 9 cells with strokes two cells thick.
struct LogoGlyph {
    const char* rows[9];
};
constexpr LogoGlyph kLogoLetters[7] = {
    {{"##...##", "##..##.", "##.##..", "####...", "###....", "####...", "##.##..", "##..##.",
      "##...##"}},
    {{"#######", "#######", "##.....", "##.....", "######.", "##.....", "##.....", "#######",
      "#######"}},
    {{"##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "#######",
      "#######"}},
    {{"##...##", "##...##", "##...##", "##...##", ".##.##.", ".##.##.", "..###..", "..###..",
      "...#..."}},
    {{".#####.", "#######", "##...##", "##...##", "##...##", "##...##", "##...##", "#######",
      ".#####."}},
    {{"######.", "#######", "##...##", "##...##", "######.", "#####..", "##.##..", "##..##.",
      "##...##"}},
    {{"##...##", "###..##", "####.##", "##.####", "##..###", "##...##", "##...##", "##...##",
      "##...##"}},
};
constexpr int kLogoCell = 3;
constexpr int kLogoGap = 4;
constexpr int kLogoLetterWidth = 7 * kLogoCell;
constexpr int kLogoHeight = 9 * kLogoCell;
constexpr int kLogoSlant = 6;  // rows per pixel of italic slant
constexpr int kLogoWidth = 7 * kLogoLetterWidth + 6 * kLogoGap + kLogoHeight / kLogoSlant;

// The name as a coverage mask, slanted forward.
Canvas LogoMask() {
    Canvas mask = MakeCanvas(kLogoWidth, kLogoHeight);
    for (int letter = 0; letter < 7; ++letter) {
        const int left = letter * (kLogoLetterWidth + kLogoGap);
        for (int y = 0; y < kLogoHeight; ++y) {
            const int slant = (kLogoHeight - 1 - y) / kLogoSlant;
            for (int x = 0; x < kLogoLetterWidth; ++x) {
                if (kLogoLetters[letter].rows[y / kLogoCell][x / kLogoCell] == '#') {
                    Plot(mask, left + x + slant, y, RgbOf(255, 255, 255));
                }
            }
        }
    }
    return mask;
}

// Shades the logo like hot metal: yellow at the top, red at the bottom, with lit top
// edges, a black outline and a drop shadow.
void Logo(Canvas& c, int x, int y) {
    const Canvas mask = LogoMask();
    const int w = mask.width;
    const int h = mask.height;
    // Drop shadow and outline first, then the letters over them.
    for (int my = -1; my <= h + 3; ++my) {
        for (int mx = -1; mx <= w + 3; ++mx) {
            if (IsOpaque(mask, mx - 3, my - 3)) Plot(c, x + mx, y + my, RgbOf(40, 0, 0));
        }
    }
    for (int my = -1; my <= h; ++my) {
        for (int mx = -1; mx <= w; ++mx) {
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx)
                    near = near || IsOpaque(mask, mx + dx, my + dy);
            }
            if (near) Plot(c, x + mx, y + my, kBlack);
        }
    }
    for (int my = 0; my < h; ++my) {
        const float t = Fx(my) / Fx(h - 1);
        const Rgb fire = t < 0.5f ? Mix(RgbOf(255, 250, 120), RgbOf(255, 150, 20), t * 2.0f)
                                  : Mix(RgbOf(255, 150, 20), RgbOf(200, 30, 0), (t - 0.5f) * 2.0f);
        for (int mx = 0; mx < w; ++mx) {
            if (!IsOpaque(mask, mx, my)) continue;
            Rgb colour = fire;
            if (!IsOpaque(mask, mx, my - 1))
                colour = RgbOf(255, 255, 220);
            else if (!IsOpaque(mask, mx - 1, my))
                colour = fire * 1.15f;
            else if (!IsOpaque(mask, mx, my + 1) || !IsOpaque(mask, mx + 1, my))
                colour = fire * 0.6f;
            // A band of reflected light across the middle of the letters.
            if (my == h / 2 - 1) colour = colour * 1.2f;
            Plot(c, x + mx, y + my, colour);
        }
    }
}

// The title picture: the name over a burning horizon, eyes watching from the dark.
void TitlePicture(Canvas& c) {
    const int x0 = kTitleX;
    const int y0 = kTitleY;
    const int w = kTitleWidth;
    const int h = kTitleHeight;
    Bevel(c, x0 - 2, y0 - 2, w + 4, h + 4, 2, RgbOf(42, 42, 56), RgbOf(204, 204, 216));
    for (int y = 0; y < h; ++y) {
        const float t = Fx(y) / Fx(h - 1);
        const Rgb sky = t < 0.6f ? Mix(RgbOf(8, 6, 24), RgbOf(60, 10, 16), t / 0.6f)
                                 : Mix(RgbOf(60, 10, 16), RgbOf(150, 40, 10), (t - 0.6f) / 0.4f);
        for (int x = 0; x < w; ++x)
            Plot(c, x0 + x, y0 + y, sky);
    }
    // A few stars in the dark upper sky.
    for (int k = 0; k < 24; ++k) {
        const int sx = x0 + 2 + static_cast<int>(Random01(k, 0, 71) * Fx(w - 4));
        const int sy = y0 + 2 + static_cast<int>(Random01(k, 1, 71) * 12.0f);
        Plot(c, sx, sy, Random01(k, 2, 71) < 0.3f ? RgbOf(255, 255, 255) : RgbOf(145, 145, 170));
    }
    // Flames licking up from the bottom edge.
    for (int x = 0; x < w; ++x) {
        const float height = 10.0f + 22.0f * FractalNoise(Fx(x), 0.0f, 12.0f, 0, 72);
        for (int y = 0; y < static_cast<int>(height); ++y) {
            const float t = Fx(y) / height;  // 0 at the bottom, 1 at the tip
            const float flicker = FractalNoise(Fx(x), Fx(y) * 1.6f, 6.0f, 0, 73);
            if (t > 0.35f && flicker < t * 0.9f) continue;
            const Rgb flame = t < 0.3f
                                  ? Mix(RgbOf(255, 240, 120), RgbOf(255, 170, 30), t / 0.3f)
                                  : Mix(RgbOf(255, 170, 30), RgbOf(190, 30, 0), (t - 0.3f) / 0.7f);
            Plot(c, x0 + x, y0 + h - 1 - y, flame);
        }
    }
    // Eyes in the dark.
    for (const auto& [ex, ey, colour] : {std::tuple{x0 + 10, y0 + 62, RgbOf(255, 218, 0)},
                                         std::tuple{x0 + 184, y0 + 50, RgbOf(255, 72, 0)},
                                         std::tuple{x0 + 176, y0 + 66, RgbOf(255, 218, 0)}}) {
        FillRect(c, ex, ey, 2, 1, colour);
        FillRect(c, ex + 5, ey, 2, 1, colour);
    }
    Logo(c, x0 + (w - kLogoWidth) / 2 - 1, y0 + 16);
    constexpr const char* kTagline = "ENTER THE MAZE";
    const int tx = x0 + (w - TextWidth(kTagline, 1)) / 2;
    DrawText(c, tx + 1, y0 + 55, kTagline, 1, kBlack);
    DrawText(c, tx, y0 + 54, kTagline, 1, RgbOf(218, 218, 170));
    // Ornament lines either side of the tagline.
    FillRect(c, x0 + 30, y0 + 57, tx - x0 - 36, 1, RgbOf(145, 72, 0));
    FillRect(c, tx + TextWidth(kTagline, 1) + 6, y0 + 57, tx - x0 - 36, 1, RgbOf(145, 72, 0));
}

// The recess that holds the title and the status rows.
void StatusPanel(Canvas& c) {
    const int x = 386;
    const int y = 29;
    const int w = 222;
    const int h = 180;
    FillRect(c, x, y, w, h, RgbOf(72, 72, 85));
    Bevel(c, x, y, w, h, 2, RgbOf(24, 24, 34), RgbOf(152, 152, 172));
    // A dark rule around each row of slots, and the row's name beside it.
    struct Label {
        const char* text;
        Rgb colour;
    };
    const Label labels[3] = {{"ENERGY", RgbOf(109, 255, 85)},
                             {"AMMO", RgbOf(255, 218, 85)},
                             {"KEYS", RgbOf(255, 182, 0)}};
    for (int i = 0; i < 3; ++i) {
        const StatusRow& row = kStatusRows[i];
        const int left = row.firstX - 1;
        const int right = row.firstX + row.step * row.slots;
        FillRect(c, left, row.y - 1, right - left + 1, row.height + 2, kBlack);
        const int ly = row.y + (row.height - kGlyphHeight) / 2;
        DrawText(c, 539, ly + 1, labels[i].text, 1, kBlack);
        DrawText(c, 538, ly, labels[i].text, 1, labels[i].colour);
    }
}

}  // namespace

IndexedImage DrawScreenLayout() {
    Canvas c = MakeCanvas(kLayoutWidth, kLayoutHeight);
    MetalBackground(c);
    MessageBar(c);
    ViewFrame(c);
    Vent(c, 48, 210, 96, 5);
    Vent(c, 256, 210, 96, 5);
    StatusPanel(c);
    TitlePicture(c);
    IndexedImage layout =
        Quantize(c, {.dither = 0.5f, .darkIndex = 0, .patternX = 0, .patternY = 0});
    // The view's backdrop gets a full dither: its gradients are wide and smooth.
    Blit(layout,
         Quantize(ViewBackdrop(),
                  {.dither = 1.0f, .darkIndex = 0, .patternX = kViewX, .patternY = kViewY}),
         kViewX, kViewY);
    for (const StatusRow& row : kStatusRows) {
        const IndexedImage dimmed = DrawStatusIcon(row.icon, false);
        for (int i = 0; i < row.slots; ++i)
            Blit(layout, dimmed, row.firstX + i * row.step, row.y);
    }
    return layout;
}

}  // namespace kelvorn::assets
