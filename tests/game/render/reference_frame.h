// The column pass written plainly from the game's rules, without any of the
// renderer's shortcuts: the guard that the renderer's faster code draws the same frame.
#pragma once

#include <cstdint>
#include <vector>

#include "game/render/frame.h"

// The plain cast: both walks advance in rounds, the column-line walk first.
RayHit ReferenceCast(int angle, int px, int py);

// Composes the view (rows 0..151) and the column depths from the background, the grid,
// the atlas and the actors' current view fields (no actor pass).
void ReferenceColumns(std::vector<uint8_t>* view, std::vector<int32_t>* depth);
