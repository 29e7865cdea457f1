// Wall casting and frame composition: one ray per view column through the 64-unit grid,
// a textured slice per column, then the column's sprites and the weapon.
#include "game/render/frame.h"

#include <climits>
#include <cstring>

#include "game/render/sprites.h"
#include "game/render/tables.h"
#include "game/world/combat.h"
#include "game/world/frame_results.h"
#include "game/world/game_state.h"
#include "platform/drawing/gdi.h"

// what the last frame leaves for shooting
// the column being drawn
ColumnSliceInfo ColumnSlice;

namespace {

constexpr int HalfView = ViewWidth / 2;  // columns left of the centre column
constexpr int SliceCentreRow = 75;
constexpr int NearWallDepth = 500;                  // from here on no scale table is tall enough
constexpr int LargestScaled = ScaleTableCount - 2;  // 499: heights above use the last one

// Texture pair of a wall character: '1'..'5' have their own, every other wall uses '1''s.
int WallPair(char wall) {
    return (wall >= '1' && wall <= '5') ? wall - '1' : 0;
}

}  // namespace

// Reads: playerX/Y (given), the grid, TanTable, CotTable, the step and 1/sin, 1/cos tables.
//
// Each walk runs on its own to its hit: they are independent, so this meets the same two
// walls as walking both at once. A walk's fixed coordinate (the column of a column line,
// the row of a row line) stays inside the grid for a number of crossings known in advance.
RayHit CastRay(int angle, int px, int py) {
    const int a = angle;
    // the level's bytes: cell (row, column) at row * 51 + column
    const char* const level =
        reinterpret_cast<const char*>(&gameState.levels[gameState.levelIndex]);

    // Column-line walk: faces of constant x, crossed at height yc.
    int column;
    int columnStep;
    int x;
    if (a < 480 || a >= 1440) {
        x = (px & 0xFFC0) + 64;
        column = x >> 6;
        columnStep = 1;
    } else {
        x = px & 0xFFC0;
        column = (x - 1) >> 6;
        columnStep = -1;
    }
    double yc = TanTable[a] * (x - px) + py;
    const double yStep = YStepTable[a];
    char wv = '1';  // past the grid's side
    if (column >= 0 && column < MapColumns) {
        int crossings = columnStep > 0 ? MapColumns - column : column + 1;
        const char* cells = level + column;
        for (; crossings > 0; --crossings) {
            const int row = static_cast<int>(yc) >> 6;
            if (static_cast<unsigned>(row) >= static_cast<unsigned>(MapRows)) break;
            const char cell = cells[row * MapRowBytes];
            if (cell != ' ') {
                wv = cell;
                break;
            }
            yc = yc + yStep;
            cells += columnStep;
        }
    }
    const int dv = static_cast<int>((yc - py) * InvSinTable[a]);

    // Row-line walk: faces of constant y, crossed at position xc.
    int row;
    int rowStep;
    int y;
    if (a >= 960) {
        y = py & 0xFFC0;
        row = (y - 1) >> 6;
        rowStep = -1;
    } else {
        y = (py & 0xFFC0) + 64;
        row = y >> 6;
        rowStep = 1;
    }
    double xc = CotTable[a] * (y - py) + px;
    const double xStep = XStepTable[a];
    char wh = '1';  // past the grid's top or bottom
    if (row >= 0 && row < MapRows) {
        int crossings = rowStep > 0 ? MapRows - row : row + 1;
        const char* cells = level + row * MapRowBytes;
        for (; crossings > 0; --crossings) {
            const int col = static_cast<int>(xc) >> 6;
            if (static_cast<unsigned>(col) >= static_cast<unsigned>(MapColumns)) break;
            const char cell = cells[col];
            if (cell != ' ') {
                wh = cell;
                break;
            }
            xc = xc + xStep;
            cells += rowStep * MapRowBytes;
        }
    }
    const int dh = static_cast<int>((xc - px) * InvCosTable[a]);

    RayHit hit;
    if (dv < dh) {
        hit.distance = dv;
        hit.textureIndex = 2 * WallPair(wv);
        hit.textureColumn = static_cast<int>(yc) & 63;
    } else {
        hit.distance = dh;
        hit.textureIndex = 2 * WallPair(wh) + 1;
        hit.textureColumn = static_cast<int>(xc) & 63;
    }
    return hit;
}

