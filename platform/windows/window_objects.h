// The objects behind window handles, the window table and the z-order. Internal to the window
// layer.
//
// Locking: WindowMutex guards every WindowObj and the lists below; it is never held while a
// window procedure runs. Code that draws (and the surfaces themselves) holds ScreenMutex, which
// is always taken before WindowMutex.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/windows/window.h"

namespace plat {

struct WindowObj {
    Hwnd handle = nullptr;
    std::string className;
    WndProc proc = nullptr;
    std::uint32_t classStyle = 0;
    Hbrush background = nullptr;
    bool shellClass = false;  // stands for the device's shell: no single-instance lock
    std::string text;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    // Window rectangle: relative to the parent's client area for a child, on the screen for a
    // top-level window.
    Rect rect;
    Hwnd parent = nullptr;       // child windows
    Hwnd owner = nullptr;        // owned top-level windows
    std::vector<Hwnd> children;  // bottom to top
    std::intptr_t id = 0;
    std::thread::id thread;
    bool visible = false;
    bool topmost = false;
    bool enabled = true;
    bool destroying = false;
    bool hiddenByCall = false;  // ShowWindow(SW_HIDE) was asked for, even while hidden
    bool hasUpdate = false;
    bool erase = false;
    Rect update;  // client coordinates
    Hicon smallIcon = nullptr;
    Hicon bigIcon = nullptr;
    Hfont font = nullptr;
    void* userData = nullptr;
    void* dialog = nullptr;   // the dialog manager's state of a dialog
    void* control = nullptr;  // a control's own state
    int lockFd = -1;          // single-instance lock of a top-level window's class
    // A top-level window's picture, as big as its window rectangle, in the screen's colours.
    std::vector<std::uint8_t> pixels;
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    // Caption buttons: which one the mouse pressed (0 none).
    int pressedCaptionButton = 0;
};

namespace detail {

std::mutex& WindowMutex();

// The live window of a handle, or nullptr (a stale handle, a foreign window, nullptr). Caller
// holds WindowMutex.
WindowObj* Lookup(Hwnd hwnd);
// Adds a window to the table and gives it its handle. Caller holds WindowMutex.
Hwnd AddWindow(WindowObj* window);
// Takes a window out of the table and frees it. Caller holds ScreenMutex and WindowMutex.
void FreeWindow(WindowObj* window);
// Every live window, in creation order. Caller holds WindowMutex.
std::vector<WindowObj*> LiveWindows();
// Top-level windows, topmost first. Caller holds WindowMutex.
std::vector<Hwnd>& ZOrder();
// Puts a top-level window on top of its band (topmost or not), and its owned windows above
// it. Caller holds WindowMutex.
void BringToTop(WindowObj* window);

// Geometry. Caller holds WindowMutex.
WindowObj* TopLevelOf(WindowObj* window);
Rect ScreenRectOf(const WindowObj* window);        // window rectangle on the screen
Rect ClientScreenRectOf(const WindowObj* window);  // client area on the screen
Rect ClientRectOf(const WindowObj* window);        // (0, 0, width, height) of the client area
// Insets of the frame and caption of a window with these styles.
Rect FrameInsets(std::uint32_t style, std::uint32_t exStyle, bool child);
// The window and every ancestor visible.
bool ReallyVisible(const WindowObj* window);
bool IsDescendant(const WindowObj* window, Hwnd ancestor);

// Marks part of a window's client area (client coordinates) for painting, and the visible
// children it touches. Caller holds WindowMutex.
void InvalidateLocked(WindowObj* window, const Rect& area, bool erase);
// The windows below `above` in z-order (or every one when null) repaint what lies under the
// screen area. Caller holds WindowMutex.
void InvalidateScreenArea(const Rect& screenArea, Hwnd above);
// Gives a top-level window a surface as big as its rectangle. Caller holds ScreenMutex and
// WindowMutex.
void SizeSurface(WindowObj* window);

// The frame and caption of a top-level window, drawn on its surface (no locks held).
void DrawFrame(Hwnd hwnd);
// What the caption button at a point of the window (window coordinates) is: 0 none,
// HT_CLOSE, HT_HELP or HT_OKBUTTON; HT_CAPTION elsewhere on the caption.
constexpr int HT_CAPTION = 2;
constexpr int HT_HELP = 21;
constexpr int HT_CLOSE = 20;
constexpr int HT_OKBUTTON = 22;
int HitCaption(Hwnd hwnd, int x, int y);

}  // namespace detail
}  // namespace plat
