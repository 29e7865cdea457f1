// The swap cycle: new bitmaps are packed into the compressed folder, the next compressed one is
// expanded into "\Windows" and made the wallpaper, and the desktop is told to show it.
//
// Folders, below HomeDirectory of the live settings (see folders.h):
//   new\NAME                 bitmaps (".bmp", ".2bp") waiting to be packed
//   compressed\NAME.swp      one SwpFile per bitmap; NAME keeps its own extension
//   \Windows\NAME            the expanded picture on show
// Registry values: LastFile (appKey), the compressed file expanded last; wallpaper
// (desktopKey), the picture the desktop shows.
//
// Every step reports through the status dialog only (status line and progress bar); composed
// paths longer than 259 UTF-16 units are refused, the file skipped and the transcript told.
#pragma once

#include <string>

#include "platform/core/types.h"

// The windows a cycle talks to, found and made by the tray program at start.
extern plat::Hwnd desktopWindow;  // the shell's desktop: told to re-read its wallpaper
extern plat::Hwnd mainWindow;     // the program's hidden popup, flashed when Refresh is set

// Commands that make the desktop take up a new wallpaper value.
inline constexpr int DesktopReadSettingsCommand = 1105;
inline constexpr int DesktopRepaintCommand = 1001;

// CompressNewBitmaps() :
//  Packs every file of the new folder matching `pattern` ("*.2bp", "*.bmp") into
//  "compressed\NAME.swp", in listing order, with the packer FastCompress picks; shows string 4
//  and sets the progress range to the file's size first.
//  A bitmap is deleted only when its copy is complete: the transfer ran, every write
//  succeeded, and the copy expands to exactly the bitmap's bytes. Otherwise the bitmap stays
//  for the next cycle and an incomplete copy is removed. A name already taken in the
//  compressed folder leaves the bitmap (and that file) as they are. Missing folders do nothing.
void CompressNewBitmaps(plat::Hwnd statusDialog, const std::string& pattern);

// SwapWallpaper() :
//  Chooses the compressed file listed after the one LastFile names (its name found as a
//  case-sensitive substring of LastFile), or the first listed when LastFile is empty or names
//  none or the last; shows string 5 for each file looked at. Expands the choice into
//  "\Windows\NAME" (string 6; an existing copy stays as it is), deletes the previous wallpaper
//  (string 8) only when it is an expanded copy of an earlier cycle ("\Windows\NAME" with a
//  "compressed\NAME.swp") and not the copy just made, then writes wallpaper and LastFile.
//  An empty compressed folder changes nothing.
void SwapWallpaper(plat::Hwnd statusDialog);

// RefreshDesktop() :
//  Sends WM_COMMAND 1105, then 1001, to desktopWindow (when known), each waiting for its reply;
//  when Refresh is set, shows mainWindow, updates it, hides it and updates it again.
void RefreshDesktop();

// RunSwapCycle() :
//  The whole cycle in the status dialog: CompressNewBitmaps("*.2bp"), CompressNewBitmaps
//  ("*.bmp"), SwapWallpaper(), RefreshDesktop(). Returns false, doing nothing, when called
//  while a cycle runs (from the message pump of that cycle's transfer); true after a cycle.
bool RunSwapCycle(plat::Hwnd statusDialog);
