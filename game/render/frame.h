// Wall casting and frame composition.
#pragma once

#include <cstdint>

#include "game/render/renderer.h"

// Per view column of the last frame: the projected wall height minus one.

// What the column being drawn needs: set up by RenderFrame, read by DrawColumn and the
// sprites.
struct ColumnSliceInfo {
    int column = 0;
    int angle = 0;
    int textureIndex = 0;
    int textureColumn = 0;
    const int32_t* scaleTable = nullptr;
    int firstTextureRow = 0;
    int topRow = 0;
    int wallRowLimit = 0;  // visible slice height minus one
};
extern ColumnSliceInfo ColumnSlice;

// The nearest wall face that the ray of one angle meets.
struct RayHit {
    int distance = 0;  // along the ray, in world units; 0 when the player stands on the face
    int textureIndex = 0;
    int textureColumn = 0;  // 0..63, the hit point's place along the face
    bool operator==(const RayHit&) const = default;
};

// Walks the grid lines from (px, py) at angle 0..1919 until both the column-line and the
// row-line walk meet a wall; the nearer face wins, the row-line face on a tie. Cells
// outside the grid are wall '1'; wall characters other than '1'..'5' use the pair of '1'.
RayHit CastRay(int angle, int px, int py);
// Sets up ColumnSlice and ColumnDepth[column] for a ray's hit.
void SetUpSlice(int column, int angle, const RayHit& hit);

// Composes one frame in viewFrame and copies it to the window at (40, 40): the background,
// the actor pass (view fields, then the touch rules, up to the key), and 320 columns.
// Takes the render lock; allocates nothing; does nothing before the renderer is set up.
void RenderFrame();
// Draws the wall slice of ColumnSlice (P - 1 rows around row 75, the middle of the
// texture for taller slices, computed rows from a height of 501 on), then the sprites and
// the weapon of the column.
void DrawColumn(int column);
