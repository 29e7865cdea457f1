/*
 * Computes wall textures one texel at a time: the texture number picks a material and a light
 * level, a function of (x, y) gives the colour, and the finished canvas is quantized. Nothing is
 * carried from one texel to the next, so each material works out afresh which brick, block, plank,
 * plate or rock holds the texel and how far its edges are. A piece's own number, not the texel's
 * position, selects its tone, and pieces cut by the left and right sides get the same number on
 * both, so no seam shows. Coordinates must stay within 0 to 63, since some of them index tables.
 */
#include "game/assets/walls.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/assets/draw.h"
#include "game/assets/noise.h"

namespace kelvorn::assets {

namespace {

constexpr int kSize = kWallSize;

// The second step is for negative values, whose remainder is negative in C++: -1 gives -1, then
// 63.
int Wrap64(int v) {
    return ((v % kSize) + kSize) % kSize;
}

float Fx(int v) {
    return static_cast<float>(v);
}

// Soot towards the floor, so the walls seem to stand in the dirt.
float Grime(int y) {
    // Full brightness down to row 50, then a linear fall to about 0.71 at row 63.
    return y > 50 ? 1.0f - 0.022f * Fx(y - 50) : 1.0f;
}

// Red bricks of 16 by 8 in running bond with pale mortar.
Rgb BrickTexel(int x, int y) {
    const int course = y / 8;
    const int inY = y % 8;
    // Wrapping after the half-brick shift keeps a brick cut by the texture's side whole: in course
    // 1, x = 60 gives 4 and x = 0 gives 8, both brick 0.
    const int shifted = Wrap64(x + (course % 2) * 8);
    const int brick = shifted / 16;
    const int inX = shifted % 16;
    const float grain =
        Random01(x, y, 11) * 0.16f + FractalNoise(Fx(x), Fx(y), 8, kSize, 12) * 0.3f;
    // Each 16 by 8 cell gives its last column and last row to mortar, leaving a face of 15 by 7.
    if (inY == 7 || inX == 15) {
        // Mortar lies back from the brick faces: darker under a brick.
        const float k = inY == 7 ? 0.72f : 0.85f;
        return RgbOf(150, 140, 122) * ((0.78f + grain) * k) * Grime(y);
    }
    const float tone = Random01(brick, course, 13);
    Rgb base = Mix(RgbOf(150, 56, 38), RgbOf(132, 70, 40), Random01(brick, course, 14));
    base = base * (0.82f + 0.32f * tone);
    float light = 0.78f + grain;
    // The edge factors multiply, so a corner texel takes both of its edges' light or shade.
    if (inY == 0) light *= 1.22f;
    if (inX == 0) light *= 1.12f;
    if (inY == 6) light *= 0.74f;
    if (inX == 14) light *= 0.84f;
    // A few chipped corners show the mortar bed behind.
    const bool chipped = Random01(brick, course, 15) < 0.22f;
    // A stepped triangle in the upper right corner of the face: 4 texels wide in the top row, then
    // 3, then 2.
    if (chipped && inX >= 11 && inY <= 2 && (inX - 11) + (2 - inY) >= 2) {
        return RgbOf(112, 96, 84) * (0.7f + grain);
    }
    return base * light * Grime(y);
}

// Grey blocks of varying length, deep joints and chiselled edges.
Rgb StoneTexel(int x, int y) {
    // Start columns of the three blocks in each course. They must ascend, and the third block runs
    // on past column 63 to the first joint.
    static constexpr std::array<std::array<int, 3>, 4> kJoints = {
        {{{0, 26, 45}}, {{12, 36, 54}}, {{5, 23, 48}}, {{17, 40, 60}}}};
    const int course = y / 16;
    const int inY = y % 16;
    const auto& joints = kJoints[static_cast<std::size_t>(course)];
    // Find the block that holds x and the distance to its left and right joints.
    int block = 0;
    int left = 0;
    int right = 0;
    for (int i = 0; i < 3; ++i) {
        const int start = joints[static_cast<std::size_t>(i)];
        const int end = i == 2 ? joints[0] + kSize : joints[static_cast<std::size_t>(i + 1)];
        // Measuring from the joint with wrapping handles the block that crosses the side. In
        // course 1 the third block starts at 54 and is 22 wide; x = 5 gives 15, so it lies in that
        // block with 6 texels to its right.
        const int local = Wrap64(x - start);
        if (local < end - start) {
            block = i;
            left = local;
            right = end - start - 1 - local;
            break;
        }
    }
    const float mottle = FractalNoise(Fx(x), Fx(y), 16, kSize, 21);
    const float grain = Random01(x, y, 22) * 0.14f;
    // The joint is the block's own left column and bottom row, so the bevels below start at left 1
    // and end at row 14.
    if (left == 0 || inY == 15) return RgbOf(44, 42, 40) * (0.8f + grain) * Grime(y);
    const float tone = Random01(block, course, 23);
    Rgb base = Mix(RgbOf(128, 126, 118), RgbOf(112, 114, 124), tone);
    float light = 0.7f + mottle * 0.45f + grain;
    // Two-texel bevels, the outer texel stronger. Where a lit and a shaded edge meet, both factors
    // apply.
    if (inY <= 1 || left <= 2) light *= inY == 0 || left == 1 ? 1.3f : 1.15f;
    if (inY >= 13 || right <= 1) light *= inY == 14 || right == 0 ? 0.62f : 0.8f;
    return base * light * Grime(y);
}

// Vertical planks with grain and knots, held by two dark cross beams with nails.
Rgb WoodTexel(int x, int y) {
    // Left edges of the four planks; the closing 64 stops the search below for x up to 63.
    static constexpr std::array<int, 5> kPlanks = {0, 15, 31, 44, 64};
    int plank = 0;
    while (x >= kPlanks[static_cast<std::size_t>(plank + 1)])
        ++plank;
    const int inX = x - kPlanks[static_cast<std::size_t>(plank)];
    const int width =
        kPlanks[static_cast<std::size_t>(plank + 1)] - kPlanks[static_cast<std::size_t>(plank)];
    const bool beam = (y >= 6 && y < 13) || (y >= 50 && y < 57);
    // Stretching x and squeezing y draws the noise out along the plank, and a seed per plank
    // breaks the grain at each gap.
    const float warp = FractalNoise(Fx(x) * 2.0f, Fx(y) * 0.25f, 8, 0, 31 + plank) * 9.0f;
    const float ring = 0.5f + 0.5f * std::sin((Fx(inX) + warp) * 1.4f);
    const float fleck = Random01(x, y, 32) * 0.1f;
    // Tested before the gaps between planks, so the beams run across them unbroken.
    if (beam) {
        const int inBeam = y < 30 ? y - 6 : y - 50;
        const float beamGrain =
            0.5f +
            0.5f * std::sin(Fx(y) * 2.1f + FractalNoise(Fx(x) * 0.3f, Fx(y), 8, kSize, 33) * 8.0f);
        float light = 0.72f + beamGrain * 0.2f + fleck;
        if (inBeam == 0) light *= 1.3f;
        if (inBeam == 6) light *= 0.55f;
        // Nails: one per plank, in the middle of the beam.
        const int nailX = kPlanks[static_cast<std::size_t>(plank)] + width / 2;
        const int dx = x - nailX;
        const int dy = inBeam - 3;
        // Covers a 3 by 3 square: the top row and left column shine, the other four texels are
        // dark.
        if (dx * dx + dy * dy <= 2) {
            const float shine = (dx < 0 || dy < 0) ? 1.25f : 0.7f;
            return RgbOf(150, 150, 160) * shine;
        }
        return RgbOf(96, 60, 34) * light * Grime(y);
    }
    const float tone = 0.85f + 0.28f * Random01(plank, 0, 34);
    float light = (0.72f + ring * 0.26f + fleck) * tone;
    if (inX == 0) return RgbOf(40, 24, 14);
    if (inX == 1) light *= 1.2f;
    if (inX == width - 1) light *= 0.7f;
    // A knot in some planks.
    const float kx = Fx(kPlanks[static_cast<std::size_t>(plank)]) +
                     Fx(width) * (0.3f + 0.4f * Random01(plank, 1, 35));
    const float ky = 18.0f + 26.0f * Random01(plank, 2, 35);
    // Distance in units of an ellipse 2.2 by 3.4 texels, so 1 is the rim of the knot. Brightness
    // climbs from 0.45 at the centre to 0.8 at the rim, with a fainter halo out to 1.8.
    const float kd = std::hypot((Fx(x) + 0.5f - kx) / 2.2f, (Fx(y) + 0.5f - ky) / 3.4f);
    if (plank != 2 && kd < 1.0f) light *= 0.45f + 0.35f * kd;
    if (plank != 2 && kd >= 1.0f && kd < 1.8f) light *= 0.9f;
    return RgbOf(150, 98, 52) * light * Grime(y);
}

// Steel plates of 32 by 32 with rivets and a hazard band along the bottom.
Rgb MetalTexel(int x, int y) {
    const int inX = x % 32;
    const int inY = y % 32;
    const int plate = x / 32 + 2 * (y / 32);
    // A separate seed for each row leaves neighbouring rows unrelated, which reads as horizontal
    // brushing.
    const float brushed = ValueNoise(Fx(x), Fx(y) * 8.0f, 16, kSize, 41 + y) * 0.18f;
    const float tone = 0.9f + 0.16f * Random01(plate, 0, 42);
    Rgb base = RgbOf(104, 114, 132) * tone;
    // Returns before the seams and rivets, so the band hides the lower rivets of the bottom
    // plates, centred on row 58.
    if (y >= 54 && y < 61) {
        // Diagonal hazard stripes; the period divides 64 so the band tiles.
        const bool yellow = Wrap64(x + y) % 8 < 4;
        float light = 0.9f + brushed;
        if (y == 54) light *= 1.25f;
        if (y == 60) light *= 0.6f;
        return (yellow ? RgbOf(230, 180, 30) : RgbOf(40, 36, 30)) * light;
    }
    float light = 0.76f + brushed + Random01(x, y, 43) * 0.08f;
    if (inX == 0 || inY == 0) return RgbOf(34, 36, 44);
    if (inX == 1 || inY == 1) light *= 1.35f;
    if (inX == 31 || inY == 31) light *= 0.6f;
    // Rivets near the corners of each plate.
    for (int rx : {5, 26}) {
        for (int ry : {5, 26}) {
            const float dx = Fx(inX) - Fx(rx);
            const float dy = Fx(inY) - Fx(ry);
            const float d2 = dx * dx + dy * dy;
            if (d2 <= 2.6f) return Lit(RgbOf(150, 156, 170), dx, dy, 1.2f);
            if (d2 <= 5.0f && dx + dy > 0) light *= 0.7f;  // shadow to the lower right
        }
    }
    // Streaks of rust running down from the top rivets of some plates.
    if (Random01(plate, 1, 44) < 0.5f && (inX == 5 || inX == 6) && inY > 7 && inY < 20 &&
        Random01(x, y, 45) < 0.55f) {
        return RgbOf(120, 70, 40) * light;
    }
    return base * light;
}

// Rounded boulders in dark crevices, with moss creeping over their tops.
Rgb MossTexel(int x, int y) {
    // Each 16-texel cell holds one jittered rock centre. A texel belongs to the nearest centre,
    // and the gap between the two smallest distances tells how near it is to a neighbouring rock.
    constexpr int kCell = 16;
    float d1 = 1e9f;
    float d2 = 1e9f;
    float centreX = 0.0f;
    float centreY = 0.0f;
    int nearest = 0;
    for (int cy = -1; cy <= 5; ++cy) {
        for (int cx = -1; cx <= 4; ++cx) {
            // The extra columns repeat the jitter of the opposite side, -1 as 3 and 4 as 0, while
            // the position stays unwrapped, so rocks continue across the left and right sides.
            // Rows are not wrapped.
            const int wrapped = Wrap64(cx * kCell) / kCell;
            const float fx = Fx(cx * kCell) + 3.0f + 10.0f * Random01(wrapped, cy, 51);
            const float fy = Fx(cy * kCell) + 3.0f + 10.0f * Random01(wrapped, cy, 52);
            const float dx = Fx(x) + 0.5f - fx;
            // Stretching the vertical distance makes the rocks wider than they are tall.
            const float dy = (Fx(y) + 0.5f - fy) * 1.15f;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < d1) {
                // The old nearest becomes second nearest, so it must be saved before d1 is
                // overwritten.
                d2 = d1;
                d1 = d;
                centreX = dx;
                centreY = dy;
                // Built from the wrapped column so both halves of a rock cut by the side share a
                // colour; cy spans less than 16, so numbers do not collide.
                nearest = wrapped * 16 + cy;
            } else if (d < d2) {
                d2 = d;
            }
        }
    }
    // Zero midway between two centres and growing inwards: distances 5 and 6 give 1, a crevice,
    // while 3 and 9 give 6, where the rim shading ends.
    const float edge = d2 - d1;
    const float speck = Random01(x, y, 53);
    if (edge < 1.6f) return RgbOf(28, 30, 22) * (0.8f + speck * 0.4f);
    const float rim = std::min(1.0f, edge / 6.0f);
    const float ux = centreX / 11.0f;
    const float uy = centreY / 11.0f;
    const float light = (0.85f - 0.45f * (ux * 0.55f + uy * 0.8f)) * (0.55f + 0.45f * rim);
    const float mottle = FractalNoise(Fx(x), Fx(y), 8, kSize, 54);
    Rgb rock = Mix(RgbOf(104, 98, 86), RgbOf(90, 92, 96), Random01(nearest, 0, 55));
    rock = rock * (0.78f + mottle * 0.4f + speck * 0.1f);
    // Moss on the upper side of each rock and in damp patches.
    const float damp = FractalNoise(Fx(x), Fx(y), 16, kSize, 56);
    // uy is negative above the rock's centre, so only the upper half gains from the second term;
    // the last favours texels near crevices.
    const float moss = damp * 0.9f + std::max(0.0f, -uy) * 0.45f + (1.0f - rim) * 0.2f;
    if (moss > 0.78f) {
        const Rgb green = Mix(RgbOf(60, 112, 36), RgbOf(96, 140, 44), speck);
        return green * std::max(0.5f, light + 0.1f) * Grime(y);
    }
    return rock * std::max(0.3f, light) * Grime(y);
}

Rgb MaterialTexel(int material, int x, int y) {
    switch (material) {
        case 0:
            return BrickTexel(x, y);
        case 1:
            return StoneTexel(x, y);
        case 2:
            return WoodTexel(x, y);
        case 3:
            return MetalTexel(x, y);
        default:
            return MossTexel(x, y);
    }
}

}  // namespace

IndexedImage DrawWallTexture(int k) {
    // Numbers outside 0 to 9 fall to the first or last material. For example, k = 7 is material 3
    // at 0.7 light, the shaded metal.
    const int material = std::clamp(k / 2, 0, 4);
    const float light = k % 2 == 0 ? 1.0f : 0.7f;
    Canvas canvas = MakeCanvas(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x)
            Plot(canvas, x, y, MaterialTexel(material, x, y) * light);
    }
    return Quantize(canvas, {.dither = 0.55f, .darkIndex = 0, .patternX = 0, .patternY = 0});
}

}  // namespace kelvorn::assets
