// Sprites: monsters, items and the weapon, drawn column by column after the wall slice.
#pragma once

#include <cstdint>

#include "game/render/renderer.h"

// Per view row of the column being drawn: the size of the sprite whose pixel is there.
extern int32_t RowDepth[ViewHeight];

// Writes bearing, distance, viewSize and the view extents of actor i.
void ComputeActorView(int i);
void DrawColumnSprites(int column);
void DrawWeapon(int column);
