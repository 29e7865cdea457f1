// Building blocks of the monster pictures: a rig for the creatures that walk on two legs,
// and the splashes of a hit.
#pragma once

#include "game/assets/canvas.h"
#include "game/assets/draw.h"

namespace kelvorn::assets {

enum MonsterFrame { kStrideA = 0, kStrideB = 1, kHurtA = 2, kHurtB = 3, kFinished = 4 };

// Proportions of a two-legged monster, in picture pixels (feet on row 63).
struct Build {
    float neckY;  // top of the torso
    float hipY;   // bottom of the torso
    float headRadius;
    float hipHalf;       // half the distance between the hips
    float shoulderHalf;  // half the distance between the shoulders
    float torsoHalf;     // half the width of the torso
    float legRadius;
    float armRadius;
    float armLength;
    float handRadius;
};

// Where the joints are in one picture; index 0 is the limb on the left of the picture.
struct Rig {
    Point head;
    Point neck;
    Point hip;
    Point shoulder[2];
    Point elbow[2];
    Point hand[2];
    Point hipJoint[2];
    Point knee[2];
    Point foot[2];
};

Rig PoseFor(const Build& build, int frame);

using PartPainter = void (*)(Canvas& canvas, const Build& build, const Rig& rig, int frame);

struct Look {
    Rgb skin;
    Rgb torso;
    Rgb legs;
    Rgb boots;
    Rgb blood;
    bool boxyTorso;     // a machine's chest instead of a rounded one
    PartPainter chest;  // details over the torso, may be null
    PartPainter head;   // the head, drawn last
};

// Legs, torso, arms and head in that order, with hit effects on the hurt frames.
void DrawBiped(Canvas& canvas, const Build& build, const Look& look, int frame);

// The corpse of a biped lying on the floor, scaled by `size` (1 for a man-sized monster).
void DrawBipedCorpse(Canvas& canvas, const Build& build, const Look& look, float size);

// Drops of blood (or goo, or oil) flying from `at`.
void Splatter(Canvas& canvas, Point at, Rgb colour, int seed, int count, float spread);

// A star-shaped flash where a shot hit.
void HitFlash(Canvas& canvas, Point at, float size);

// A pool on the floor.
void Pool(Canvas& canvas, float cx, float rx, Rgb colour);

}  // namespace kelvorn::assets
