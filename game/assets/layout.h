// The 640 by 240 screen layout: message bar, framed view window with its ceiling and
// floor, the title picture and the status panel with its dimmed slots.
#pragma once

#include "game/assets/canvas.h"

namespace kelvorn::assets {

constexpr int kLayoutWidth = 640;
constexpr int kLayoutHeight = 240;

// The 3-D view's rectangle; its pixels are the ceiling and floor behind the walls.
constexpr int kViewX = 40;
constexpr int kViewY = 40;
constexpr int kViewWidth = 320;
constexpr int kViewHeight = 152;

// The title picture, which the map overlay covers.
constexpr int kTitleX = 397;
constexpr int kTitleY = 39;
constexpr int kTitleWidth = 201;
constexpr int kTitleHeight = 108;

IndexedImage DrawScreenLayout();

}  // namespace kelvorn::assets
