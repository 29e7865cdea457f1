// Ornavel's settings: the five values of SwapConfig in the program's registry key, the two keys
// the program keeps open, and the swap timer they drive.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/types.h"

// The settings as stored; a record of zeros is a cleared one.
struct SwapConfig {
    std::uint32_t TimedSwap = 0;     // 1: swap every SwapTime minutes; 0: only on request
    std::uint32_t SwapTime = 0;      // minutes between timed swaps; the dialog takes 1..999
    std::string HomeDirectory;       // holds the folders "new" and "compressed"; no trailing "\"
    std::uint32_t FastCompress = 0;  // 1: the fast packer; 0: the slow one
    std::uint32_t Refresh = 0;       // 1: flash the main window after a swap
};

// Defaults of values that cannot be read.
inline constexpr std::uint32_t DefaultTimedSwap = 1;
inline constexpr std::uint32_t DefaultSwapTime = 10;
inline constexpr std::uint32_t DefaultFastCompress = 1;
inline constexpr std::uint32_t DefaultRefresh = 0;

// Read limits in bytes as the handheld counts them: 259 UTF-16 units and the terminator for
// texts, four bytes for numbers. A value larger than its limit counts as missing.
inline constexpr std::uint32_t TextValueLimit = 520;
inline constexpr std::uint32_t NumberValueLimit = 4;

// The longest HomeDirectory the dialog takes, in UTF-16 units.
inline constexpr std::size_t HomeDirectoryDialogLimit = 519;

// The registry keys, opened by the first LoadSwapConfig() and kept open to the end.
inline constexpr const char* AppKeyPath = "Software\\Apps\\Ornavel";    // HKEY_LOCAL_MACHINE
inline constexpr const char* DesktopKeyPath = "ControlPanel\\Desktop";  // HKEY_CURRENT_USER
extern plat::Hkey appKey;  // HomeDirectory, TimedSwap, SwapTime, FastCompress, Refresh, LastFile
extern plat::Hkey desktopKey;  // wallpaper

// The live settings, used by the swap cycle and the timer.
extern SwapConfig liveConfig;

// LoadSwapConfig() :
//  Opens the two keys (creating them when missing) if they are not open yet, then reads the
//  five values into *config. A value that is missing, of another type than its field, or larger
//  than its limit takes its default; a missing HomeDirectory shows string 3 (a message box
//  without owner) and leaves the field empty.
//  Returns 0, or the registry error after showing string 2 when a key cannot be opened (the
//  values are then not read). Never changes the registry's values.
long LoadSwapConfig(SwapConfig* config);

// SaveSwapConfig() :
//  Writes HomeDirectory (REG_SZ with its terminator), TimedSwap, SwapTime, FastCompress and
//  Refresh (REG_DWORD), in that order, into appKey, all five even if unchanged.
//  Returns the sum of the five registry results: 0 when all were written.
long SaveSwapConfig(const SwapConfig& config);

// CloseSwapKeys() :
//  Closes appKey and desktopKey if open; LoadSwapConfig() opens them again.
void CloseSwapKeys();

// The swap timer: timer 1 of the main window.
inline constexpr std::uintptr_t SwapTimerId = 1;

// SwapTimerInterval() :
//  Milliseconds between timed swaps: SwapTime minutes, or the default 10 when SwapTime lies
//  outside 1..999 (only a hand-edited registry holds such a value).
std::uint32_t SwapTimerInterval(const SwapConfig& config);

// StartSwapTimer() :
//  Starts timer 1 of `mainWindow` with SwapTimerInterval() when TimedSwap is set; else nothing.
void StartSwapTimer(plat::Hwnd mainWindow, const SwapConfig& config);

// ApplyConfigDialogResult() :
//  What the main window does when the Configuration dialog has closed with `result`: after OK,
//  reloads liveConfig from the registry, kills timer 1 and starts it again when TimedSwap is
//  set (so OK always restarts the countdown); after anything else, nothing.
void ApplyConfigDialogResult(plat::Hwnd mainWindow, std::intptr_t result);
