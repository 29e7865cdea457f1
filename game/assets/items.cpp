#include "game/assets/items.h"

#include <cmath>

#include "game/assets/draw.h"

namespace kelvorn::assets {

namespace {

float Fx(int v) {
    return static_cast<float>(v);
}

constexpr Rgb kShadow = RgbOf(24, 22, 20);

// A flat shadow on the floor under an object.
void FloorShadow(Canvas& canvas, float cx, float rx) {
    FillEllipse(canvas, cx, 62.0f, rx, 2.0f, kShadow);
}

// An upright cylinder from row y0 to row y1 (exclusive) centred on cx, lit across.
void Cylinder(Canvas& canvas, float cx, float radius, int y0, int y1, Rgb base) {
    for (int y = y0; y < y1; ++y) {
        for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius); ++x) {
            const float nx = (Fx(x) + 0.5f - cx) / radius;
            if (std::fabs(nx) > 1.0f) continue;
            Plot(canvas, x, y, Lit(base, nx, -0.1f, std::sqrt(1.0f - nx * nx)));
        }
    }
}

// A glowing energy cell: green glass with a lightning bolt between two steel caps.
IndexedImage EnergyPack() {
    Canvas c = MakeCanvas(kSpriteSize, kSpriteSize);
    FloorShadow(c, 32.0f, 13.0f);
    const Rgb steel = RgbOf(150, 156, 170);
    Cylinder(c, 32.0f, 8.5f, 56, 62, steel);
    Cylinder(c, 32.0f, 7.5f, 41, 56, RgbOf(70, 235, 110));
    Cylinder(c, 32.0f, 8.5f, 36, 41, steel);
    Cylinder(c, 32.0f, 3.0f, 33, 36, RgbOf(200, 170, 60));
    // Ridges on the caps.
    for (int x = 23; x <= 41; ++x) {
        Plot(c, x, 38, ColourAt(c, x, 38) * 0.6f);
        Plot(c, x, 59, ColourAt(c, x, 59) * 0.6f);
    }
    // Bright core and the bolt.
    for (int y = 42; y < 55; ++y)
        Plot(c, 29, y, RgbOf(200, 255, 210));
    FillPolygon(c, {{33, 42}, {29, 49}, {32, 49}, {30, 55}, {36, 47}, {33, 47}, {35, 42}},
                RgbOf(255, 250, 140));
    return FinishSprite(c, 0.4f);
}

// A golden key hovering over the floor, ring up, with a sparkle.
IndexedImage Key() {
    Canvas c = MakeCanvas(kSpriteSize, kSpriteSize);
    FloorShadow(c, 32.0f, 8.0f);
    const Rgb gold = RgbOf(240, 190, 50);
    // The ring: a torus seen face on.
    const float cx = 32.0f;
    const float cy = 39.0f;
    const float tube = 5.0f;
    const float thickness = 2.2f;
    for (int y = 30; y <= 48; ++y) {
        for (int x = 22; x <= 42; ++x) {
            const float dx = Fx(x) + 0.5f - cx;
            const float dy = Fx(y) + 0.5f - cy;
            const float d = std::hypot(dx, dy);
            const float o = (d - tube) / thickness;
            if (std::fabs(o) > 1.0f || d < 1e-3f) continue;
            Plot(c, x, y, Lit(gold, dx / d * o, dy / d * o, std::sqrt(1.0f - o * o)));
        }
    }
    DrawLimb(c, {32.0f, 46.0f}, {32.0f, 58.5f}, 2.0f, 2.0f, gold);
    FillRect(c, 29, 46, 7, 2, gold * 0.9f);
    // The bit: two teeth to the right.
    FillRect(c, 34, 53, 5, 2, gold * 0.95f);
    FillRect(c, 34, 57, 4, 2, gold * 0.85f);
    FillRect(c, 37, 55, 2, 2, gold * 0.7f);
    // Sparkles.
    const Rgb white = RgbOf(255, 255, 230);
    for (const auto& [sx, sy] : {std::pair{22, 34}, std::pair{42, 50}}) {
        Plot(c, sx, sy, white);
        Plot(c, sx - 1, sy, RgbOf(250, 230, 120));
        Plot(c, sx + 1, sy, RgbOf(250, 230, 120));
        Plot(c, sx, sy - 1, RgbOf(250, 230, 120));
        Plot(c, sx, sy + 1, RgbOf(250, 230, 120));
    }
    return FinishSprite(c, 0.3f);
}

