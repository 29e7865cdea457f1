// devsetup's pictures, drawn by its generator at build time.
#pragma once

#include "game/assets/canvas.h"

namespace devsetup::assets {

// Icon 108: 32 by 32 pixels.
inline constexpr int kSetupIconSize = 32;

// The installer's icon: a handheld PC, opened, with an arrow coming down onto its screen.
// Outside the drawing is transparent (index 0).
kelvorn::assets::IndexedImage BuildSetupIcon();

}  // namespace devsetup::assets
