// The notification area of the handheld's taskbar: small icons that programs add, change and
// remove, each with a tip and a callback message that reports the mouse on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/types.h"

namespace plat {

// Shell_NotifyIcon requests.
constexpr std::uint32_t NIM_ADD = 0;
constexpr std::uint32_t NIM_MODIFY = 1;
constexpr std::uint32_t NIM_DELETE = 2;

// Which fields of the record count.
constexpr std::uint32_t NIF_MESSAGE = 0x1;
constexpr std::uint32_t NIF_ICON = 0x2;
constexpr std::uint32_t NIF_TIP = 0x4;

// The tip's room in UTF-16 units, its terminator included: a longer tip is cut to 63 units.
constexpr std::size_t kTrayTipUnits = 64;

// A tray icon, named by its window and identifier.
struct NotifyIconData {
    std::uint32_t size = 0;  // the record's size as the program gives it; kept, not checked
    Hwnd hwnd = nullptr;     // receives the callback message
    std::uint32_t id = 0;
    std::uint32_t flags = 0;            // NIF_MESSAGE | NIF_ICON | NIF_TIP
    std::uint32_t callbackMessage = 0;  // with NIF_MESSAGE
    Hicon icon = nullptr;               // with NIF_ICON: shown at 16 by 16 pixels
    std::string tip;                    // with NIF_TIP
};

// Shell_NotifyIcon() :
//  NIM_ADD adds the icon of (hwnd, id) with the fields `flags` names; NIM_MODIFY changes those
//  fields of an icon added before; NIM_DELETE removes it. The taskbar shows the change before
//  the call returns. Then a left press, release or double click on the icon posts
//  callbackMessage to hwnd with wParam = id and lParam = WM_LBUTTONDOWN, WM_LBUTTONUP or
//  WM_LBUTTONDBLCLK (nothing without NIF_MESSAGE). The icon keeps its own copy of the picture:
//  the Hicon may be released after the call.
//  Returns false, changing nothing, when there is no taskbar (a run with --no-taskbar or a
//  desktop program), for a null record or a window that does not exist, when NIM_ADD finds the
//  icon there already, or when NIM_MODIFY or NIM_DELETE do not find it.
//  The transcript gets {"event":"tray","action":"add"|"modify"|"remove","id":N,"tip":...}
//  (the tip as shown; null when it has none; no tip on "remove").
bool Shell_NotifyIcon(std::uint32_t message, const NotifyIconData* data);

}  // namespace plat
