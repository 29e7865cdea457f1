// The Configuration dialog (template 107): how and how often to swap, the packer, and the
// program directory. Opened from the tray menu; its OK saves the settings.
#pragma once

#include <cstdint>

#include "platform/windows/dialog.h"
#include "swapper/settings/swap_config.h"

inline constexpr int ConfigDialogId = 107;

// Controls of dialog 107.
inline constexpr int SwapMinutesEdit = 1005;    // SwapTime, at most 3 characters
inline constexpr int TimedSwapRadio = 1008;     // TimedSwap = 1
inline constexpr int ManualSwapRadio = 1009;    // TimedSwap = 0
inline constexpr int HomeDirectoryEdit = 1010;  // HomeDirectory
inline constexpr int FastCompressRadio = 1017;  // FastCompress = 1
inline constexpr int SlowCompressRadio = 1018;  // FastCompress = 0
inline constexpr int RefreshCheck = 1020;       // Refresh

inline constexpr int SwapMinutesMaxChars = 3;

// The help the dialog opens: the help viewer with its own page.
inline constexpr const char* HelpProgram = "peghelp";
inline constexpr const char* ConfigHelpCommandLine = "file:ornvl2.htp";

// The template, for the program's resources as RT_DIALOG 107.
extern const plat::DialogTemplate configDialogTemplate;

// The dialog's working copy: filled when it opens, saved when it closes with OK.
extern SwapConfig dialogConfig;

// ConfigDialogProc() :
//  The dialog procedure of dialog 107.
//   WM_INITDIALOG: clears dialogConfig and loads it (string 3 may show first), sets the
//     controls from it, limits 1005 to 3 characters and enables it only when TimedSwap is set.
//   1008 / 1009: enables / disables 1005.
//   OK: 1005 must read as a number of 1..999 (empty or non-numeric text reads as 0) whichever
//     radio button is selected; otherwise beeps (exclamation), puts the focus on 1005 and keeps
//     the dialog open. Else saves the controls' settings and ends the dialog with IDOK.
//   Cancel: ends the dialog with IDCANCEL; nothing is saved.
//   WM_HELP: starts "peghelp" with "file:ornvl2.htp" and does not wait.
//  Returns nonzero for the messages it handles.
std::intptr_t ConfigDialogProc(plat::Hwnd dialog, std::uint32_t message, plat::Wparam wParam,
                               plat::Lparam lParam);
