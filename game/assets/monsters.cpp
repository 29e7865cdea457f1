/*
 * Paints the 64 by 64 monster pictures. DrawMonsterFrame picks a painter by type number: four
 * types are constant tables of proportions, colours and two function pointers that DrawBipedFrame
 * hands to the shared biped code, and the others go to the slime and spider painters. The biped
 * code supplies the joints, and the chest and head functions here add what makes each creature
 * different. The canvas is the only thing passed from step to step, so the order of the drawing
 * calls decides what covers what. The head is drawn last, so extras that lie over arms or hands
 * are in the head functions.
 */
#include "game/assets/monsters.h"

#include <cmath>

#include "game/assets/creatures.h"
#include "game/assets/monster_parts.h"

namespace kelvorn::assets {

namespace {

// These colours are copied into the tables further down. Constants in one file are initialised
// from top to bottom, so a colour has to stay above the table that uses it.
const Rgb kBlood = RgbOf(170, 16, 12);
const Rgb kBone = RgbOf(236, 226, 190);
const Rgb kIron = RgbOf(120, 124, 134);

// Eyes that glow: a bright pixel pair each, or a dark slit once dead.
void Eyes(Canvas& c, Point h, float apart, Rgb glow, int frame) {
    // Each eye grows one pixel to the right of its floored position. Callers therefore pass a
    // point half a pixel left of the head's centre: with a head at x 32 and apart 2.3, 29.2 and
    // 33.8 give columns 29-30 and 33-34, which are even about 32.
    for (float s : {-1.0f, 1.0f}) {
        const int x = static_cast<int>(std::floor(h.x + s * apart));
        const int y = static_cast<int>(std::floor(h.y));
        // The glow colour is ignored here, so a caller may pass any colour for a corpse.
        if (frame == kFinished) {
            Plot(c, x, y, RgbOf(40, 20, 20));
            Plot(c, x + 1, y, RgbOf(40, 20, 20));
            continue;
        }
        Plot(c, x, y, glow);
        Plot(c, x + 1, y, glow * 0.85f);
        // The dim pixel above the left column of each eye gives the glow its halo; the row above
        // the eyes should stay free for it.
        Plot(c, x, y - 1, glow * 0.55f);
    }
}

// --- Type 0: the grunt, a green-skinned brute in leather armour and an iron helmet.

const Rgb kGruntSkin = RgbOf(104, 160, 70);

// The frame number is left unnamed because the drawing is the same in every frame, but the
// parameter must stay for the function to fit PartPainter. Positions come from the rig, so the
// belt follows the body. With hip.y at 45 and torsoHalf 8.5 it fills rows 43 and 44 and is 15
// pixels wide.
void GruntChest(Canvas& c, const Build& b, const Rig& rig, int) {
    const int belt = static_cast<int>(rig.hip.y) - 2;
    const int half = static_cast<int>(b.torsoHalf) - 1;
    FillRect(c, static_cast<int>(rig.hip.x) - half, belt, 2 * half + 1, 2, RgbOf(60, 40, 24));
    // The buckle goes over the belt, and the strap below stops one row above both, at belt - 1.
    FillRect(c, static_cast<int>(rig.hip.x) - 1, belt, 3, 2, RgbOf(230, 190, 60));
    // Straps across the chest.
    DrawLine(c, static_cast<int>(rig.shoulder[0].x) + 2, static_cast<int>(rig.neck.y) + 2,
             static_cast<int>(rig.hip.x) + 3, belt - 1, RgbOf(70, 46, 26));
}

// Works from back to front: pads, ears, skull, helmet, then the face. The corpse gets neither pads
// nor spike.
void GruntHead(Canvas& c, const Build& b, const Rig& rig, int frame) {
    const Point h = rig.head;
    const float r = b.headRadius;
    // Shoulder pads first, over the arms.
    if (frame != kFinished) {
        for (int i = 0; i < 2; ++i) {
            DrawBall(c, rig.shoulder[i].x, rig.shoulder[i].y - 0.5f, 3.8f, 3.0f,
                     RgbOf(126, 88, 52));
        }
    }
    // The ears come before the skull, whose ball hides their inner edge at 0.7 of the radius. The
    // right ear is darker, as if the light came from the left.
    for (float s : {-1.0f, 1.0f}) {
        FillPolygon(c,
                    {{h.x + s * r * 0.7f, h.y - 1.0f},
                     {h.x + s * (r + 3.0f), h.y - 3.5f},
                     {h.x + s * r * 0.7f, h.y + 2.0f}},
                    kGruntSkin * (s < 0 ? 1.0f : 0.7f));
    }
    DrawBall(c, h.x, h.y, r, r * 1.05f, kGruntSkin);
    // The jaw is centred half a radius lower but ends level with the skull, since 0.5 + 0.55 =
    // 1.05 radii. It fills out the lower face without making it longer.
    DrawBall(c, h.x, h.y + r * 0.5f, r * 0.85f, r * 0.55f, kGruntSkin * 0.95f);
    // Helmet: the upper half of an iron bowl with a rim and a spike.
    for (int y = static_cast<int>(h.y - r * 1.15f); y <= static_cast<int>(h.y - r * 0.25f); ++y) {
        for (int x = static_cast<int>(h.x - r - 1.0f); x <= static_cast<int>(h.x + r + 1.0f); ++x) {
            // Offsets are taken from the pixel's centre and scaled so that the edge of the bowl is
            // at distance 1. With r 5.5 the bowl is 6.3 pixels wide to each side, a little more
            // than the skull.
            const float nx = (static_cast<float>(x) + 0.5f - h.x) / (r + 0.8f);
            const float ny = (static_cast<float>(y) + 0.5f - h.y) / (r * 1.15f);
            if (nx * nx + ny * ny > 1.0f) continue;
            // The third part of the surface normal is what is left of a unit length. The test
            // above and this subtraction can round differently right at the edge, and max keeps a
            // tiny negative number out of the square root.
            Plot(c, x, y, Lit(kIron, nx, ny, std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny))));
        }
    }
    // The rim uses the same row as the end of the loop above, so it covers the bowl's last row.
    // Change both together.
    FillRect(c, static_cast<int>(h.x - r - 1.0f), static_cast<int>(h.y - r * 0.25f),
             static_cast<int>(2.0f * r + 3.0f), 1, kIron * 0.7f);
    if (frame != kFinished)
        DrawLimb(c, {h.x, h.y - r * 1.1f}, {h.x, h.y - r * 1.1f - 3.0f}, 1.1f, 0.3f, kIron);
    Eyes(c, {h.x - 0.5f, h.y + 0.5f}, 2.3f, RgbOf(255, 60, 30), frame);
    // Mouth with two tusks; gaping when hurt.
    const int my = static_cast<int>(h.y + r * 0.6f);
    const int mx = static_cast<int>(h.x);
    if (frame == kHurtA || frame == kHurtB) {
        FillEllipse(c, h.x, h.y + r * 0.65f, 2.2f, 1.5f, RgbOf(70, 10, 10));
    } else {
        FillRect(c, mx - 2, my, 5, 1, RgbOf(40, 30, 20));
    }
    // The tusks go on after the mouth and stand one row above its ends.
    Plot(c, mx - 2, my - 1, kBone);
    Plot(c, mx + 2, my - 1, kBone);
}

