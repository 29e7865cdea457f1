/*
 * Supplies what a control's window procedure shares with others: the font to draw with, WM_COMMAND
 * to the parent, common answers to erase, text and enable messages, and class registration. A
 * false from CommonMessage leaves the message to the caller's own switch. InitCommonControls
 * registers the control classes once per process, even when several threads call it, and has to
 * run before a window of those classes is created.
 */
#include "platform/windows/controls/control_kit.h"

#include <mutex>

namespace plat {

namespace controls {

Hfont FontOf(Hwnd hwnd) {
    auto font = reinterpret_cast<Hfont>(SendMessage(hwnd, WM_GETFONT, 0, 0));
    return font != nullptr ? font : static_cast<Hfont>(GetStockObject(DEFAULT_GUI_FONT));
}

void Notify(Hwnd hwnd, std::uint16_t code) {
    Hwnd parent = GetParent(hwnd);
    if (parent == nullptr) return;
    // The low word holds the id and the high word the code: id 5 with EN_CHANGE (0x0300) gives
    // 0x03000005.
    Wparam wParam = static_cast<Wparam>(static_cast<std::uint16_t>(GetDlgCtrlID(hwnd))) |
                    (static_cast<Wparam>(code) << 16);
    SendMessage(parent, WM_COMMAND, wParam, reinterpret_cast<Lparam>(hwnd));
}

bool CommonMessage(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam, Lresult* result) {
    switch (msg) {
        case WM_ERASEBKGND:
            *result = 1;
            return true;
        case WM_SETTEXT:
            *result = DefWindowProc(hwnd, msg, wParam, lParam);
            InvalidateRect(hwnd, nullptr, true);
            return true;
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, true);
            *result = 0;
            return true;
        default:
            return false;
    }
}

void RegisterControlClass(const char* name, WndProc proc, std::uint32_t style) {
    WndClass wc;
    wc.style = style;
    wc.wndProc = proc;
    wc.className = name;
    RegisterClass(wc);
}

void DrawDisabledText(Hdc hdc, const std::string& text, Rect rect, std::uint32_t format) {
    SetBkMode(hdc, TRANSPARENT);
    // The light copy goes first, so the grey one covers all but its lower right edge.
    Rect shifted{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
    SetTextColor(hdc, look::Highlight);
    DrawText(hdc, text, &shifted, format);
    SetTextColor(hdc, look::Shadow);
    DrawText(hdc, text, &rect, format);
}

}  // namespace controls

void InitCommonControls() {
    static std::once_flag once;
    std::call_once(once, [] {
        controls::RegisterStatic();
        controls::RegisterButton();
        controls::RegisterEdit();
        controls::RegisterProgress();
    });
}

}  // namespace plat
