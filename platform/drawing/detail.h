// Internals of the drawing layer shared with the layers above it. Not for programs.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/drawing/gdi.h"

namespace plat::detail {

// ---- an 8-bit picture with its colours: the screen, a window's surface, a bitmap section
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

// The screen: what the presenter shows. Windows draw on surfaces of their own; the screen is
// composed from them (see SetComposeHook) wherever something changed. Every drawing on the
// screen or on a window's surface holds ScreenMutex, taken before the window layer's lock.
struct Screen {
    int width = 640;
    int height = 240;
    std::vector<std::uint8_t> pixels;
    RgbQuad palette[256];
    Surface surface;
    Rect stale;  // screen area to compose again from the windows
};
Screen& TheScreen();
std::mutex& ScreenMutex();
// Gives the screen another size (at start, before any window) and clears it.
void ResizeScreen(int width, int height);
// Marks the screen changed so the presenter shows it again.
void MarkScreenDirty();
bool TakeScreenDirty();
// An area of the screen whose windows changed: composed again before the screen is read.
// Caller holds ScreenMutex.
void MarkScreenStale(const Rect& area);
// Composes the stale area. Caller holds ScreenMutex.
void ComposeStaleLocked();
// The screen as 24-bit RGB rows, top row first.
void ScreenToRgb(std::vector<std::uint8_t>* rgb);
// Nearest index of `color` among the surface's colours.
std::uint8_t NearestIndex(const Surface& surface, ColorRef color);

// ---- composition and window drawing, supplied by the window layer
// Draws the windows over `area` of the screen's pixels, bottom to top. Called with
// ScreenMutex held.
using ComposeHook = void (*)(const Rect& area);
void SetComposeHook(ComposeHook hook);

// Where a window's device context draws: a window's surface, the clip rectangle and the
// origin in surface coordinates, and where the surface lies on the screen.
struct WindowTarget {
    Surface surface;
    Rect clip;
    int originX = 0;
    int originY = 0;
    int screenX = 0;  // the surface's top-left corner on the screen
    int screenY = 0;
    bool shown = false;  // the surface is part of the screen now
};
// Resolves the target of a window's context: its client area, or the whole window when
// `whole`. False when the handle is no window. Called with ScreenMutex held.
using WindowTargetHook = bool (*)(Hwnd hwnd, bool whole, WindowTarget* target);
void SetWindowTargetHook(WindowTargetHook hook);
bool ResolveWindowTarget(Hwnd hwnd, bool whole, WindowTarget* target);

// ---- text
struct FontLook {
    int pixelSize = 11;  // the size SDL_ttf is asked for
    int dpi = 72;        // and its resolution: pixels of the em = pixelSize * dpi / 72
    bool bold = false;
    bool underline = false;
};
// The font that draws `font` (nullptr: the system font).
FontLook FontOf(Hfont font);
// Draws text on a surface (clipped to clip, origin already applied); returns its size.
bool DrawText(const Surface& target, const Rect& clip, int x, int y, const std::string& text,
              const FontLook& font, ColorRef textColor, ColorRef backColor, bool opaque, int* width,
              int* height);
bool MeasureText(const FontLook& font, const std::string& text, int* width, int* height);
bool FontMetrics(const FontLook& font, TextMetric* metrics);
// The system font's text, for callers that know no font.
bool MeasureText(const std::string& text, int* width, int* height);

}  // namespace plat::detail
