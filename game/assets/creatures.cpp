#include "game/assets/creatures.h"

#include <cmath>

#include "game/assets/monster_parts.h"

namespace kelvorn::assets {

namespace {

const Rgb kSlime = RgbOf(150, 70, 196);
const Rgb kGoo = RgbOf(150, 220, 60);
const Rgb kEyeWhite = RgbOf(240, 236, 220);

// A big eye: white, a red iris looking at the viewer, a pupil and a glint.
void BigEye(Canvas& c, float cx, float cy, float r, float lid) {
    DrawBall(c, cx, cy, r, r, kEyeWhite);
    DrawBall(c, cx + 0.3f, cy + 0.3f, r * 0.55f, r * 0.55f, RgbOf(220, 40, 30));
    FillEllipse(c, cx + 0.3f, cy + 0.3f, r * 0.25f, r * 0.25f, RgbOf(20, 10, 10));
    Plot(c, static_cast<int>(cx - r * 0.35f), static_cast<int>(cy - r * 0.4f),
         RgbOf(255, 255, 255));
    // An eyelid closing from the top when hurt.
    if (lid > 0.0f) {
        for (int y = static_cast<int>(cy - r); y < static_cast<int>(cy - r + 2.0f * r * lid); ++y) {
            for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
                const float dx = (static_cast<float>(x) + 0.5f - cx) / r;
                const float dy = (static_cast<float>(y) + 0.5f - cy) / r;
                if (dx * dx + dy * dy <= 1.0f) Plot(c, x, y, Lit(kSlime * 0.8f, dx, dy, 0.7f));
            }
        }
    }
}

// The body of the slime: a lit dome cut flat by the floor, with bubbles inside.
void SlimeBody(Canvas& c, float cx, float cy, float rx, float ry, int seed) {
    DrawBall(c, cx, cy, rx, ry, kSlime);
    for (int k = 0; k < 5; ++k) {
        const float bx = cx + (static_cast<float>((seed * 7 + k * 13) % 17) - 8.0f) * rx / 10.0f;
        const float by = cy + (static_cast<float>((seed * 5 + k * 11) % 9) - 2.0f) * ry / 8.0f;
        if (by > 62.0f) continue;
        FillEllipse(c, bx, by, 1.2f, 1.2f, kSlime * 1.35f);
        Plot(c, static_cast<int>(bx), static_cast<int>(by), RgbOf(230, 190, 250));
    }
}

void SlimeMouth(Canvas& c, float cx, float y, float half, bool open) {
    FillEllipse(c, cx, y, half, open ? 3.2f : 1.8f, RgbOf(60, 10, 40));
    for (float x = cx - half + 1.5f; x < cx + half - 1.0f; x += 2.5f) {
        Plot(c, static_cast<int>(x), static_cast<int>(y - (open ? 2.0f : 1.0f)), kEyeWhite);
    }
}

// A drip of slime hanging from the body's rim.
void Drip(Canvas& c, float x, float y, float length) {
    DrawLimb(c, {x, y}, {x, y + length}, 1.3f, 1.0f, kSlime * 0.9f);
}

}  // namespace

