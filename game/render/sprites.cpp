// Sprites: every active actor's place in the view, computed once per frame, and the
// slices of the monsters, items and the weapon drawn column by column.
#include "game/render/sprites.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "game/render/frame.h"
#include "game/render/tables.h"
#include "game/world/game_state.h"

// per view row of the column being drawn: the size of what is drawn there
int32_t RowDepth[ViewHeight];

namespace {

constexpr double TwoPi = 6.283185308;
constexpr double Epsilon = 0.0003272;
constexpr int CentreColumn = 160;
constexpr int LargestView = 499;
constexpr int LargestSprite = 250;  // nearer sprites are not drawn
constexpr int LastPictureColumn = 63;
constexpr int ItemPictures = 40960;     // row 64
constexpr int MonsterPictures = 81920;  // row 128
constexpr int MonsterBand = 40960;      // 64 rows: two monster types
constexpr int WeaponColumn = 448;       // atlas column of view column 0's weapon texel
constexpr int FirstWeaponColumn = 128;
constexpr int LastWeaponColumn = 191;
constexpr int WeaponTopRow = 88;
constexpr int WeaponRows = 64;

// Byte offset of the top-left texel of an actor's picture.
int PictureOffset(int type, int state) {
    if (type >= FirstItemType) return ItemPictures + 64 * type;
    return MonsterPictures + MonsterBand * (type >> 1) + 320 * (type & 1) + 64 * state;
}

}  // namespace

// Reads: the player, actor i's position, InvSinTable, InvCosTable, ProjectionTable.
// Sets: actor i's bearing, distance, viewSize and the raw and wrapped view extents.
void ComputeActorView(int i) {
    Actor& actor = gameState.actors[i];
    const int dx = actor.x - gameState.playerX;
    const int dy = actor.y - gameState.playerY;

    int b;
    int distance;
    if (dx == 0 && dy == 0) {
        // On the player's own spot: straight ahead, and as near as anything can be.
        b = gameState.playerAngle;
        distance = 0;
    } else {
        // A zero dx gives an infinite quotient and a bearing of a quarter turn.
        b = static_cast<int>(std::atan(static_cast<double>(dy) / static_cast<double>(dx)) * 1920.0 /
                                 TwoPi -
                             Epsilon);
        if (dx < 0) b += HalfTurn;
        if (b < 0) b += AngleUnits;
        if (std::abs(dx) < std::abs(dy)) {
            distance = std::abs(static_cast<int>(dy * InvSinTable[b]));
        } else {
            distance = std::abs(static_cast<int>(dx * InvCosTable[b]));
        }
    }

    int size =
        distance == 0 ? LargestView : static_cast<int>(ProjectionTable[CentreColumn] / distance);
    if (size > LargestView) size = LargestView;

    const int half = size >> 1;
    const int leftRaw = b - half;
    const int rightRaw = b + half;
    int left = leftRaw;
    int right = rightRaw;
    if (leftRaw < 0) {
        left += AngleUnits;
        right += AngleUnits;
    } else if (rightRaw > AngleUnits) {
        left -= AngleUnits;
        right -= AngleUnits;
    }

    actor.bearing = b;
    actor.distance = distance;
    actor.viewSize = size;
    actor.viewLeftRaw = leftRaw;
    actor.viewRightRaw = rightRaw;
    actor.viewLeft = left;
    actor.viewRight = right;
}

// Reads: the actors, keys. Sets: *list.
void CollectSprites(SpriteList* list) {
    const int keys = gameState.keys;
    const int count = gameState.actorCount;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const Actor& actor = gameState.actors[i];
        if (actor.zone > keys) continue;
        const int size = actor.viewSize;
        if (size > LargestSprite) continue;
        const int type = actor.type;
        const int state = actor.state;
        if (type >= FirstItemType && state == Finished) continue;
        SpriteList::Entry& e = list->entries[n++];
        e.size = size;
        e.left = actor.viewLeft;
        e.right = actor.viewRight;
        e.leftRaw = actor.viewLeftRaw;
        e.rightRaw = actor.viewRightRaw;
        e.picture = PictureOffset(type, state);
    }
    list->count = n;
}