// --- Type 1: the imp, a small, hunched red devil with horns and claws.

const Rgb kImpSkin = RgbOf(206, 74, 38);

void ImpChest(Canvas& c, const Build&, const Rig& rig, int) {
    const float cx = (rig.neck.x + rig.hip.x) / 2.0f;
    const float cy = (rig.neck.y + rig.hip.y) / 2.0f;
    FillEllipse(c, cx, cy + 2.0f, 3.0f, 3.5f, RgbOf(230, 130, 70));
    for (int k = 0; k < 3; ++k) {
        // Each rib is a short slanted pair of pixels, the outer one a row above the inner one,
        // mirrored on the other side. The step of two rows makes the pairs of one side follow on
        // without overlapping.
        const int y = static_cast<int>(cy) - 3 + 2 * k;
        Plot(c, static_cast<int>(cx) - 3, y, kImpSkin * 0.55f);
        Plot(c, static_cast<int>(cx) - 2, y + 1, kImpSkin * 0.55f);
        Plot(c, static_cast<int>(cx) + 2, y, kImpSkin * 0.55f);
        Plot(c, static_cast<int>(cx) + 1, y + 1, kImpSkin * 0.55f);
    }
}

void ImpHead(Canvas& c, const Build& b, const Rig& rig, int frame) {
    const Point h = rig.head;
    const float r = b.headRadius;
    // Claws on both hands.
    if (frame != kFinished) {
        for (int i = 0; i < 2; ++i) {
            const int hx = static_cast<int>(rig.hand[i].x);
            // The claws start at the lower edge of the hand, so they follow handRadius if the
            // build changes.
            const int hy = static_cast<int>(rig.hand[i].y + b.handRadius);
            for (int k = -1; k <= 1; ++k) {
                Plot(c, hx + k, hy, kBone);
                Plot(c, hx + k, hy + 1, kBone * 0.8f);
            }
        }
    }
    // Horns and ears start inside the skull's outline and are drawn first, so that the ball covers
    // their roots.
    for (float s : {-1.0f, 1.0f}) {
        DrawLimb(c, {h.x + s * r * 0.55f, h.y - r * 0.6f}, {h.x + s * (r + 2.0f), h.y - r - 4.0f},
                 1.6f, 0.4f, kBone);
        FillPolygon(c,
                    {{h.x + s * r * 0.8f, h.y - 1.0f},
                     {h.x + s * (r + 2.5f), h.y - 2.0f},
                     {h.x + s * r * 0.8f, h.y + 1.5f}},
                    kImpSkin * (s < 0 ? 1.0f : 0.7f));
    }
    DrawBall(c, h.x, h.y, r, r, kImpSkin);
    // Slanted yellow eyes and a wide grin full of teeth.
    const int ex = static_cast<int>(h.x);
    const int ey = static_cast<int>(h.y) - 1;
    if (frame == kFinished) {
        // Black is only a filler: Eyes uses its own dark colour in this frame.
        Eyes(c, {h.x - 0.5f, h.y - 0.5f}, 2.0f, RgbOf(0, 0, 0), frame);
    } else {
        const Rgb yellow = RgbOf(255, 236, 60);
        Plot(c, ex - 3, ey, yellow);
        Plot(c, ex - 2, ey + 1, yellow);
        Plot(c, ex + 2, ey, yellow);
        Plot(c, ex + 1, ey + 1, yellow);
    }
    const int my = static_cast<int>(h.y + r * 0.5f);
    // The mouth is open + 1 rows high, so 2 normally and 3 when hurt.
    const int open = frame == kHurtA || frame == kHurtB ? 2 : 1;
    FillRect(c, ex - 3, my, 7, open + 1, RgbOf(60, 8, 8));
    // Teeth go on every second column, at -3, -1, 1 and 3 from the middle, with the dark mouth
    // showing between them.
    for (int x = ex - 3; x <= ex + 3; x += 2)
        Plot(c, x, my, kBone);
}

