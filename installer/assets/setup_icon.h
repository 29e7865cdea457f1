// setup's icon 129, drawn at build time.
#pragma once

#include "game/assets/canvas.h"

namespace setupart {

inline constexpr int kIconSize = 32;

// A handheld PC, lid open, with a green arrow coming down into it; outside is transparent
// (index 0).
kelvorn::assets::IndexedImage BuildSetupIcon();

}  // namespace setupart
