// The six monster types, five pictures each, as the game addresses them.
#pragma once

#include "game/assets/canvas.h"

namespace kelvorn::assets {

constexpr int kMonsterTypes = 6;
constexpr int kMonsterFrames = 5;  // StrideA, StrideB, HurtA, HurtB, Finished

// Frame `frame` of monster `type`, 64 by 64, feet on the bottom row; the corpse (frame 4)
// lies on the floor.
IndexedImage DrawMonsterFrame(int type, int frame);

}  // namespace kelvorn::assets
