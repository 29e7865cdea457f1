// Wall casting and frame composition.
#pragma once

#include <cstdint>

#include "game/render/renderer.h"

// Per view column of the last frame: the projected wall height minus one.
extern int32_t ColumnDepth[ViewWidth];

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

// Composes one frame in viewFrame and copies it to the window at (40, 40). Takes the
// render lock.
void RenderFrame();
// Draws the wall slice of ColumnSlice, then the sprites and the weapon of the column.
void DrawColumn(int column);