IndexedImage DrawSlimeFrame(int frame) {
    Canvas c = MakeCanvas(64, 64);
    switch (frame) {
        case kStrideA:  // squashed wide, oozing forward
            SlimeBody(c, 32.0f, 53.0f, 23.0f, 15.0f, 1);
            Drip(c, 13.0f, 56.0f, 5.0f);
            Drip(c, 49.0f, 55.0f, 6.0f);
            BigEye(c, 32.0f, 46.0f, 6.0f, 0.0f);
            SlimeMouth(c, 32.0f, 56.0f, 7.0f, false);
            break;
        case kStrideB:  // drawn up tall and narrow
            SlimeBody(c, 32.0f, 51.0f, 19.0f, 18.0f, 2);
            Drip(c, 16.0f, 55.0f, 6.0f);
            Drip(c, 47.0f, 57.0f, 4.0f);
            BigEye(c, 32.0f, 42.0f, 6.0f, 0.0f);
            SlimeMouth(c, 32.0f, 54.0f, 6.0f, false);
            break;
        case kHurtA:  // flattened by the hit, goo flying, the eye wide
            SlimeBody(c, 31.0f, 55.0f, 24.0f, 12.0f, 3);
            BigEye(c, 31.0f, 50.0f, 6.5f, 0.0f);
            SlimeMouth(c, 31.0f, 58.0f, 8.0f, true);
            Splatter(c, {30.0f, 44.0f}, kGoo, 41, 10, 12.0f);
            HitFlash(c, {38.0f, 46.0f}, 4.0f);
            break;
        case kHurtB:  // lopsided, wounded, the eye half shut
            SlimeBody(c, 34.0f, 53.0f, 20.0f, 14.0f, 4);
            DrawBall(c, 22.0f, 57.0f, 8.0f, 7.0f, kSlime * 0.9f);
            BigEye(c, 35.0f, 46.0f, 6.0f, 0.45f);
            SlimeMouth(c, 34.0f, 56.0f, 6.0f, true);
            FillEllipse(c, 25.0f, 52.0f, 3.0f, 2.5f, kGoo * 0.8f);
            Drip(c, 25.0f, 54.0f, 7.0f);
            Splatter(c, {26.0f, 50.0f}, kGoo, 43, 5, 6.0f);
            break;
        default:  // a spreading puddle with the eye lying in it
            Pool(c, 32.0f, 27.0f, kSlime * 0.6f);
            DrawBall(c, 30.0f, 61.0f, 24.0f, 4.5f, kSlime * 0.9f);
            DrawBall(c, 20.0f, 59.5f, 6.0f, 3.0f, kSlime);
            BigEye(c, 39.0f, 57.5f, 4.0f, 0.0f);
            Splatter(c, {30.0f, 60.0f}, kGoo, 47, 6, 10.0f);
            break;
    }
    return FinishSprite(c, 0.3f);
}

namespace {

const Rgb kChitin = RgbOf(96, 66, 40);
const Rgb kWasp = RgbOf(236, 196, 40);

// One leg: from the body out to a high knee, then down to the foot.
void SpiderLeg(Canvas& c, Point root, Point knee, Point foot) {
    DrawLimb(c, root, knee, 1.8f, 1.4f, kChitin);
    DrawLimb(c, knee, foot, 1.4f, 0.8f, kChitin);
    DrawBall(c, knee.x, knee.y, 1.3f, 1.3f, kWasp * 0.8f);  // banded joints
}

// The abdomen: a yellow ball with black bands, behind the head.
void Abdomen(Canvas& c, float cx, float cy, float rx, float ry) {
    DrawBall(c, cx, cy, rx, ry, kWasp);
    for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry); ++y) {
        for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx); ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
            const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
            if (dx * dx + dy * dy > 1.0f) continue;
            // Bands curve round the ball.
            const float band = dy + 0.25f * dx * dx;
            if (std::fmod(band + 2.0f, 0.5f) < 0.2f) Plot(c, x, y, ColourAt(c, x, y) * 0.25f);
        }
    }
}

void SpiderHead(Canvas& c, float cx, float cy, bool hurt, bool dead) {
    DrawBall(c, cx, cy, 9.0f, 7.0f, kChitin * 1.1f);
    // Six red eyes in two rows.
    const Rgb eye = dead ? RgbOf(60, 20, 20) : RgbOf(255, 40, 30);
    for (int k = -1; k <= 1; ++k) {
        FillRect(c, static_cast<int>(cx) + 3 * k - 1, static_cast<int>(cy) - 3, 2, 2, eye);
        if (k != 0) Plot(c, static_cast<int>(cx) + 5 * k, static_cast<int>(cy) - 1, eye * 0.85f);
    }
    if (!dead) {
        Plot(c, static_cast<int>(cx) - 4, static_cast<int>(cy) - 3, RgbOf(255, 220, 200));
    }
    // Fangs, spread wide when hurt.
    const float spread = hurt ? 3.5f : 2.0f;
    for (float s : {-1.0f, 1.0f}) {
        DrawLimb(c, {cx + s * 2.5f, cy + 3.0f}, {cx + s * spread, cy + 8.5f}, 1.6f, 0.5f,
                 kChitin * 0.8f);
        Plot(c, static_cast<int>(cx + s * spread), static_cast<int>(cy + 8.5f),
             RgbOf(236, 226, 190));
    }
}

}  // namespace

