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

namespace {

// The box of a picture's texels other than black: its columns and texture rows. False when
// the picture is black all over.
bool VisibleBox(const uint8_t* picture, int* firstColumn, int* lastColumn, int* topRow,
                int* bottomRow) {
    uint64_t columns[8] = {};  // every row ORed together, eight texels a word
    *topRow = -1;
    for (int r = 0; r < 64; ++r) {
        uint64_t any = 0;
        for (int w = 0; w < 8; ++w) {
            uint64_t texels;
            std::memcpy(&texels, picture + r * TextureRowBytes + 8 * w, 8);
            columns[w] |= texels;
            any |= texels;
        }
        if (any == 0) continue;
        if (*topRow < 0) *topRow = r;
        *bottomRow = r;
    }
    if (*topRow < 0) return false;
    uint8_t seen[64];
    std::memcpy(seen, columns, sizeof seen);
    *firstColumn = 0;
    while (seen[*firstColumn] == 0)
        ++*firstColumn;
    *lastColumn = 63;
    while (seen[*lastColumn] == 0)
        --*lastColumn;
    return true;
}

// Whether any angle a of 0..1919 with low <= a <= high lies in the view's angles
// [first, first + count), which may wrap at 1920.
bool CoversAny(int low, int high, int first, int count) {
    if (low < 0) low = 0;
    if (high > AngleUnits - 1) high = AngleUnits - 1;
    if (low > high) return false;
    const int last = first + count - 1;
    if (last < AngleUnits) return low <= last && first <= high;
    return first <= high || low <= last - AngleUnits;
}

}  // namespace

// Reads: the actors, keys, ScaleTables, the pictures. Sets: *list.
void CollectSprites(SpriteList* list, int firstAngle, int angles) {
    const int keys = gameState.keys;
    const int count = gameState.actorCount;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const Actor& actor = gameState.actors[i];
        if (actor.zone > keys) continue;
        // No column's wall limit is below -1, so no size below 0 is ever drawn.
        const int size = actor.viewSize;
        if (size < 0 || size > LargestSprite) continue;
        const int type = actor.type;
        const int state = actor.state;
        if (type >= FirstItemType && state == Finished) continue;
        const int left = actor.viewLeft;
        const int right = actor.viewRight;
        const int leftRaw = actor.viewLeftRaw;
        const int rightRaw = actor.viewRightRaw;
        if (!CoversAny(left, right, firstAngle, angles) &&
            !CoversAny(leftRaw, rightRaw, firstAngle, angles)) {
            continue;
        }

        SpriteList::Entry& e = list->entries[n];
        e.picture = PictureOffset(type, state);
        int topRow;
        int bottomRow;
        if (!VisibleBox(atlasPixels + e.picture, &e.firstColumn, &e.lastColumn, &topRow,
                        &bottomRow)) {
            continue;
        }
        // The scaled rows in view, narrowed to those whose texture row is in the box.
        const int first = size >= ViewHeight ? (size - ViewHeight) >> 1 : 0;
        const int end = first + (size < ViewHeight ? size : ViewHeight);
        int top = 75 - (size >> 1);
        if (top < 0) top = 0;
        const int32_t* scale = ScaleTables[size];
        int begin = first;
        while (begin < end && scale[begin] < topRow * TextureRowBytes)
            ++begin;
        int stop = end;
        while (stop > begin && scale[stop - 1] > bottomRow * TextureRowBytes)
            --stop;
        if (begin >= stop) continue;

        e.size = size;
        e.left = left;
        e.right = right;
        e.leftRaw = leftRaw;
        e.rightRaw = rightRaw;
        e.rowBegin = begin;
        e.rowEnd = stop;
        e.viewRow = top + (begin - first);
        ++n;
    }
    list->count = n;
}

// Reads: ColumnSlice (angle, wallRowLimit), the list, ScaleTables, the atlas.
// Sets: viewFrame column `column`, RowDepth. Slices that show only black are skipped
// whole: they would change nothing but RowDepth, which the next slice drawn in the column
// sets up itself.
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
        if (u < e.firstColumn || u > e.lastColumn) continue;

        if (!rowDepthSet) {
            for (int32_t& depth : RowDepth)
                depth = wallLimit;
            rowDepthSet = true;
        }

        const uint8_t* picture = atlasPixels + e.picture + u;
        uint8_t* dest = viewFrame.pixels + e.viewRow * ViewWidth + column;
        int32_t* depth = RowDepth + e.viewRow;
        for (const int32_t *s = scale + e.rowBegin, *sEnd = scale + e.rowEnd; s < sEnd;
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
    CollectSprites(&list, ColumnSlice.angle, 1);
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
