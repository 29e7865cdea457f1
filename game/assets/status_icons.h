// The status panel's icons. Each icon is drawn on its slot's own background, because the
// game copies whole rectangles: bright icons for full slots, dimmed ones (kept in the
// layout itself) for empty slots.
#pragma once

#include "game/assets/canvas.h"

namespace kelvorn::assets {

enum class StatusIcon { kEnergy, kAmmo, kKey };

struct StatusRow {
    StatusIcon icon;
    int firstX;  // slot i is at firstX + i * step, row y of the layout
    int y;
    int step;
    int slots;
    int width;
    int height;
    int brightX;  // column of the bright icon in the atlas's icon strip
};

constexpr StatusRow kStatusRows[3] = {
    {StatusIcon::kEnergy, 398, 151, 13, 10, 13, 16, 0},
    {StatusIcon::kAmmo, 399, 168, 13, 10, 13, 15, 13},
    {StatusIcon::kKey, 398, 185, 22, 6, 22, 15, 26},
};

IndexedImage DrawStatusIcon(StatusIcon icon, bool bright);

}  // namespace kelvorn::assets