// --- Type 3: the brute, a huge tan ogre with an iron collar and a fur loincloth.

const Rgb kBruteSkin = RgbOf(196, 146, 100);

void BruteChest(Canvas& c, const Build& b, const Rig& rig, int) {
    const float cx = rig.neck.x;
    // Pectorals and navel.
    const int py = static_cast<int>(rig.neck.y + 8.0f);
    // The two lines fall towards the middle by two rows and leave the centre column free.
    DrawLine(c, static_cast<int>(cx) - 8, py, static_cast<int>(cx) - 1, py + 2, kBruteSkin * 0.6f);
    DrawLine(c, static_cast<int>(cx) + 1, py + 2, static_cast<int>(cx) + 8, py, kBruteSkin * 0.5f);
    Plot(c, static_cast<int>(rig.hip.x), static_cast<int>(rig.hip.y) - 5, kBruteSkin * 0.5f);
    // Fur loincloth over the hips.
    const float hy = rig.hip.y;
    FillPolygon(c,
                {{rig.hip.x - b.hipHalf - 4.0f, hy - 3.0f},
                 {rig.hip.x + b.hipHalf + 4.0f, hy - 3.0f},
                 {rig.hip.x + b.hipHalf + 2.0f, hy + 7.0f},
                 {rig.hip.x + 2.0f, hy + 4.0f},
                 {rig.hip.x - 1.0f, hy + 8.0f},
                 {rig.hip.x - b.hipHalf - 3.0f, hy + 6.0f}},
                [&](int x, int y) {
                    // Darkening the pixels where x + y divides by 3 gives diagonal strands. The
                    // second factor fades the fur downwards, from 1.17 three rows above the hip to
                    // 0.77 seven rows below it.
                    const float shade = (x + y) % 3 == 0 ? 0.75f : 1.0f;
                    return RgbOf(110, 76, 44) *
                           (shade * (1.05f - 0.04f * static_cast<float>(y - static_cast<int>(hy))));
                });
    // The belt is drawn after the fur to cover its straight top edge. With hipHalf 6.5 it is 22
    // pixels wide.
    FillRect(c, static_cast<int>(rig.hip.x - b.hipHalf - 4.0f), static_cast<int>(hy) - 4,
             static_cast<int>(2.0f * b.hipHalf + 9.0f), 2, RgbOf(70, 50, 30));
}

