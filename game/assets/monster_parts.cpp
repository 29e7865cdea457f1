/*
 * Draws a two-legged figure from its proportions, its colours and a frame number. PoseFor first
 * turns proportions and frame into joint positions, and DrawBiped then paints the parts over one
 * another, so the order of its calls decides what hides what. DrawBipedCorpse doesn't use PoseFor:
 * it lays the parts along the floor itself and makes up a small rig just for the head callback.
 * Coordinates are canvas pixels with y growing downwards, so subtracting from y moves a part up.
 */
#include "game/assets/monster_parts.h"

#include <algorithm>
#include <cmath>

#include "game/assets/noise.h"

namespace kelvorn::assets {

namespace {

constexpr float kCentre = 32.0f;
// A planted boot, 2.2 high either side of this, reaches down to 63.7, inside row 63.
constexpr float kFootY = 61.5f;

// Mirror factor of limb i: -1 for the left of the picture, +1 for the right.
float Side(int i) {
    return i == 0 ? -1.0f : 1.0f;
}

void Leg(Canvas& canvas, const Build& b, const Look& look, const Rig& rig, int i) {
    // Thigh and shin share the radius 0.9 at the knee, so the outline has no step there.
    DrawLimb(canvas, rig.hipJoint[i], rig.knee[i], b.legRadius, b.legRadius * 0.9f, look.legs);
    DrawLimb(canvas, rig.knee[i], rig.foot[i], b.legRadius * 0.9f, b.legRadius * 0.75f, look.legs);
    // The boot sits on the foot and reaches the floor when the foot is planted.
    DrawBall(canvas, rig.foot[i].x + Side(i) * 0.8f, rig.foot[i].y, b.legRadius * 1.15f, 2.2f,
             look.boots);
}

void Arm(Canvas& canvas, const Build& b, const Look& look, const Rig& rig, int i) {
    // A boxy figure has arms in the colour of its legs; its hands still use the skin colour.
    const Rgb upper = look.boxyTorso ? look.legs : look.skin;
    DrawLimb(canvas, rig.shoulder[i], rig.elbow[i], b.armRadius * 1.1f, b.armRadius, upper);
    DrawLimb(canvas, rig.elbow[i], rig.hand[i], b.armRadius, b.armRadius * 0.85f, upper);
    DrawBall(canvas, rig.hand[i].x, rig.hand[i].y, b.handRadius, b.handRadius, look.skin);
}

void Torso(Canvas& canvas, const Build& b, const Look& look, const Rig& rig) {
    const float top = rig.neck.y;
    const float bottom = rig.hip.y + 2.0f;
    if (!look.boxyTorso) {
        // The hip joints sit hipHalf from the centre, so adding legRadius carries the pelvis to
        // the outer edge of both legs.
        DrawBall(canvas, rig.hip.x, rig.hip.y, b.hipHalf + b.legRadius, b.legRadius * 1.3f,
                 look.legs);
        // Drawn over the pelvis, and one pixel taller at each end so that it overlaps the parts it
        // joins.
        DrawBall(canvas, (rig.neck.x + rig.hip.x) / 2.0f, (top + bottom) / 2.0f, b.torsoHalf,
                 (bottom - top) / 2.0f + 1.0f, look.torso);
        return;
    }
    // A machine's chest: a box with bevelled edges, narrower at the waist.
    const float cx = (rig.neck.x + rig.hip.x) / 2.0f;
    FillPolygon(canvas,
                {{cx - b.torsoHalf, top},
                 {cx + b.torsoHalf, top},
                 {cx + b.torsoHalf * 0.6f, bottom},
                 {cx - b.torsoHalf * 0.6f, bottom}},
                [&](int x, int y) {
                    const float fx = static_cast<float>(x) + 0.5f;
                    const float fy = static_cast<float>(y) + 0.5f;
                    // u is -1 and 1 at the edges of the top. As the box narrows to 0.6 at the
                    // waist, the side bevels beyond 0.75 run out about 62% of the way down.
                    const float u = (fx - cx) / b.torsoHalf;
                    float light = u < -0.75f ? 1.25f : (u > 0.75f ? 0.55f : 0.95f - 0.2f * u);
                    // The top and bottom edges replace the side shading, so these tests have to
                    // come after it.
                    if (fy - top < 1.5f) light = 1.4f;
                    if (bottom - fy < 1.5f) light = 0.5f;
                    return look.torso * light;
                });
}

}  // namespace

Rig PoseFor(const Build& b, int frame) {
    Rig rig;
    // Measured from the standing hip, so it keeps its value when kHurtB lowers the hip. That pose
    // places its knees by the distance that is left, kFootY - hipY.
    const float legLength = kFootY - b.hipY;
    float hipY = b.hipY;
    float neckY = b.neckY;
    float lean = 0.0f;  // sideways shift of the upper body
    if (frame == kHurtA) {
        neckY -= 1.0f;
        lean = 2.0f;
    } else if (frame == kHurtB) {
        // The neck drops 7 and the hip 3, so the torso shortens by 4 and the figure folds up
        // instead of just sinking.
        hipY += 3.0f;
        neckY += 7.0f;
        lean = -1.0f;
    }
    rig.hip = {kCentre, hipY};
    rig.neck = {kCentre + lean, neckY};
    const float shoulderY = neckY + 2.5f;
    for (int i = 0; i < 2; ++i) {
        const float s = Side(i);
        // The hips stay centred while neck and shoulders take the lean, so the body tilts over its
        // feet.
        rig.hipJoint[i] = {kCentre + s * b.hipHalf, hipY};
        rig.shoulder[i] = {kCentre + lean + s * b.shoulderHalf, shoulderY};
    }
    const float a = b.armLength;
    // Even with the lean of 2, the hand's outer edge stays within 32 + 2 + 27 = 61. Half-shoulders
    // of 19 and a hand of 2.5 leave a reach of 5.5; narrower builds stop at 8.
    const float reach =
        std::min(8.0f, 27.0f - b.shoulderHalf - b.handRadius);  // stays in the frame
    switch (frame) {
        case kStrideA:
        case kStrideB: {
            const int lifted = frame == kStrideA ? 0 : 1;
            for (int i = 0; i < 2; ++i) {
                const float s = Side(i);
                if (i == lifted) {
                    // Stepping towards the viewer: knee up and out, foot off the floor.
                    rig.knee[i] = {kCentre + s * (b.hipHalf + 3.0f), hipY + legLength * 0.42f};
                    // The foot rises by a fifth of the leg: 4 pixels for a leg of 20.
                    rig.foot[i] = {kCentre + s * (b.hipHalf - 0.5f), kFootY - legLength * 0.2f};
                    // The arm on the other side swings forward, this one back.
                    rig.elbow[i] = {rig.shoulder[i].x + s * 2.5f, shoulderY + a * 0.5f};
                    rig.hand[i] = {rig.shoulder[i].x + s * 2.0f, shoulderY + a * 0.95f};
                } else {
                    rig.knee[i] = {kCentre + s * (b.hipHalf + 1.0f), hipY + legLength * 0.5f};
                    rig.foot[i] = {kCentre + s * (b.hipHalf + 1.0f), kFootY};
                    rig.elbow[i] = {rig.shoulder[i].x + s * 3.5f, shoulderY + a * 0.42f};
                    // Minus s brings this hand inwards across the body, and the shorter drop (0.62
                    // of the arm against 0.95) makes the elbow look bent.
                    rig.hand[i] = {rig.shoulder[i].x - s * 2.0f, shoulderY + a * 0.62f};
                }
            }
            // The head sways half a pixel towards the lifted leg.
            rig.head = {kCentre + (frame == kStrideA ? -0.5f : 0.5f), neckY - b.headRadius * 0.85f};
            break;
        }
        case kHurtA:
            // Thrown back by the hit: arms flung up and out, legs apart.
            for (int i = 0; i < 2; ++i) {
                const float s = Side(i);
                rig.elbow[i] = {rig.shoulder[i].x + s * reach * 0.6f, shoulderY - 1.0f};
                // The hand ends above the shoulder: 9 pixels for an arm of 20.
                rig.hand[i] = {rig.shoulder[i].x + s * reach, shoulderY - a * 0.45f};
                rig.knee[i] = {kCentre + s * (b.hipHalf + 3.0f), hipY + legLength * 0.5f};
                rig.foot[i] = {kCentre + s * (b.hipHalf + 4.0f), kFootY};
            }
            rig.head = {kCentre + lean + 1.0f, neckY - b.headRadius * 0.95f};
            break;
        case kHurtB:
        // Other frame numbers get these limbs too, but without the lowered hip and neck, which are
        // set for kHurtB alone.
        default:
            // Doubled up over the wound: knees bent, hands clutching the belly, head down.
            for (int i = 0; i < 2; ++i) {
                const float s = Side(i);
                rig.elbow[i] = {rig.shoulder[i].x + s * 2.5f, (shoulderY + hipY) / 2.0f + 1.0f};
                // Placed from the body's centre, not the shoulders, so the hands are 5 pixels
                // apart on every build.
                rig.hand[i] = {kCentre + lean + s * 2.5f, hipY - 3.0f};
                rig.knee[i] = {kCentre + s * (b.hipHalf + 4.0f), hipY + (kFootY - hipY) * 0.45f};
                rig.foot[i] = {kCentre + s * (b.hipHalf + 2.0f), kFootY};
            }
            // A smaller share of the head's radius than in the other poses (0.55) sinks the head
            // between the shoulders.
            rig.head = {kCentre + lean - 1.0f, neckY - b.headRadius * 0.55f};
            break;
    }
    return rig;
}

void DrawBiped(Canvas& canvas, const Build& build, const Look& look, int frame) {
    const Rig rig = PoseFor(build, frame);
    // The lifted leg is nearer to the viewer: draw it last.
    const int first = frame == kStrideA ? 1 : 0;
    Leg(canvas, build, look, rig, first);
    Leg(canvas, build, look, rig, 1 - first);
    Torso(canvas, build, look, rig);
    // Comes between torso and arms, so that hands pass in front of whatever the callback draws.
    // Either callback may be null.
    if (look.chest != nullptr) look.chest(canvas, build, rig, frame);
    Arm(canvas, build, look, rig, 0);
    Arm(canvas, build, look, rig, 1);
    // Drawn after the arms, so the head covers them where they meet.
    if (look.head != nullptr) look.head(canvas, build, rig, frame);
    // Worked out from the posed joints, so it moves with the body: a neck at 22 and a hip at 40
    // put it at 29.2.
    const Point wound = {rig.neck.x - 1.0f, rig.neck.y + (rig.hip.y - rig.neck.y) * 0.4f};
    if (frame == kHurtA) {
        Splatter(canvas, wound, look.blood, 7, 9, 9.0f);
        HitFlash(canvas, wound, 4.0f);
    } else if (frame == kHurtB) {
        FillEllipse(canvas, wound.x + 1.0f, wound.y + 2.0f, 2.6f, 2.2f, look.blood * 0.8f);
        Splatter(canvas, {wound.x + 1.0f, wound.y + 4.0f}, look.blood, 11, 6, 5.0f);
        // Drips running down to the floor.
        for (int k = 0; k < 3; ++k) {
            // The three drips stand two pixels apart and are 4, 7 and 10 pixels long.
            const int x = static_cast<int>(wound.x) - 1 + 2 * k;
            const int y0 = static_cast<int>(wound.y) + 3;
            for (int y = y0; y < y0 + 4 + 3 * k; ++y)
                Plot(canvas, x, y, look.blood * 0.9f);
        }
    }
}

// size scales the distances along the floor and the torso, but limb thickness, hands, boots and
// head keep the build's own measures. At size 1 the upper boot is centred 21 pixels left of the
// middle.
void DrawBipedCorpse(Canvas& canvas, const Build& build, const Look& look, float size) {
    const float s = size;
    // Goes first so that the body lies on top of the pool.
    Pool(canvas, kCentre, 16.0f + 8.0f * s, look.blood * 0.7f);
    const float y = 58.0f;
    // Legs to the left, head to the right; limbs splayed on the floor.
    DrawLimb(canvas, {kCentre - 6.0f * s, y + 1.0f}, {kCentre - 20.0f * s, y - 1.0f},
             build.legRadius, build.legRadius * 0.8f, look.legs);
    DrawLimb(canvas, {kCentre - 6.0f * s, y + 2.0f}, {kCentre - 19.0f * s, y + 4.0f},
             build.legRadius, build.legRadius * 0.8f, look.legs);
    DrawBall(canvas, kCentre - 21.0f * s, y - 1.0f, build.legRadius * 1.1f, 2.0f, look.boots);
    DrawBall(canvas, kCentre - 20.0f * s, y + 4.0f, build.legRadius * 1.1f, 2.0f, look.boots);
    DrawBall(canvas, kCentre, y + 0.5f, 10.0f * s, 4.5f * s,
             look.boxyTorso ? look.torso * 0.8f : look.torso);
    const Rgb arm = look.boxyTorso ? look.legs : look.skin;
    DrawLimb(canvas, {kCentre + 6.0f * s, y - 2.0f}, {kCentre + 10.0f * s, y - 7.0f * s},
             build.armRadius, build.armRadius * 0.9f, arm);
    DrawBall(canvas, kCentre + 10.5f * s, y - 7.5f * s, build.handRadius, build.handRadius,
             look.skin);
    DrawLimb(canvas, {kCentre + 5.0f * s, y + 2.0f}, {kCentre + 12.0f * s, y + 4.0f},
             build.armRadius, build.armRadius * 0.9f, arm);
    // The head lies on its side past the shoulders.
    if (look.head != nullptr) {
        // Just head, neck and hip are filled in, so a head callback mustn't rely on other joints
        // when the frame is kFinished.
        Rig rig{};
        rig.head = {kCentre + 13.0f * s + build.headRadius * 0.6f, y - 0.5f};
        rig.neck = {rig.head.x, rig.head.y + build.headRadius};
        rig.hip = rig.neck;
        look.head(canvas, build, rig, kFinished);
    }
    Splatter(canvas, {kCentre + 2.0f, y - 1.0f}, look.blood, 23, 8, 6.0f);
}

void Splatter(Canvas& canvas, Point at, Rgb colour, int seed, int count, float spread) {
    for (int k = 0; k < count; ++k) {
        const float angle = Random01(seed, k, 1) * 6.2831853f;
        // For Random01 between 0 and 1, drops land from 35% to 100% of spread away, leaving the
        // middle clearer: 3.15 to 9 pixels for a spread of 9. The last argument keeps angle,
        // distance and radius independent of each other.
        const float distance = spread * (0.35f + 0.65f * Random01(seed, k, 2));
        const float x = at.x + std::cos(angle) * distance;
        // The factor 0.8 flattens the ring of drops into an ellipse.
        const float y = at.y + std::sin(angle) * distance * 0.8f;
        const float r = 0.7f + 1.1f * Random01(seed, k, 3);
        DrawBall(canvas, x, y, r, r, colour);
    }
}

void HitFlash(Canvas& canvas, Point at, float size) {
    const Rgb hot = RgbOf(255, 250, 200);
    const Rgb warm = RgbOf(255, 200, 60);
    const int cx = static_cast<int>(at.x);
    const int cy = static_cast<int>(at.y);
    const int n = static_cast<int>(size);
    // For size 4 the arms of the cross reach 4 pixels, hot at distances 1 and 2 and warm at 3 and
    // 4, while the diagonals stop at 2. A fractional size is cut down to a whole number.
    for (int d = -n; d <= n; ++d) {
        const Rgb c = std::abs(d) <= n / 2 ? hot : warm;
        Plot(canvas, cx + d, cy, c);
        Plot(canvas, cx, cy + d, c);
        if (std::abs(d) <= n / 2) {
            Plot(canvas, cx + d, cy + d, warm);
            Plot(canvas, cx + d, cy - d, warm);
        }
    }
}

void Pool(Canvas& canvas, float cx, float rx, Rgb colour) {
    FillEllipse(canvas, cx, 62.0f, rx, 2.2f, colour * 0.8f);
    // The brighter patch stays inside the pool: for rx 24 it runs from 16.8 left of the centre to
    // 7.2 right.
    FillEllipse(canvas, cx - rx * 0.2f, 61.8f, rx * 0.5f, 1.0f, colour);
}

}  // namespace kelvorn::assets