IndexedImage DrawSpiderFrame(int frame) {
    Canvas c = MakeCanvas(64, 64);
    const float cx = 32.0f;
    if (frame == kFinished) {
        // On its back, legs curled up in the air, in a pool of goo.
        Pool(c, cx, 24.0f, kGoo * 0.6f);
        for (int k = 0; k < 4; ++k) {
            for (float s : {-1.0f, 1.0f}) {
                const float rx = cx + s * (4.0f + 2.0f * static_cast<float>(k));
                const Point knee = {cx + s * (10.0f + 4.0f * static_cast<float>(k)),
                                    50.0f - 2.0f * static_cast<float>(k % 2)};
                const Point tip = {knee.x - s * 3.0f, knee.y - 5.0f + static_cast<float>(k)};
                SpiderLeg(c, {rx, 57.0f}, knee, tip);
            }
        }
        Abdomen(c, cx - 5.0f, 58.0f, 12.0f, 5.5f);
        DrawBall(c, cx + 10.0f, 58.5f, 7.0f, 4.5f, kChitin * 1.3f);
        Splatter(c, {cx, 60.0f}, kGoo, 53, 6, 12.0f);
        return FinishSprite(c, 0.3f);
    }
    const bool hurt = frame == kHurtA || frame == kHurtB;
    const float bodyY = frame == kHurtB ? 50.0f : 47.0f;
    // Each leg pair fans out at its own angle: front legs bent forward under the head, back
    // legs reaching far out to the sides.
    struct LegShape {
        float rootX, rootY, kneeX, kneeY, footX, footY;
    };
    static constexpr LegShape kLegs[4] = {
        {5.0f, 2.0f, 12.0f, -5.0f, 9.0f, 62.0f},
        {6.0f, 0.0f, 18.0f, -13.0f, 19.0f, 62.0f},
        {6.0f, -1.0f, 24.0f, -15.0f, 27.0f, 61.0f},
        {5.0f, -2.0f, 28.0f, -8.0f, 30.0f, 56.0f},
    };
    auto leg = [&](int k, int side) {
        const float s = side == 0 ? -1.0f : 1.0f;
        const LegShape& shape = kLegs[k];
        const Point root = {cx + s * shape.rootX, bodyY + shape.rootY};
        Point knee = {cx + s * shape.kneeX, bodyY + shape.kneeY};
        Point foot = {cx + s * shape.footX, shape.footY};
        const bool lifted = ((k + side) % 2 == 0) == (frame == kStrideA);
        if (frame == kStrideA || frame == kStrideB) {
            if (lifted) {
                knee.y -= 3.0f;
                foot.y -= 5.0f;
                foot.x -= s * 2.0f;
            }
        } else if (frame == kHurtA) {
            if (k % 2 == 0) {  // two pairs thrown up, the others brace on the floor
                knee.y -= 5.0f;
                foot.y -= 12.0f + 2.0f * static_cast<float>(k);
            }
        } else if (k == 1 && side == 1) {
            foot = {knee.x + 3.0f, knee.y + 7.0f};  // a broken leg dangling
        }
        foot.x = std::fmax(2.5f, std::fmin(61.0f, foot.x));
        knee.x = std::fmax(2.5f, std::fmin(61.0f, knee.x));
        SpiderLeg(c, root, knee, foot);
    };
    for (int k = 3; k >= 2; --k) {
        leg(k, 0);
        leg(k, 1);
    }
    Abdomen(c, cx + (frame == kHurtB ? 3.0f : 0.0f), bodyY - 8.0f, 12.0f, 9.5f);
    for (int k = 1; k >= 0; --k) {
        leg(k, 0);
        leg(k, 1);
    }
    SpiderHead(c, cx + (frame == kHurtB ? -2.0f : 0.0f), bodyY + 2.0f, hurt, false);
    if (frame == kHurtA) {
        Splatter(c, {cx, bodyY - 4.0f}, kGoo, 57, 10, 12.0f);
        HitFlash(c, {cx + 4.0f, bodyY - 6.0f}, 4.0f);
    } else if (frame == kHurtB) {
        FillEllipse(c, cx + 6.0f, bodyY - 8.0f, 3.5f, 2.5f, kGoo * 0.8f);
        Splatter(c, {cx + 6.0f, bodyY - 6.0f}, kGoo, 59, 6, 6.0f);
    }
    return FinishSprite(c, 0.3f);
}

}  // namespace kelvorn::assets
