// The ten wall textures: five materials, each as a lit face (even index, faces of constant
// x) and a shaded face (odd index, faces of constant y), so that corners read clearly.
#pragma once

#include "game/assets/canvas.h"

namespace kelvorn::assets {

constexpr int kWallSize = 64;
constexpr int kWallTextureCount = 10;

// Texture k = 0..9: material k / 2 (brick, stone blocks, wood panels, metal plates, mossy
// rock), darker when k is odd. Tiles horizontally.
IndexedImage DrawWallTexture(int k);

}  // namespace kelvorn::assets