void BruteHead(Canvas& c, const Build& b, const Rig& rig, int frame) {
    const Point h = rig.head;
    const float r = b.headRadius;
    // Iron collar with spikes around the thick neck.
    if (frame != kFinished) {
        const float ny = rig.neck.y + 1.0f;
        // The collar comes before the skull and jaw, so a low-hanging head overlaps it and its
        // spikes.
        DrawLimb(c, {rig.neck.x - 8.0f, ny}, {rig.neck.x + 8.0f, ny}, 2.2f, 2.2f, kIron);
        for (float dx : {-6.0f, 0.0f, 6.0f}) {
            FillPolygon(c,
                        {{rig.neck.x + dx - 1.5f, ny - 1.0f},
                         {rig.neck.x + dx + 1.5f, ny - 1.0f},
                         {rig.neck.x + dx, ny - 4.5f}},
                        kIron * 1.3f);
        }
    }
    for (float s : {-1.0f, 1.0f}) {
        DrawLimb(c, {h.x + s * r * 0.7f, h.y - r * 0.5f}, {h.x + s * (r + 3.0f), h.y - r - 1.5f},
                 1.5f, 0.5f, kBone);
    }
    DrawBall(c, h.x, h.y, r, r * 1.1f, kBruteSkin);
    // This jaw is wider than the skull and reaches 1.2 radii down against the skull's 1.1, which
    // gives a heavy chin.
    DrawBall(c, h.x, h.y + r * 0.6f, r * 1.05f, r * 0.6f, kBruteSkin * 0.95f);
    FillRect(c, static_cast<int>(h.x - r * 0.8f), static_cast<int>(h.y - r * 0.45f),
             static_cast<int>(r * 1.6f) + 1, 1, kBruteSkin * 0.55f);
    Eyes(c, {h.x - 0.5f, h.y}, 2.0f, RgbOf(255, 220, 40), frame);
    const int my = static_cast<int>(h.y + r * 0.75f);
    const int mx = static_cast<int>(h.x);
    const bool hurt = frame == kHurtA || frame == kHurtB;
    FillRect(c, mx - 3, my, 7, hurt ? 3 : 1, RgbOf(60, 20, 14));
    Plot(c, mx - 3, my - 1, kBone);  // an underbite with two fangs
    Plot(c, mx + 3, my - 1, kBone);
}

// --- Type 4: the sentry robot, grey steel with a red visor and an antenna.

const Rgb kSteel = RgbOf(150, 156, 168);

