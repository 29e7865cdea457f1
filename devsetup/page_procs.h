// The wizard's three pages. Each procedure returns 0 for every message: the dialog's own
// handling does the rest (the focus on the first tab stop, Enter, Esc, the close box as
// "Cancel").
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/types.h"

// The welcome page (101): the application's name and its two paragraphs. Closes with 1 on
// "Next >>", 2 on "Cancel" or the close box.
std::intptr_t WelcomePageProc(plat::Hwnd dialog, std::uint32_t msg, plat::Wparam wParam,
                              plat::Lparam lParam);

// The device-folder page (102), the loader route. Its creation parameter is AskDeviceDir: when
// it is 0 the page stays hidden and finishes at once with setupIni.DeviceDir. "Finish" puts the
// folder in quotes into setupIni.DeviceDir, loads onto the handheld and says so when that
// worked; the page then closes with 1 whatever the result. A folder with a double quote, or
// too long to quote, is refused with a message box instead of being loaded.
std::intptr_t DeviceFolderPageProc(plat::Hwnd dialog, std::uint32_t msg, plat::Wparam wParam,
                                   plat::Lparam lParam);

// The local-folder page (103), the Application Manager route. "Finish" makes the folder, copies
// the Ver2Files into it and starts the Application Manager on the application's description
// there, or shows the copy-failure message; the page then closes with 1. Parameters the
// Application Manager could misread or longer than 255 characters are refused with a message
// box before anything is written.
std::intptr_t LocalFolderPageProc(plat::Hwnd dialog, std::uint32_t msg, plat::Wparam wParam,
                                  plat::Lparam lParam);

// The message shown when staging failed, with the download address in it.
std::string CopyFailureMessage();

// The page open now, or a handle that is no window any more.
plat::Hwnd OpenPage();
