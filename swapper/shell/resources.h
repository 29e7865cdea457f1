// Ornavel's resource table: strings 1 to 8, dialogs 101, 106 and 107, menu 105, the product
// pictures 102 and 110 and tray icon 104.
#pragma once

#include <span>

#include "platform/core/resources.h"

// String 7: the tray icon's tip.
inline constexpr int TrayTipString = 7;
inline constexpr const char* TrayTipText = "Ornavel Desktop Bitmap Swapper";

// Menu 105: its submenu 0 is the tray icon's popup menu.
inline constexpr int TrayMenuId = 105;
inline constexpr int SwapCommand = 40001;
inline constexpr int ConfigureCommand = 40002;
inline constexpr int ExitCommand = 40003;
inline constexpr int AboutCommand = 40004;

// Product pictures: 102 (8 bits, 182 by 36) for displays of 8 bits or more, 110 (2 bits,
// 185 by 37) for fewer. Icon 104 (16 by 16) is the tray icon.
inline constexpr int ProductPicture8 = 102;
inline constexpr int ProductPicture2 = 110;
inline constexpr int TrayIconResource = 104;

// OrnavelResources() :
//  The whole table, built once; it lives as long as the program. Never fails.
std::span<const plat::ResourceEntry> OrnavelResources();
