/*
 * Moves the settings between SwapConfig records and the registry, and runs the swap timer from
 * them. LoadSwapConfig opens the two shared keys on first use, and the other reads and writes go
 * through those handles, so it must succeed before SaveSwapConfig is called. After the dialog's OK
 * the live record is loaded again and the timer restarted from it.
 */
#include "swapper/settings/swap_config.h"

#include "platform/storage/registry.h"
#include "platform/windows/msgbox.h"
#include "platform/windows/window.h"
#include "swapper/settings/strings.h"

// Null means not open: OpenKey opens a key only then, and CloseSwapKeys puts the null back.
plat::Hkey appKey = nullptr;
plat::Hkey desktopKey = nullptr;
SwapConfig liveConfig;

namespace {

void ShowCritical(const char* text) {
    plat::MessageBox(nullptr, text, ProductNameText, plat::MB_OK | plat::MB_ICONERROR);
}

long OpenKey(plat::Hkey root, const char* path, plat::Hkey* key) {
    // Later loads reuse the open handle; opening again would overwrite it and leak the first one.
    if (*key != nullptr) return plat::ERROR_SUCCESS;
    std::uint32_t disposition = 0;
    const long status = plat::RegCreateKeyEx(root, path, 0, "", plat::REG_OPTION_NON_VOLATILE, 0,
                                             nullptr, key, &disposition);
    if (status != plat::ERROR_SUCCESS) {
        *key = nullptr;
        ShowCritical(RegistryKeyFailedText);
    }
    return status;
}

// A 32-bit value, or `fallback` when it is missing, too large or not a number.
std::uint32_t ReadNumber(const char* name, std::uint32_t fallback) {
    std::uint8_t bytes[NumberValueLimit];
    std::uint32_t size = NumberValueLimit;
    std::uint32_t type = plat::REG_NONE;
    // The size must be exactly four bytes, since a shorter value would leave part of the array
    // unset.
    if (plat::RegQueryValueEx(appKey, name, nullptr, &type, bytes, &size) != plat::ERROR_SUCCESS ||
        type != plat::REG_DWORD || size != NumberValueLimit) {
        return fallback;
    }
    // The lowest byte comes first, matching WriteNumber: 0A 00 00 00 reads as 10.
    return bytes[0] | (std::uint32_t{bytes[1]} << 8) | (std::uint32_t{bytes[2]} << 16) |
           (std::uint32_t{bytes[3]} << 24);
}

long WriteNumber(const char* name, std::uint32_t value) {
    const std::uint8_t bytes[NumberValueLimit] = {
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    return plat::RegSetValueEx(appKey, name, 0, plat::REG_DWORD, bytes, NumberValueLimit);
}

}  // namespace

// Both keys are opened before any field is written, so an error return leaves *config as the
// caller had it. If only the second key fails, the first stays open for the next attempt.
long LoadSwapConfig(SwapConfig* config) {
    long status = OpenKey(plat::HKEY_LOCAL_MACHINE, AppKeyPath, &appKey);
    if (status != plat::ERROR_SUCCESS) return status;
    status = OpenKey(plat::HKEY_CURRENT_USER, DesktopKeyPath, &desktopKey);
    if (status != plat::ERROR_SUCCESS) return status;

    std::string home;
    std::uint32_t size = TextValueLimit;
    std::uint32_t type = plat::REG_NONE;
    if (plat::RegQueryValueEx(appKey, "HomeDirectory", nullptr, &type, &home, &size) ==
            plat::ERROR_SUCCESS &&
        type == plat::REG_SZ) {
        config->HomeDirectory = home;
    } else {
        // A missing directory is reported but is no failure: the numbers are still read and the
        // result is 0.
        ShowCritical(HomeDirectoryMissingText);
        config->HomeDirectory.clear();
    }
    config->TimedSwap = ReadNumber("TimedSwap", DefaultTimedSwap);
    config->SwapTime = ReadNumber("SwapTime", DefaultSwapTime);
    config->FastCompress = ReadNumber("FastCompress", DefaultFastCompress);
    config->Refresh = ReadNumber("Refresh", DefaultRefresh);
    return 0;
}

long SaveSwapConfig(const SwapConfig& config) {
    // Registry errors are positive codes, so they cannot cancel out in the sum. A failed write
    // does not stop the ones after it.
    long sum = plat::RegSetValueEx(appKey, "HomeDirectory", 0, plat::REG_SZ, config.HomeDirectory,
                                   plat::RegTextSize(config.HomeDirectory));
    sum += WriteNumber("TimedSwap", config.TimedSwap);
    sum += WriteNumber("SwapTime", config.SwapTime);
    sum += WriteNumber("FastCompress", config.FastCompress);
    sum += WriteNumber("Refresh", config.Refresh);
    return sum;
}

void CloseSwapKeys() {
    if (appKey != nullptr) plat::RegCloseKey(appKey);
    if (desktopKey != nullptr) plat::RegCloseKey(desktopKey);
    appKey = nullptr;
    desktopKey = nullptr;
}

std::uint32_t SwapTimerInterval(const SwapConfig& config) {
    const std::uint32_t minutes =
        config.SwapTime >= 1 && config.SwapTime <= 999 ? config.SwapTime : DefaultSwapTime;
    // 10 minutes give 600,000 ms. The largest accepted value, 999, gives 59,940,000, well within
    // 32 bits.
    return minutes * 60000;
}

void StartSwapTimer(plat::Hwnd mainWindow, const SwapConfig& config) {
    if (config.TimedSwap != 0) {
        plat::SetTimer(mainWindow, SwapTimerId, SwapTimerInterval(config), nullptr);
    }
}

void ApplyConfigDialogResult(plat::Hwnd mainWindow, std::intptr_t result) {
    if (result != plat::IDOK) return;
    // The live settings come back from the registry, not from the dialog.
    LoadSwapConfig(&liveConfig);
    // The old timer must be stopped here, because StartSwapTimer does nothing when TimedSwap is 0
    // and the timer would go on firing.
    plat::KillTimer(mainWindow, SwapTimerId);
    StartSwapTimer(mainWindow, liveConfig);
}
