// Ornavel's own art: the product picture of its status and About dialogs (an 8-bit and a 2-bit
// version), its tray icon, and a few wallpapers for a demo device.
#pragma once

#include <string>
#include <vector>

#include "game/assets/canvas.h"
#include "swapper/assets/bitmap_files.h"

namespace ornavel::assets {

// Bitmap 102: 182 by 36, for displays of 8 bits or more.
inline constexpr int kProductWidth8 = 182;
inline constexpr int kProductHeight8 = 36;
// Bitmap 110: 185 by 37, for displays of fewer than 8 bits.
inline constexpr int kProductWidth2 = 185;
inline constexpr int kProductHeight2 = 37;
// Icon 104.
inline constexpr int kTrayIconSize = 16;

// The product picture drawn at a size: a framed landscape beside "ORNAVEL" and a subtitle.
Canvas DrawProductPicture(int width, int height);

// The tray icon: a small framed landscape; outside the frame is transparent (index 0).
IndexedImage BuildTrayIcon();

// One wallpaper of the demo device's "new" folder: a file name and the file's bytes.
struct DemoWallpaper {
    std::string name;
    Bytes bytes;
};

// Four pictures of both kinds: an 8-bit and a 24-bit ".bmp", two ".2bp"; about 330 KB.
std::vector<DemoWallpaper> BuildDemoWallpapers();

}  // namespace ornavel::assets
