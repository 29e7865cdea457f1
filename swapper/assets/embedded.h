// Ornavel's pictures, built into the program as the bytes of their resource images.
#pragma once

#include "platform/core/embedded.h"

// Bitmap 102 (8 bits, 182 by 36) or 110 (2 bits, 185 by 37): a packed DIB whose 40-byte header
// has a negative height (rows stored top row first), then its colour table (256 or 4 entries)
// and rows padded to 4 bytes. {nullptr, 0} for any other id.
plat::EmbeddedBytes EmbeddedProductPicture(int id);

// Icon 104, the tray icon: a packed 8-bit DIB of 16 by 16 in the format of Kelvorn's icon 202
// (3-3-2 colour table, rows top first, index 0 transparent).
plat::EmbeddedBytes EmbeddedTrayIcon();
