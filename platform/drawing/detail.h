// Internals of the drawing layer shared with the layers above it. Not for programs.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/drawing/gdi.h"

namespace plat::detail {

// ---- an 8-bit picture with its colours: the screen, or a bitmap section
struct Surface {
    std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool topDown = true;
    const RgbQuad* colors = nullptr;  // 256 entries
    int colorCount = 256;
    // Changes whenever the colours change, so cached colour mappings stay right.
    std::uint64_t colorStamp = 0;
    std::uint8_t* Row(int y) const {
        return pixels + static_cast<std::ptrdiff_t>(topDown ? y : height - 1 - y) * stride;
    }
};
std::uint64_t NewColorStamp();
void DefaultPalette(RgbQuad* palette);

// The screen surface with its system palette. Every drawing on it holds ScreenMutex.
struct Screen {
    int width = 640;
    int height = 240;
    std::vector<std::uint8_t> pixels;
    RgbQuad palette[256];
    Surface surface;
};
Screen& TheScreen();
std::mutex& ScreenMutex();
// Gives the screen another size (cleared to index 0); before any window is made.
void SetScreenSize(int width, int height);
// Marks the screen changed so the presenter shows it again.
void MarkScreenDirty();
bool TakeScreenDirty();
// The screen as 24-bit RGB rows, top row first.
void ScreenToRgb(std::vector<std::uint8_t>* rgb);
// Nearest index of `color` among the surface's colours.
std::uint8_t NearestIndex(const Surface& surface, ColorRef color);

// ---- window device contexts: the window layer tells where a window lies on the screen
// (false when the handle is no window). Set by the window layer before its first window.
using WindowRectHook = bool (*)(Hwnd hwnd, Rect* screenRect);
void SetWindowRectHook(WindowRectHook hook);
bool WindowScreenRect(Hwnd hwnd, Rect* rect);

// ---- text
// Draws text on a surface (clipped to clip, origin already applied); returns its size.
bool DrawText(const Surface& target, const Rect& clip, int x, int y, const std::string& text,
              ColorRef textColor, ColorRef backColor, bool opaque, int* width, int* height);
bool MeasureText(const std::string& text, int* width, int* height);

}  // namespace plat::detail
