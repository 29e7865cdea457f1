// setup's icon, built into the program as the bytes of its resource image.
#pragma once

#include "platform/core/embedded.h"

// Icon 129: a packed 8-bit DIB of 32 by 32 (3-3-2 colour table, rows top first, index 0
// transparent).
plat::EmbeddedBytes EmbeddedSetupIcon();