// The lamp and vents hang at fixed distances from the neck, the stripe from the hip. With neck 25
// and hip 43 the lamp is centred on row 31, the vents are on rows 36, 38 and 40, and the stripe is
// on row 42. A shorter torso would make them collide.
void RobotChest(Canvas& c, const Build&, const Rig& rig, int frame) {
    const float cx = (rig.neck.x + rig.hip.x) / 2.0f;
    const float cy = rig.neck.y + 6.0f;
    const Rgb lamp = frame == kFinished ? RgbOf(60, 20, 20) : RgbOf(255, 60, 40);
    DrawBall(c, cx, cy, 2.6f, 2.6f, lamp);
    for (int k = 0; k < 3; ++k) {
        FillRect(c, static_cast<int>(cx) - 4, static_cast<int>(cy) + 5 + 2 * k, 9, 1,
                 kSteel * 0.45f);
    }
    // Hazard stripe along the waist.
    const int wy = static_cast<int>(rig.hip.y) - 1;
    for (int x = static_cast<int>(cx) - 5; x <= static_cast<int>(cx) + 5; ++x) {
        // The pattern depends on the picture column, not on the body. With cx 32 the stripe runs
        // from 27 to 37, and columns 28-29, 32-33 and 36-37 are yellow.
        Plot(c, x, wy, (x % 4 < 2) ? RgbOf(230, 180, 30) : RgbOf(40, 36, 30));
    }
}

void RobotHead(Canvas& c, const Build& b, const Rig& rig, int frame) {
    const Point h = rig.head;
    const float r = b.headRadius;
    if (frame != kFinished) {
        // The antenna's foot is at the top edge of the head, and the head is painted over it
        // afterwards.
        DrawLine(c, static_cast<int>(h.x + 2.0f), static_cast<int>(h.y - r),
                 static_cast<int>(h.x + 4.0f), static_cast<int>(h.y - r - 6.0f), kSteel * 0.8f);
        DrawBall(c, h.x + 4.5f, h.y - r - 6.5f, 1.3f, 1.3f, RgbOf(255, 70, 50));
        // Pincers on the hands.
        for (int i = 0; i < 2; ++i) {
            const Point p = rig.hand[i];
            DrawLimb(c, p, {p.x - 1.5f, p.y + 4.0f}, 1.0f, 0.5f, kSteel * 0.9f);
            DrawLimb(c, p, {p.x + 1.5f, p.y + 4.0f}, 1.0f, 0.5f, kSteel * 0.9f);
        }
    }
    FillPolygon(c,
                {{h.x - r - 1.0f, h.y - r},
                 {h.x + r + 1.0f, h.y - r},
                 {h.x + r, h.y + r},
                 {h.x - r, h.y + r}},
                [&](int x, int y) {
                    // Runs from -1 to 1 across the top of the head, which is wider than the
                    // bottom. Beyond 0.7 the side strips are lit on the left and shaded on the
                    // right.
                    const float u = (static_cast<float>(x) + 0.5f - h.x) / (r + 1.0f);
                    float light = u < -0.7f ? 1.2f : (u > 0.7f ? 0.55f : 0.95f);
                    // This must follow the choice by column, because the bright top edge replaces
                    // it across the full width.
                    if (static_cast<float>(y) < h.y - r + 1.0f) light = 1.35f;
                    return kSteel * light;
                });
    const Rgb visor = frame == kFinished ? RgbOf(50, 20, 20) : RgbOf(230, 30, 20);
    FillRect(c, static_cast<int>(h.x - r), static_cast<int>(h.y) - 1,
             static_cast<int>(2.0f * r) + 1, 3, visor);
    if (frame != kFinished) {
        // The glint jumps three pixels between the two strides, so the visor seems to scan while
        // the robot walks.
        const int glint = frame == kStrideB ? 1 : -2;
        FillRect(c, static_cast<int>(h.x) + glint, static_cast<int>(h.y) - 1, 2, 2,
                 RgbOf(255, 220, 180));
    }
    FillRect(c, static_cast<int>(h.x) - 2, static_cast<int>(h.y + r) - 2, 5, 1,
             kSteel * 0.4f);  // grille
}