// An open olive-drab crate full of brass cartridges.
IndexedImage AmmoBox() {
    Canvas c = MakeCanvas(kSpriteSize, kSpriteSize);
    const Rgb olive = RgbOf(100, 116, 52);
    // Inside of the box, seen over the front rim.
    FillPolygon(c, {{19, 43}, {45, 43}, {47, 48}, {17, 48}}, olive * 0.35f);
    FillPolygon(c, {{19, 42}, {45, 42}, {46, 44}, {18, 44}}, olive * 1.25f);  // back rim
    // Cartridges standing in the box, tips above its rim.
    for (int i = 0; i < 5; ++i) {
        const float x = 21.5f + 5.0f * Fx(i);
        const float top = 33.0f + (i % 2 == 0 ? 0.0f : 1.5f);
        DrawLimb(c, {x, top + 3.0f}, {x, 46.5f}, 1.9f, 1.9f, RgbOf(220, 170, 60));
        DrawLimb(c, {x, top}, {x, top + 3.0f}, 0.6f, 1.9f, RgbOf(200, 100, 50));
    }
    // Front face.
    for (int y = 47; y < 63; ++y) {
        for (int x = 16; x < 49; ++x) {
            float light = 0.9f - 0.015f * Fx(y - 47);
            if (y == 47) light = 1.35f;
            if (x == 16 || y == 62) light *= 0.55f;
            if (x == 17) light *= 1.15f;
            if (x == 48) light *= 0.6f;
            if ((x == 24 || x == 40) && y > 47) light *= 0.7f;  // board seams
            Plot(c, x, y, olive * light);
        }
    }
    // Yellow stencil band with a few dark marks, and a steel latch.
    FillRect(c, 17, 52, 31, 4, RgbOf(220, 190, 60));
    for (int x : {20, 21, 23, 27, 28, 30, 35, 37, 38, 42, 44})
        FillRect(c, x, 53, 1, 2, RgbOf(50, 44, 30));
    FillRect(c, 30, 47, 5, 4, RgbOf(160, 166, 176));
    FillRect(c, 31, 49, 3, 1, RgbOf(70, 72, 80));
    return FinishSprite(c, 0.35f);
}

}  // namespace

IndexedImage DrawItem(int type) {
    switch (type) {
        case 6:
            return EnergyPack();
        case 7:
            return Key();
        case 8:
            return AmmoBox();
        default:
            return DrawWeapon();
    }
}

IndexedImage DrawWeapon() {
    Canvas c = MakeCanvas(kSpriteSize, kSpriteSize);
    const Rgb skin = RgbOf(226, 164, 124);
    const Rgb sleeve = RgbOf(70, 92, 56);
    const Rgb gunmetal = RgbOf(92, 98, 112);
    // Sleeve rising from the bottom edge, with folds and a cuff.
    FillPolygon(c, {{11, 64}, {16, 52}, {48, 52}, {54, 64}}, [&](int x, int y) {
        const float nx = (Fx(x) - 32.0f) / 20.0f;
        float light = 0.95f - 0.45f * nx - 0.01f * Fx(y - 52);
        if ((x == 22 || x == 41) && y > 55) light *= 0.7f;
        return sleeve * light;
    });
    FillRect(c, 16, 50, 32, 4, sleeve * 1.15f);
    FillRect(c, 16, 53, 32, 1, sleeve * 0.7f);
    // The back of the hand round the grip, the fingers' knuckles showing on the right.
    DrawBall(c, 32.0f, 43.0f, 14.0f, 9.5f, skin);
    DrawBall(c, 45.0f, 35.5f, 3.6f, 3.4f, skin);
    DrawBall(c, 46.5f, 41.0f, 3.6f, 3.4f, skin);
    DrawBall(c, 45.5f, 46.5f, 3.4f, 3.2f, skin);
    // The gun: the slide runs away from the eye, so it narrows towards the muzzle.
    FillPolygon(c, {{25, 7}, {39, 7}, {44, 38}, {20, 38}}, [&](int x, int y) {
        const float half = 7.0f + 5.0f * (Fx(y) - 7.0f) / 31.0f;
        const float nx = (Fx(x) + 0.5f - 32.0f) / half;
        // A flat top with bevelled sides.
        float light = std::fabs(nx) < 0.55f ? 1.05f : (nx < 0.0f ? 0.8f : 0.48f);
        if (std::fabs(nx) >= 0.55f && y % 4 == 0) light *= 0.72f;  // cooling slots
        return gunmetal * light;
    });
    // Ventilated rib along the top.
    for (int y = 11; y < 31; ++y) {
        const bool slot = y % 4 >= 2;
        Plot(c, 31, y, gunmetal * (slot ? 0.55f : 1.55f));
        Plot(c, 32, y, gunmetal * (slot ? 0.5f : 1.35f));
        Plot(c, 33, y, gunmetal * (slot ? 0.5f : 1.1f));
    }
    // The muzzle: the end of the barrel with its dark bore.
    FillEllipse(c, 32.0f, 7.5f, 7.5f, 3.0f, gunmetal * 1.25f);
    FillEllipse(c, 32.0f, 7.5f, 3.6f, 1.7f, RgbOf(20, 20, 24));
    FillRect(c, 31, 2, 3, 3, gunmetal * 1.3f);  // front sight
    // The back of the slide faces the eye: serrated, with the sight posts above it.
    FillRect(c, 20, 35, 25, 6, gunmetal * 0.7f);
    for (int x = 21; x < 44; x += 2)
        FillRect(c, x, 36, 1, 4, gunmetal * 0.45f);
    FillRect(c, 21, 31, 5, 4, gunmetal * 0.95f);
    FillRect(c, 38, 31, 5, 4, gunmetal * 0.6f);
    FillRect(c, 29, 41, 7, 3, gunmetal * 0.45f);  // hammer
    // The thumb lies along the left of the frame.
    DrawLimb(c, {21.0f, 46.0f}, {20.5f, 30.0f}, 4.6f, 3.4f, skin);
    return FinishSprite(c, 0.35f);
}

}  // namespace kelvorn::assets
