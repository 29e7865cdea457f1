// Pictures of the things that lie on the floor, and the player's gun.
#pragma once

#include "game/assets/canvas.h"

namespace kelvorn::assets {

constexpr int kSpriteSize = 64;

// Item type 6 (energy pack), 7 (key) or 8 (ammunition box), 64 by 64. Items stand on the
// floor: row 32 of the picture sits on the horizon and row 63 on the floor.
IndexedImage DrawItem(int type);

// The hand holding the gun, seen from behind, pointing up the middle of the view; its
// bottom row touches the bottom of the view. Also the picture of item type 9.
IndexedImage DrawWeapon();

}  // namespace kelvorn::assets