// Sets: ColumnDepth[column], ColumnSlice. Reads: ProjectionTable, ScaleTables.
void SetUpSlice(int column, int angle, const RayHit& hit) {
    // A hit distance of 0 is the largest height there is: the near-wall rule fills the view.
    const int p =
        hit.distance == 0 ? INT_MAX : static_cast<int>(ProjectionTable[column] / hit.distance);
    ColumnDepth[column] = p - 1;

    const int pc = p >= NearWallDepth ? LargestScaled : p;
    ColumnSliceInfo& slice = ColumnSlice;
    slice.scaleTable = pc >= 1 ? ScaleTables[pc - 1] : nullptr;
    int visible;
    if (pc >= ViewHeight) {
        slice.firstTextureRow = (pc - ViewHeight) >> 1;
        visible = ViewHeight - 1;
    } else {
        slice.firstTextureRow = 0;
        visible = pc;
    }
    slice.wallRowLimit = visible - 1;
    slice.topRow = SliceCentreRow - (visible >> 1);
    slice.textureIndex = hit.textureIndex;
    slice.textureColumn = hit.textureColumn;
    slice.column = column;
    slice.angle = angle;
}

namespace {

// Reads: ColumnSlice, ColumnDepth[column], the atlas. Sets: viewFrame column `column`.
void DrawWallSlice(int column) {
    const ColumnSliceInfo& slice = ColumnSlice;
    const int depth = ColumnDepth[column];
    const uint8_t* texture = atlasPixels + 64 * slice.textureIndex + slice.textureColumn;
    uint8_t* dest = viewFrame.pixels + slice.topRow * ViewWidth + column;

    if (depth < NearWallDepth) {
        const int first = slice.firstTextureRow;
        const int32_t* scale = slice.scaleTable + first;
        const int32_t* const end = scale + (depth < ViewHeight ? depth : ViewHeight);
        // Four rows a round: one scale read, one texel read and one write per pixel.
        for (; end - scale >= 4; scale += 4, dest += 4 * ViewWidth) {
            dest[0] = texture[scale[0]];
            dest[ViewWidth] = texture[scale[1]];
            dest[2 * ViewWidth] = texture[scale[2]];
            dest[3 * ViewWidth] = texture[scale[3]];
        }
        for (; scale < end; ++scale, dest += ViewWidth)
            *dest = texture[*scale];
    } else {
        // Closer than the last scale table: the middle rows of the texture, computed here.
        const int first = (depth - ViewHeight) >> 1;
        const double ratio = 64.0 / depth;
        for (int i = first + 1; i <= first + ViewHeight; ++i) {
            const int row = static_cast<int>(i * ratio + 0.5);
            *dest = texture[TextureRowBytes * row];
            dest += ViewWidth;
        }
    }
}

}  // namespace

void DrawColumn(int column) {
    DrawWallSlice(column);
    DrawColumnSprites(column);
    DrawWeapon(column);
}

// Reads: the player, the actors, the grid, the tables, the atlas, ViewBackground.
// Sets: viewFrame, ColumnDepth, ColumnSlice, the actors' view fields (and through
// TouchActors whatever the touch rules change). Draws the view on windowDC at (40, 40).
void RenderFrame() {
    RenderGuard guard(RenderLock());
    // Nothing to draw with before InitRenderer or after ReleaseRenderer.
    if (viewFrame.pixels == nullptr || atlasPixels == nullptr || TanTable == nullptr) return;

    std::memcpy(viewFrame.pixels, ViewBackground, sizeof ViewBackground);

    // Actor pass: view fields, then the touch rules; the key ends the pass.
    const int count = gameState.actorCount;
    for (int i = 0; i < count; ++i) {
        if (gameState.actors[i].zone > gameState.keys) continue;
        ComputeActorView(i);
        if (TouchActors(i)) break;
    }

    // Column pass, left to right: column c looks at playerAngle - 160 + c.
    const int px = gameState.playerX;
    const int py = gameState.playerY;
    int angle = (gameState.playerAngle - HalfView) % AngleUnits;
    if (angle < 0) angle += AngleUnits;
    // The sprites are taken once for all columns, and the weapon, which only ever covers
    // what is drawn in its own column, is laid over all its columns at the end: the same
    // pixels as DrawColumn on every column.
    static SpriteList sprites;
    CollectSprites(&sprites, angle, ViewWidth);
    for (int c = 0; c < ViewWidth; ++c) {
        SetUpSlice(c, angle, CastRay(angle, px, py));
        DrawWallSlice(c);
        DrawSpriteSlices(c, sprites);
        if (++angle == AngleUnits) angle = 0;
    }
    DrawWeaponOverView();

    plat::BitBlt(windowDC, ViewLeft, ViewTop, ViewWidth, ViewHeight, viewFrame.dc, 0, 0,
                 plat::SRCCOPY);
}
