// Sprites: monsters, items and the weapon, drawn column by column after the wall slice.
#pragma once

#include <cstdint>

#include "game/render/renderer.h"

// Per view row of the column being drawn: the size of the sprite whose pixel is there.
extern int32_t RowDepth[ViewHeight];

// Writes bearing, distance, viewSize (at most 499) and the raw and wrapped view extents
// of actor i, from its position and the player's. An actor on the player's own spot is
// straight ahead at distance 0.
void ComputeActorView(int i);
// Draws into viewFrame every active sprite whose extents cover ColumnSlice.angle and whose
// size lies above the column's wallRowLimit and below 251; black texels are transparent
// and the larger sprite wins each row. Never reads outside a scale array or the atlas's
// pictures.
void DrawColumnSprites(int column);
// Lays the weapon over view columns 128..191, rows 88..151; black texels are transparent.
void DrawWeapon(int column);
