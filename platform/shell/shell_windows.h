// The shell's windows, made on the shell thread. Internal to the shell layer.
#pragma once

#include "platform/core/types.h"

namespace plat::shell {

// Each registers its class (once) and creates, shows and paints its window without activating
// it; nullptr on failure.
Hwnd CreateDesktopWindow();
Hwnd CreateTaskbarWindow();
Hwnd CreateBackdropWindow();

// Height of the handheld's taskbar in pixels.
constexpr int TaskbarHeight = 26;

// Private messages of the shell windows.
constexpr std::uint32_t WM_SHELL_TRAY = 0x0400 + 0x5A0;    // wParam NIM_*, lParam NotifyIconData*
constexpr std::uint32_t WM_SHELL_STOP = 0x0400 + 0x5A1;    // destroy the shell, end its thread
constexpr std::uint32_t WM_SHELL_SETTLE = 0x0400 + 0x5A2;  // finish what waits, paints too

// Shows a new top-level window of the shell at the bottom of the others, without activating it.
void ShowShellWindow(Hwnd hwnd);

}  // namespace plat::shell
