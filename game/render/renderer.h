// The renderer's drawing objects: the texture atlas and its palette, the two offscreen
// pictures, the view background and the red brush. They live from InitRenderer to
// ReleaseRenderer; the atlas, the sounds and the tables until the process ends.
#pragma once

#include <cstdint>

#include "game/world/frame_results.h"
#include "platform/core/types.h"
#include "platform/drawing/gdi.h"

// One offscreen picture: a top-down 8-bit bitmap section with the atlas colours.
struct FrameBuffer {
    plat::Hbitmap bitmap = nullptr;
    plat::Hdc dc = nullptr;
    plat::Hgdiobj previousBitmap = nullptr;
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

constexpr int ViewHeight = 152;
constexpr int ViewLeft = 40;  // place of the view in the window
constexpr int ViewTop = 40;
constexpr int AtlasWidth = 640;
constexpr int AtlasHeight = 576;
constexpr int LayoutFirstRow = 320;  // atlas row of the screen layout

// the window and its device context
extern plat::Hwnd rendererWindow;
extern plat::Hdc windowDC;

// the atlas, read in place from the loaded resource
extern const plat::BitmapInfoHeader* atlasHeader;
extern const plat::RgbQuad* atlasColors;
extern const uint8_t* atlasPixels;  // pixel (x, row r) at 640 * r + x, row 0 at the top

// palette and picture description shared by the frame buffers
extern plat::BitmapInfo pictureInfo;
extern plat::Hpalette gamePalette;
extern plat::Hpalette previousWindowPalette;
extern plat::Hpalette previousLayoutPalette;

extern FrameBuffer viewFrame;     // 320 by 200: the 3-D view (rows 0..151 shown)
extern FrameBuffer ScreenLayout;  // 640 by 256: the screen layout and the icon strip
extern uint8_t ViewBackground[ViewHeight * ViewWidth];  // the layout's view window
extern plat::Hbrush RedBrush;

// What the renderer needs of the program that hosts it: the module whose resources it loads,
// and the error box for a start-up step that failed ("RayCaster" and the step's line).
struct RenderHost {
    plat::Hinstance instance = nullptr;
    void (*reportFailure)(const char* unit, int line) = nullptr;
};
extern RenderHost renderHost;

bool InitRenderer(plat::Hwnd window);
void ReleaseRenderer();
bool LoadTextureAtlas();
bool CreatePictureBuffer(int width, int height, plat::Hbitmap* bitmap, uint8_t** pixels);
bool CreateFrameBuffers();
