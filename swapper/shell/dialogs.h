// The tray program's own dialogs: the status dialog (101), in which a swap cycle runs, and the
// About dialog (106). Both show the product picture and are owned by the shell's desktop.
#pragma once

#include <cstdint>

#include "platform/windows/dialog.h"

inline constexpr int StatusDialogId = 101;
inline constexpr int AboutDialogId = 106;

// The product picture's control in both dialogs.
inline constexpr int ProductPictureControl = 1019;

// The help page of the program (main window and About dialog).
inline constexpr const char* ProgramHelpCommandLine = "file:Ornavel.htc";

// The start-up step a window or dialog posts to itself.
inline constexpr std::uint32_t StartupMessage = plat::WM_USER + 1;

// The templates, for the program's resources as RT_DIALOG 101 and 106.
extern const plat::DialogTemplate statusDialogTemplate;
extern const plat::DialogTemplate aboutDialogTemplate;

// StatusDialogProc() :
//  The dialog procedure of dialog 101 (no caption, no buttons: a cycle cannot be cancelled).
//   WM_INITDIALOG: shows productPicture in 1019 and posts StartupMessage to itself, so the
//     dialog is on the screen before any work begins.
//   StartupMessage: runs the swap cycle with this dialog as its status window, then ends the
//     dialog with IDOK.
//  Returns nonzero for the messages it handles.
std::intptr_t StatusDialogProc(plat::Hwnd dialog, std::uint32_t message, plat::Wparam wParam,
                               plat::Lparam lParam);

// AboutDialogProc() :
//  The dialog procedure of dialog 106.
//   WM_INITDIALOG: shows productPicture in 1019.
//   Commands 1 (the caption's OK) and 2 (Esc, close): end the dialog with IDOK.
//   WM_HELP: starts "peghelp" with "file:Ornavel.htc" and does not wait.
//  Returns nonzero for the messages it handles.
std::intptr_t AboutDialogProc(plat::Hwnd dialog, std::uint32_t message, plat::Wparam wParam,
                              plat::Lparam lParam);

// ShowProductPicture() :
//  Puts productPicture into control 1019 of `dialog` and releases the picture the template
//  loaded there (the default, bitmap 102). Without a product picture the default stays.
void ShowProductPicture(plat::Hwnd dialog);
