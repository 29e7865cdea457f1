// Windows, message queues and the paint cycle.
//
// Every thread that creates a window or asks for messages gets its own queue. A window
// belongs to the thread that created it: posted messages wait in that thread's queue;
// a message sent from another thread waits until the owner takes it (in GetMessage,
// PeekMessage or a modal loop) and returns its result. WM_PAINT is produced while a
// window of the thread has an update region and nothing else is posted.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/types.h"

namespace plat {

// Messages.
constexpr std::uint32_t WM_NULL = 0x0000;
constexpr std::uint32_t WM_CREATE = 0x0001;
constexpr std::uint32_t WM_DESTROY = 0x0002;
constexpr std::uint32_t WM_MOVE = 0x0003;
constexpr std::uint32_t WM_SIZE = 0x0005;
constexpr std::uint32_t WM_ACTIVATE = 0x0006;
constexpr std::uint32_t WM_SETFOCUS = 0x0007;
constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
constexpr std::uint32_t WM_ENABLE = 0x000A;
constexpr std::uint32_t WM_SETTEXT = 0x000C;
constexpr std::uint32_t WM_GETTEXT = 0x000D;
constexpr std::uint32_t WM_GETTEXTLENGTH = 0x000E;
constexpr std::uint32_t WM_PAINT = 0x000F;
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_QUIT = 0x0012;
constexpr std::uint32_t WM_ERASEBKGND = 0x0014;
constexpr std::uint32_t WM_SHOWWINDOW = 0x0018;
constexpr std::uint32_t WM_CANCELMODE = 0x001F;
constexpr std::uint32_t WM_SETFONT = 0x0030;
constexpr std::uint32_t WM_GETFONT = 0x0031;
constexpr std::uint32_t WM_SETICON = 0x0080;
constexpr std::uint32_t WM_GETDLGCODE = 0x0087;
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_KEYUP = 0x0101;
constexpr std::uint32_t WM_CHAR = 0x0102;
constexpr std::uint32_t WM_INITDIALOG = 0x0110;
constexpr std::uint32_t WM_COMMAND = 0x0111;
constexpr std::uint32_t WM_TIMER = 0x0113;
constexpr std::uint32_t WM_VSCROLL = 0x0115;
constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr std::uint32_t WM_CAPTURECHANGED = 0x0215;
constexpr std::uint32_t WM_HELP = 0x0053;
constexpr std::uint32_t WM_USER = 0x0400;

// Mouse messages carry client coordinates in lParam: x in the low word, y in the high word,
// each a signed 16-bit number (a captured mouse can be left of or above the window).
constexpr int XOfLparam(Lparam lParam) {
    return static_cast<std::int16_t>(lParam & 0xFFFF);
}
constexpr int YOfLparam(Lparam lParam) {
    return static_cast<std::int16_t>((lParam >> 16) & 0xFFFF);
}
constexpr Lparam MakeLparam(int low, int high) {
    return static_cast<Lparam>((static_cast<std::uint32_t>(high) & 0xFFFF) << 16 |
                               (static_cast<std::uint32_t>(low) & 0xFFFF));
}
// WM_MOUSEWHEEL: the wheel's turn in the high word of wParam, 120 a notch, positive away
// from the user.
constexpr int WHEEL_DELTA = 120;

// WM_VSCROLL low word.
constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;

// WM_GETDLGCODE results.
constexpr Lresult DLGC_WANTARROWS = 0x0001;
constexpr Lresult DLGC_WANTTAB = 0x0002;
constexpr Lresult DLGC_WANTALLKEYS = 0x0004;
constexpr Lresult DLGC_HASSETSEL = 0x0008;
constexpr Lresult DLGC_DEFPUSHBUTTON = 0x0010;
constexpr Lresult DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr Lresult DLGC_RADIOBUTTON = 0x0040;
constexpr Lresult DLGC_WANTCHARS = 0x0080;
constexpr Lresult DLGC_STATIC = 0x0100;
constexpr Lresult DLGC_BUTTON = 0x2000;

// WM_ACTIVATE low word.
constexpr std::uint16_t WA_INACTIVE = 0;
constexpr std::uint16_t WA_ACTIVE = 1;
constexpr std::uint16_t WA_CLICKACTIVE = 2;

// WM_SETICON.
constexpr Wparam ICON_SMALL = 0;
constexpr Wparam ICON_BIG = 1;

// Virtual-key codes.
constexpr int VK_BACK = 8;
constexpr int VK_TAB = 9;
constexpr int VK_RETURN = 13;
constexpr int VK_SHIFT = 16;
constexpr int VK_CONTROL = 17;
constexpr int VK_MENU = 18;
constexpr int VK_ESCAPE = 27;
constexpr int VK_SPACE = 32;
constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DOWN = 40;
constexpr int VK_PRIOR = 33;
constexpr int VK_NEXT = 34;
constexpr int VK_END = 35;
constexpr int VK_HOME = 36;
constexpr int VK_DELETE = 46;
constexpr int VK_F1 = 112;
constexpr int VK_F11 = 122;
constexpr int VK_F12 = 123;
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;

// Class styles.
constexpr std::uint32_t CS_VREDRAW = 0x0001;
constexpr std::uint32_t CS_HREDRAW = 0x0002;
constexpr std::uint32_t CS_DBLCLKS = 0x0008;

// Window styles.
constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
constexpr std::uint32_t WS_POPUP = 0x80000000;
constexpr std::uint32_t WS_CHILD = 0x40000000;
constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_DISABLED = 0x08000000;
constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;
constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
constexpr std::uint32_t WS_CAPTION = 0x00C00000;
constexpr std::uint32_t WS_BORDER = 0x00800000;
constexpr std::uint32_t WS_DLGFRAME = 0x00400000;
constexpr std::uint32_t WS_SYSMENU = 0x00080000;
constexpr std::uint32_t WS_TABSTOP = 0x00010000;
// Extended styles.
constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008;
constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x00000080;  // never activated by a click
constexpr std::uint32_t WS_EX_NOACTIVATE = 0x08000000;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// ShowWindow.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWNA = 8;

// SetWindowPos.
inline const Hwnd HWND_TOP = nullptr;
inline const Hwnd HWND_TOPMOST = reinterpret_cast<Hwnd>(static_cast<std::intptr_t>(-1));
inline const Hwnd HWND_NOTOPMOST = reinterpret_cast<Hwnd>(static_cast<std::intptr_t>(-2));
constexpr std::uint32_t SWP_NOSIZE = 0x0001;
constexpr std::uint32_t SWP_NOMOVE = 0x0002;
constexpr std::uint32_t SWP_NOZORDER = 0x0004;
constexpr std::uint32_t SWP_NOACTIVATE = 0x0010;
constexpr std::uint32_t SWP_SHOWWINDOW = 0x0040;
constexpr std::uint32_t SWP_HIDEWINDOW = 0x0080;

// PeekMessage.
constexpr std::uint32_t PM_NOREMOVE = 0;
constexpr std::uint32_t PM_REMOVE = 1;

// GetSystemMetrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

struct Msg {
    Hwnd hwnd = nullptr;
    std::uint32_t message = 0;
    Wparam wParam = 0;
    Lparam lParam = 0;
};

using WndProc = Lresult (*)(Hwnd, std::uint32_t, Wparam, Lparam);

struct WndClass {
    std::uint32_t style = 0;
    WndProc wndProc = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    Hinstance instance = nullptr;
    Hicon icon = nullptr;
    Hcursor cursor = nullptr;
    Hbrush background = nullptr;
    std::string menuName;
    std::string className;
};

struct CreateStruct {
    void* createParams = nullptr;
    Hinstance instance = nullptr;
    Hwnd parent = nullptr;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
};

struct PaintStruct {
    Hdc hdc = nullptr;
    bool erase = false;
    Rect paint;
};

// Registers a window class. False (ERROR_CLASS_ALREADY_EXISTS) if the name is taken.
// Top-level windows of a class hold its single-instance lock (see FindWindow).
bool RegisterClass(const WndClass& wc);

// Creates a window; WM_CREATE runs inside this call (lParam: the CreateStruct). Returns
// nullptr when the class is unknown or WM_CREATE returned -1. CW_USEDEFAULT gives the
// whole screen for a top-level window. With WS_CHILD, `parent` is the parent and the position
// is in its client area; without it, `parent` is the owner (the window stays above it) and
// the position is on the screen.
Hwnd CreateWindowEx(std::uint32_t exStyle, const std::string& className, const std::string& title,
                    std::uint32_t style, int x, int y, int width, int height, Hwnd parent,
                    std::intptr_t menuOrId, Hinstance instance, void* param);
// Hides the window, destroys the windows it owns, sends WM_DESTROY to it and then to its
// children, and frees it: the handle is no window any more (a handle is never reused for
// another window). Only the thread that made the window can destroy it.
bool DestroyWindow(Hwnd hwnd);
bool IsWindow(Hwnd hwnd);
Lresult DefWindowProc(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam);

// Finds a top-level window by class (and title unless empty). A window of that class held
// by another program on the same device counts too: the result is then a handle that
// stands for it (messages to it are dropped).
Hwnd FindWindow(const std::string& className, const std::string& title);

bool ShowWindow(Hwnd hwnd, int cmd);
bool SetWindowPos(Hwnd hwnd, Hwnd insertAfter, int x, int y, int cx, int cy, std::uint32_t flags);
bool IsWindowVisible(Hwnd hwnd);
bool GetWindowRect(Hwnd hwnd, Rect* rect);
bool GetClientRect(Hwnd hwnd, Rect* rect);
bool SetWindowText(Hwnd hwnd, const std::string& text);
std::string GetWindowText(Hwnd hwnd);
// The parent of a child window, the owner of a top-level one.
Hwnd GetParent(Hwnd hwnd);
bool IsChild(Hwnd parent, Hwnd hwnd);
// The size of the window whose client area is *rect (in and out).
bool AdjustWindowRectEx(Rect* rect, std::uint32_t style, bool menu, std::uint32_t exStyle);
std::uint32_t GetWindowStyle(Hwnd hwnd);
void SetWindowStyle(Hwnd hwnd, std::uint32_t style);
std::uint32_t GetWindowExStyle(Hwnd hwnd);
std::string GetClassName(Hwnd hwnd);
Hwnd GetDlgItem(Hwnd dialog, int id);
int GetDlgCtrlID(Hwnd hwnd);
bool EnableWindow(Hwnd hwnd, bool enable);
bool IsWindowEnabled(Hwnd hwnd);
// Per-window pointer for the program's own use.
void SetWindowUserData(Hwnd hwnd, void* data);
void* GetWindowUserData(Hwnd hwnd);

Hwnd GetForegroundWindow();
bool SetForegroundWindow(Hwnd hwnd);
Hwnd GetActiveWindow();
Hwnd GetFocus();
Hwnd SetFocus(Hwnd hwnd);
// Mouse messages go to the capturing window, wherever the mouse is, until it is released.
Hwnd SetCapture(Hwnd hwnd);
bool ReleaseCapture();
Hwnd GetCapture();

// Paint cycle. InvalidateRect may be called from any thread; a null rect means the whole
// client area. UpdateWindow sends WM_PAINT at once if the window has an update region.
bool InvalidateRect(Hwnd hwnd, const Rect* rect, bool erase);
bool ValidateRect(Hwnd hwnd, const Rect* rect);
bool UpdateWindow(Hwnd hwnd);
// Validates the update region; sends WM_ERASEBKGND first when erasing was asked for.
Hdc BeginPaint(Hwnd hwnd, PaintStruct* ps);
bool EndPaint(Hwnd hwnd, const PaintStruct* ps);

// Messages. A filter window takes its own messages and those of its children (null: every
// message of the thread); a range filterMin..filterMax (both 0: every message) keeps the
// others waiting. Messages sent from other threads are answered whatever the filter, and
// WM_QUIT always passes. GetMessage returns false for WM_QUIT.
bool GetMessage(Msg* msg, Hwnd hwnd, std::uint32_t filterMin, std::uint32_t filterMax);
bool PeekMessage(Msg* msg, Hwnd hwnd, std::uint32_t filterMin, std::uint32_t filterMax,
                 std::uint32_t remove);
bool TranslateMessage(const Msg* msg);
Lresult DispatchMessage(const Msg* msg);
bool PostMessage(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam);
Lresult SendMessage(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam);
void PostQuitMessage(int exitCode);

// Timers (WM_TIMER to the window, wParam = id). They run on the tick count's clock.
std::uintptr_t SetTimer(Hwnd hwnd, std::uintptr_t id, std::uint32_t elapseMs, void* unused);
bool KillTimer(Hwnd hwnd, std::uintptr_t id);

int GetSystemMetrics(int index);

// Asynchronous key state: the high bit (0x8000) is set while the key is held.
std::int16_t GetAsyncKeyState(int vk);

// Cursors: LoadCursor(nullptr, IDC_WAIT) gives the wait cursor; SetCursor(nullptr) hides it.
constexpr int IDC_ARROW = 32512;
constexpr int IDC_WAIT = 32514;
Hcursor LoadCursor(Hinstance instance, int id);
Hcursor SetCursor(Hcursor cursor);

}  // namespace plat
