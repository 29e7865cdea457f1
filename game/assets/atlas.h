// The TEXTURE atlas: every picture of the game in one 640 by 576 8-bit image, and the
// window's small icon.
#pragma once

#include "game/assets/canvas.h"

namespace kelvorn::assets {

constexpr int kAtlasWidth = 640;
constexpr int kAtlasHeight = 576;
constexpr int kItemRow = 64;        // item pictures and the weapon
constexpr int kWeaponColumn = 576;  // also the picture of item type 9
constexpr int kMonsterRow = 128;    // three bands of 64 rows
constexpr int kLayoutRow = 320;     // the 640 by 240 screen layout
constexpr int kIconRow = 560;       // the bright status icons
constexpr int kSmallIconSize = 32;

IndexedImage BuildAtlas();
IndexedImage BuildSmallIcon();

}  // namespace kelvorn::assets