// Reads: ColumnSlice (angle, wallRowLimit), the list, ScaleTables, the atlas.
// Sets: viewFrame column `column`, RowDepth.
void DrawSpriteSlices(int column, const SpriteList& list) {
    const int angle = ColumnSlice.angle;
    const int wallLimit = ColumnSlice.wallRowLimit;
    bool rowDepthSet = false;

    for (int i = 0; i < list.count; ++i) {
        const SpriteList::Entry& e = list.entries[i];
        const int size = e.size;
        if (size <= wallLimit) continue;
        int k;
        if (e.left <= angle && angle <= e.right) {
            k = angle - e.left;
        } else if (e.leftRaw <= angle && angle <= e.rightRaw) {
            k = angle - e.leftRaw;
        } else {
            continue;
        }
        const int32_t* scale = ScaleTables[size];
        // An even size spans one angle more than its scale array: that one shows the last
        // picture column.
        const int u = k < size ? scale[k] / TextureRowBytes : LastPictureColumn;

        if (!rowDepthSet) {
            for (int32_t& depth : RowDepth)
                depth = wallLimit;
            rowDepthSet = true;
        }

        const int first = size >= ViewHeight ? (size - ViewHeight) >> 1 : 0;
        int top = 75 - (size >> 1);
        if (top < 0) top = 0;
        const int end = first + (size < ViewHeight ? size : ViewHeight);
        const uint8_t* picture = atlasPixels + e.picture + u;
        uint8_t* dest = viewFrame.pixels + top * ViewWidth + column;
        int32_t* depth = RowDepth + top;
        for (const int32_t *s = scale + first, *sEnd = scale + end; s < sEnd;
             ++s, ++depth, dest += ViewWidth) {
            const uint8_t texel = picture[*s];
            if (texel != 0 && *depth < size) {
                *dest = texel;
                *depth = size;
            }
        }
    }
}

// Reads: ColumnSlice (angle, wallRowLimit), the actors, keys, ScaleTables, the atlas.
// Sets: viewFrame column `column`, RowDepth.
void DrawColumnSprites(int column) {
    SpriteList list;
    CollectSprites(&list);
    DrawSpriteSlices(column, list);
}

// Reads: the weapon picture. Sets: viewFrame column `column`, rows 88..151.
void DrawWeapon(int column) {
    if (column < FirstWeaponColumn || column > LastWeaponColumn) return;
    const uint8_t* texel = atlasPixels + 64 * TextureRowBytes + WeaponColumn + column;
    uint8_t* dest = viewFrame.pixels + WeaponTopRow * ViewWidth + column;
    for (int r = 0; r < WeaponRows; ++r) {
        const uint8_t t = *texel;
        *dest = t != 0 ? t : *dest;
        texel += TextureRowBytes;
        dest += ViewWidth;
    }
}

// Reads: the weapon picture. Sets: viewFrame columns 128..191, rows 88..151.
void DrawWeaponOverView() {
    constexpr int width = LastWeaponColumn - FirstWeaponColumn + 1;
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr uint64_t high = 0x8080808080808080ULL;
    for (int r = 0; r < WeaponRows; ++r) {
        const uint8_t* texel =
            atlasPixels + (64 + r) * TextureRowBytes + WeaponColumn + FirstWeaponColumn;
        uint8_t* dest = viewFrame.pixels + (WeaponTopRow + r) * ViewWidth + FirstWeaponColumn;
        // Eight texels at a time: a byte's top bit marks it non-zero, and the non-zero
        // bytes replace the view's.
        for (int u = 0; u < width; u += 8) {
            uint64_t t;
            uint64_t d;
            std::memcpy(&t, texel + u, 8);
            std::memcpy(&d, dest + u, 8);
            const uint64_t opaque = (((t & low7) + low7) | t) & high;
            const uint64_t mask = (opaque >> 7) * 0xFF;
            d = (t & mask) | (d & ~mask);
            std::memcpy(dest + u, &d, 8);
        }
    }
}
