// The desktop machine's backdrop: the plain desktop colour behind the installers' dialogs.
#include <mutex>

#include "platform/drawing/gdi.h"
#include "platform/shell/shell_windows.h"
#include "platform/windows/detail.h"
#include "platform/windows/look.h"
#include "platform/windows/window.h"

namespace plat::shell {

namespace {

constexpr const char* BackdropClass = "DesktopBackdrop";

// Paints the window in one flat colour and swallows the close request; other messages get the
// default handling.
Lresult BackdropProc(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam) {
    switch (msg) {
        case WM_PAINT: {
            PaintStruct ps;
            Hdc dc = BeginPaint(hwnd, &ps);
            Rect client;
            GetClientRect(hwnd, &client);
            if (dc != nullptr) look::Fill(dc, client, look::Desktop);
            EndPaint(hwnd, &ps);
            return 0;
        }
        // Claims the erasing is done: WM_PAINT fills the whole client area, so a separate erase
        // would only add flicker.
        case WM_ERASEBKGND:
            return 1;
        case WM_CLOSE:
            return 0;  // the desktop stays
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

// Makes a borderless window the size of the screen and returns it already painted, or null when it
// cannot be created. The class is registered on the first call only, so later calls just make
// another window.
Hwnd CreateBackdropWindow() {
    static std::once_flag once;
    std::call_once(once, [] {
        WndClass wc;
        wc.style = detail::CS_SHELL;
        wc.wndProc = BackdropProc;
        wc.className = BackdropClass;
        RegisterClass(wc);
    });
    Hwnd hwnd = CreateWindowEx(0, BackdropClass, "", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                               GetSystemMetrics(SM_CYSCREEN), nullptr, 0, nullptr, nullptr);
    if (hwnd != nullptr) ShowShellWindow(hwnd);
    return hwnd;
}

}  // namespace plat::shell
