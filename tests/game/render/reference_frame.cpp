/*
 * Composes a 320 by 152 view one screen column at a time. ReferenceColumns copies the background,
 * then for each column casts a ray, draws the wall slice, lays sprites over it and adds the weapon
 * last; later steps overwrite earlier ones, so their order decides what is seen. ReferenceCast
 * supplies the wall's distance and texture position, and SpritesOf takes the wall's height as the
 * depth that a sprite must exceed. Angles run from 0 to 1919, 480 being a quarter turn.
 */
#include "tests/game/render/reference_frame.h"

#include <climits>
#include <cstring>

#include "game/render/renderer.h"
#include "game/render/tables.h"
#include "game/world/game_state.h"

namespace {

// Anything but '1' to '5' counts as '1'. The cast doubles the result and adds 1 for hits on row
// lines, so '3' gives texture 4 or 5.
int Pair(char w) {
    return w >= '1' && w <= '5' ? w - '1' : 0;
}

void SpritesOf(int c, int a, int wallLimit, std::vector<uint8_t>* view) {
    int32_t rowDepth[152];
    bool started = false;
    for (int i = 0; i < gameState.actorCount; ++i) {
        const Actor& actor = gameState.actors[i];
        if (actor.zone > gameState.keys) continue;
        const int size = actor.viewSize;
        if (!(wallLimit < size && size < 251)) continue;
        if (actor.type >= 6 && actor.state == Finished) continue;
        int k;
        // A sprite across angle 0 has two forms of its interval: with -50..50 and 1870..1970,
        // angle 1900 gives k = 30 and angle 10 gives k = 60.
        if (actor.viewLeft <= a && a <= actor.viewRight) {
            k = a - actor.viewLeft;
        } else if (actor.viewLeftRaw <= a && a <= actor.viewRightRaw) {
            k = a - actor.viewLeftRaw;
        } else {
            continue;
        }
        // Both interval ends count, so an even size has one angle too many for its table:
        // 1000..1040 at size 40 reaches k = 40, which takes picture column 63.
        const int u = k < size ? ScaleTables[size][k] / 640 : 63;
        if (!started) {
            for (int32_t& d : rowDepth)
                d = wallLimit;
            started = true;
        }
        // Tall sprites are cropped to their middle: size 250 starts at its row 49 and fills view
        // rows 0..151.
        const int first = size >= 152 ? (size - 152) >> 1 : 0;
        int top = 75 - (size >> 1);
        if (top < 0) top = 0;
        const int end = std::min(first + size, first + 152);
        const int t = actor.type;
        const int f = actor.state;
        for (int j = first; j < end; ++j) {
            const int r = top + (j - first);
            const int s = ScaleTables[size][j];
            const int offset = t >= 6 ? s + 40960 + 64 * t + u
                                      : s + 81920 + 40960 * (t >> 1) + 320 * (t & 1) + 64 * f + u;
            const uint8_t texel = atlasPixels[offset];
            // Larger means nearer. The strict comparison lets the earlier actor keep a row at
            // equal sizes, and transparent texels leave the depth unchanged.
            if (texel != 0 && rowDepth[r] < size) {
                (*view)[r * 320 + c] = texel;
                rowDepth[r] = size;
            }
        }
    }
}

}  // namespace

RayHit ReferenceCast(int a, int px, int py) {
    int x, xStep, y, yStep;
    if (a < 480 || a >= 1440) {
        x = (px & 0xFFC0) + 64;
        xStep = 64;
    } else {
        x = px & 0xFFC0;
        xStep = -64;
    }
    if (a >= 960) {
        y = py & 0xFFC0;
        yStep = -64;
    } else {
        y = (py & 0xFFC0) + 64;
        yStep = 64;
    }
    double yc = TanTable[a] * (x - px) + py;
    double xc = CotTable[a] * (y - py) + px;
    bool vHit = false, hHit = false;
    int dv = 0, hv = 0, dh = 0, hh = 0;
    char wv = 0, wh = 0;
    while (!vHit || !hHit) {
        if (!vHit) {
            const int row = static_cast<int>(yc) >> 6;
            const int column = xStep > 0 ? x >> 6 : (x - 1) >> 6;
            const char cell = CellAt(row, column);
            if (cell == ' ') {
                yc = yc + YStepTable[a];
                x = x + xStep;
            } else {
                vHit = true;
                dv = static_cast<int>((yc - py) * InvSinTable[a]);
                hv = static_cast<int>(yc);
                wv = cell;
            }
        }
        if (!hHit) {
            const int column = static_cast<int>(xc) >> 6;
            const int row = yStep > 0 ? y >> 6 : (y - 1) >> 6;
            const char cell = CellAt(row, column);
            if (cell == ' ') {
                xc = xc + XStepTable[a];
                y = y + yStep;
            } else {
                hHit = true;
                dh = static_cast<int>((xc - px) * InvCosTable[a]);
                hh = static_cast<int>(xc);
                wh = cell;
            }
        }
    }
    // Both walks have ended here, so the distances can be compared; a tie goes to the row-line
    // hit.
    if (dv < dh) return RayHit{dv, 2 * Pair(wv), hv & 63};
    return RayHit{dh, 2 * Pair(wh) + 1, hh & 63};
}

void ReferenceColumns(std::vector<uint8_t>* view, std::vector<int32_t>* depth) {
    view->assign(320 * 152, 0);
    depth->assign(320, 0);
    std::memcpy(view->data(), ViewBackground, 320 * 152);
    int a = gameState.playerAngle - 160;
    if (a < 0) a += 1920;
    for (int c = 0; c < 320; ++c) {
        const RayHit hit = ReferenceCast(a, gameState.playerX, gameState.playerY);
        const int p =
            hit.distance == 0 ? INT_MAX : static_cast<int>(ProjectionTable[c] / hit.distance);
        const int d = p - 1;
        (*depth)[c] = d;
        // The stored depth stays unclamped; only the table index is held at 499.
        const int pc = p >= 500 ? 499 : p;
        const int first = pc >= 152 ? (pc - 152) >> 1 : 0;
        const int visible = pc >= 152 ? 151 : pc;
        const int top = 75 - (visible >> 1);
        const int b = 64 * hit.textureIndex + hit.textureColumn;
        if (d < 500) {
            for (int j = first; j < std::min(first + d, first + 152); ++j) {
                (*view)[(top + j - first) * 320 + c] = atlasPixels[ScaleTables[pc - 1][j] + b];
            }
        } else {
            // From 500 rows on, texture rows are computed directly for the middle 152: d = 500
            // gives f = 174 and texture rows 22 to 42.
            const int f = (d - 152) >> 1;
            const double ratio = 64.0 / d;
            for (int i = f + 1; i <= f + 152; ++i) {
                const int row = static_cast<int>(i * ratio + 0.5);
                (*view)[(i - f - 1) * 320 + c] = atlasPixels[640 * row + b];
            }
        }
        // The limit never exceeds 150, because visible stops at 151.
        SpritesOf(c, a, visible - 1, view);
        if (c >= 128 && c <= 191) {
            for (int r = 0; r < 64; ++r) {
                const uint8_t texel = atlasPixels[(64 + r) * 640 + 448 + c];
                if (texel != 0) (*view)[(88 + r) * 320 + c] = texel;
            }
        }
        if (++a == 1920) a = 0;
    }
}
