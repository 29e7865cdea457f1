// devsetup's pictures, built into the program as the bytes of their resource images.
#pragma once

#include "platform/core/embedded.h"

// Icon 108: a packed 8-bit DIB of 32 by 32 (negative height: rows top first; 3-3-2 colour table;
// index 0 transparent).
plat::EmbeddedBytes EmbeddedSetupIcon();
