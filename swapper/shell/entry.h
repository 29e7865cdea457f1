// Ornavel's entry: the start-up checks of the shell, the settings, the hidden main window and
// the message loop.
#pragma once

#include <string>

#include "platform/core/types.h"

// The shell's windows the program needs to find at start.
inline constexpr const char* DesktopWindowClass = "DesktopExplorerWindow";
inline constexpr const char* TaskbarWindowClass = "HHTaskBar";

inline constexpr const char* NoDesktopText =
    "Unable to locate Desktop Window.\n\nOrnavel cannot continue";
inline constexpr const char* NoTaskbarText =
    "Unable to locate TaskBar Window.\n\nOrnavel cannot continue";

// OrnavelEntry() :
//  Runs the tray program on `instance` (its resources: OrnavelResources()). `previous`,
//  `commandLine` and `show` are taken and not used.
//  In order: loads string 1 as the class name; finds the shell's desktop window (else shows
//  NoDesktopText, caption string 1, error icon, and returns 0) and its taskbar (else
//  NoTaskbarText the same way); initialises the common controls; loads the live settings
//  (a registry key that cannot be opened has shown string 2: returns 0); registers the class
//  and creates the hidden main window (returns 0 without a message when either fails); names
//  it the main window for scripts, arms the script and runs the message loop until the quit
//  message. Then closes the two registry keys, releases the product picture and returns the
//  quit message's code (0).
//  Never shows a window of its own: only the tray icon and the dialogs it opens.
int OrnavelEntry(plat::Hinstance instance, plat::Hinstance previous, const std::string& commandLine,
                 int show);
