// Ornavel's hidden main window: it owns the tray icon and its popup menu, the swap timer, and
// runs the dialogs the icon, the menu and the timer ask for.
#pragma once

#include <cstdint>

#include "platform/core/types.h"
#include "platform/drawing/gdi.h"
#include "platform/windows/menu.h"

// The tray icon: identifier 1003 of the main window, reporting the mouse as WM_USER + 10.
inline constexpr std::uint32_t TrayIconIdentifier = 1003;
inline constexpr std::uint32_t TrayCallbackMessage = plat::WM_USER + 10;
// The size of the icon record as the program gives it to the shell.
inline constexpr std::uint32_t NotifyIconRecordSize = 152;
// Where the popup menu opens: this far from the screen's right and bottom edges.
inline constexpr int PopupMenuInset = 40;

// Program-wide state of the tray program, set at start and released at its end.
extern plat::Hinstance programInstance;  // the module, for its resources
extern char className[512];              // string 1: the window class and every caption
extern plat::Hbitmap productPicture;     // bitmap 102 or 110, shown by dialogs 101 and 106
extern plat::Hmenu trayMenu;             // menu 105
extern plat::Hmenu popupMenu;            // its submenu 0, opened by the icon
extern plat::Hicon trayIcon;             // icon 104

// ProductPictureFor() :
//  The product picture for a display of `bitsPerPixel`: 110 below 8 bits, 102 from 8 up.
int ProductPictureFor(int bitsPerPixel);

// MainWindowProc() :
//  The window procedure of mainWindow.
//   WM_CREATE: posts the start-up step to itself.
//   Start-up step: loads the product picture for the display's depth, menu 105 and icon 104,
//     adds the tray icon (1003, tip string 7), starts timer 1 when TimedSwap is set and posts
//     command 40001, so the first swap cycle runs at once.
//   Tray callback: a left press opens the popup menu at (screen width - 40, screen height -
//     40), bottom- and left-aligned, and returns 1; a double click posts command 40001.
//   WM_TIMER: posts command 40001.
//   40001: runs a swap cycle in dialog 101 (owned by desktopWindow). While a cycle runs,
//     further requests are dropped: the cycle in progress is the one asked for.
//   40002: runs dialog 107 (no owner); after OK reloads the settings and restarts the timer.
//   40004: runs dialog 106 (owned by desktopWindow).
//   40003, and WM_CLOSE (the host window closed): destroys the window; while a cycle runs
//     this waits until the cycle has ended, so no transfer is cut short.
//   WM_HELP: starts "peghelp" with "file:Ornavel.htc" and does not wait.
//   WM_DESTROY: removes the tray icon first, releases the icon and the menu, and posts the
//     quit message with code 0.
plat::Lresult MainWindowProc(plat::Hwnd window, std::uint32_t message, plat::Wparam wParam,
                             plat::Lparam lParam);
