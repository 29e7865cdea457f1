// Sprites: monsters, items and the weapon, drawn column by column after the wall slice.
#pragma once

#include <cstdint>

#include "game/render/renderer.h"
#include "game/world/game_state.h"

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

// The sprites that a frame can draw, in table order, as its actor pass left them: taken
// once per frame instead of once per column, each with the part of its picture that holds
// any texel other than black (the rest draws nothing).
struct SpriteList {
    struct Entry {
        int size;
        int left, right;              // the wrapped extents
        int leftRaw, rightRaw;        // the raw extents
        int32_t picture;              // atlas offset of the picture's top-left texel
        int firstColumn, lastColumn;  // picture columns with a visible texel
        int rowBegin, rowEnd;         // scaled rows that can show one
        int viewRow;                  // view row of scaled row rowBegin
    };
    Entry entries[MaxActors];
    int count = 0;
};
// Takes the active actors of at most 250 pixels that are not taken items, that cover any
// of the `angles` angles from firstAngle on (wrapping at 1920), and whose visible rows
// show any texel.
void CollectSprites(SpriteList* list, int firstAngle, int angles);
// DrawColumnSprites with a list taken at the start of the column pass.
void DrawSpriteSlices(int column, const SpriteList& list);
// The weapon over all its columns at once: the same pixels as DrawWeapon on each of them
// after the last sprite.
void DrawWeaponOverView();