// All that sets one two-legged type apart; the drawing functions only read it.
struct Biped {
    Build build;
    Look look;
    float corpseSize;
};

// The Look part is filled by position: skin, torso, legs, boots, blood, boxyTorso, chest, head.
// Swapping two colours or the two painters would still compile. With feet on row 63, hipY 45
// leaves 18 rows for the legs.
const Biped kGrunt = {{.neckY = 27,
                       .hipY = 45,
                       .headRadius = 5.5f,
                       .hipHalf = 4.5f,
                       .shoulderHalf = 9.5f,
                       .torsoHalf = 8.5f,
                       .legRadius = 3.2f,
                       .armRadius = 2.6f,
                       .armLength = 15,
                       .handRadius = 2.6f},
                      {kGruntSkin, RgbOf(136, 96, 56), RgbOf(80, 70, 56), RgbOf(58, 40, 28), kBlood,
                       false, GruntChest, GruntHead},
                      1.0f};

// Only 11 rows of torso and 12 of leg, yet arms of 13, so the hands hang low for its size.
const Biped kImp = {
    {.neckY = 40,
     .hipY = 51,
     .headRadius = 5.0f,
     .hipHalf = 3.2f,
     .shoulderHalf = 6.5f,
     .torsoHalf = 6.2f,
     .legRadius = 2.2f,
     .armRadius = 1.7f,
     .armLength = 13,
     .handRadius = 1.9f},
    {kImpSkin, kImpSkin, kImpSkin * 0.85f, RgbOf(90, 30, 20), kBlood, false, ImpChest, ImpHead},
    0.7f};

const Biped kBrute = {{.neckY = 19,
                       .hipY = 42,
                       .headRadius = 5.0f,
                       .hipHalf = 6.5f,
                       .shoulderHalf = 15.5f,
                       .torsoHalf = 14.0f,
                       .legRadius = 5.0f,
                       .armRadius = 4.3f,
                       .armLength = 21,
                       .handRadius = 4.6f},
                      {kBruteSkin, kBruteSkin, kBruteSkin * 0.9f, RgbOf(70, 50, 36), kBlood, false,
                       BruteChest, BruteHead},
                      1.15f};

// The one build here with the boxy torso; its blood colour is nearly black.
const Biped kRobot = {{.neckY = 25,
                       .hipY = 43,
                       .headRadius = 4.5f,
                       .hipHalf = 4.5f,
                       .shoulderHalf = 10.0f,
                       .torsoHalf = 9.0f,
                       .legRadius = 2.0f,
                       .armRadius = 1.8f,
                       .armLength = 15,
                       .handRadius = 2.2f},
                      {kSteel, kSteel, RgbOf(96, 100, 112), RgbOf(70, 72, 84), RgbOf(30, 28, 26),
                       true, RobotChest, RobotHead},
                      1.0f};

// Each call starts on a new canvas, so frames don't affect one another. Only kFinished takes the
// corpse path, and any other number goes to DrawBiped unchecked.
IndexedImage DrawBipedFrame(const Biped& biped, int frame) {
    Canvas c = MakeCanvas(64, 64);
    if (frame == kFinished) {
        DrawBipedCorpse(c, biped.build, biped.look, biped.corpseSize);
    } else {
        DrawBiped(c, biped.build, biped.look, frame);
    }
    return FinishSprite(c, 0.3f);
}

}  // namespace

// The default covers type 5 and every number without a case, so a wrong type yields a spider and
// not an error. A new type needs its own case here as well as a higher kMonsterTypes.
IndexedImage DrawMonsterFrame(int type, int frame) {
    switch (type) {
        case 0:
            return DrawBipedFrame(kGrunt, frame);
        case 1:
            return DrawBipedFrame(kImp, frame);
        case 2:
            return DrawSlimeFrame(frame);
        case 3:
            return DrawBipedFrame(kBrute, frame);
        case 4:
            return DrawBipedFrame(kRobot, frame);
        default:
            return DrawSpiderFrame(frame);
    }
}

}  // namespace kelvorn::assets
