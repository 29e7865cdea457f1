// The two monsters that do not walk on two legs: the slime (type 2) and the spider
// (type 5).
#pragma once

#include "game/assets/canvas.h"

namespace kelvorn::assets {

IndexedImage DrawSlimeFrame(int frame);
IndexedImage DrawSpiderFrame(int frame);

}  // namespace kelvorn::assets
