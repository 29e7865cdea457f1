/*
 * Builds a throwaway handheld around a test: folders and a registry file under a temporary
 * directory, and windows that note the messages they get. SetUp points the platform at that
 * directory before anything is stored, then creates the windows, hands two of them to the swap
 * code through desktopWindow and mainWindow, and loads the settings. The window procedures have no
 * fixture to write to, so they share the global `seen`, which SetUp clears. The Store methods
 * write the registry alone; a value kept in liveConfig takes effect after Reload.
 */
#include "tests/swapper/rotation/device_fixture.h"

#include <unistd.h>

#include <algorithm>

#include "platform/core/detail.h"
#include "platform/core/testing.h"
#include "platform/storage/file.h"
#include "platform/storage/registry.h"
#include "platform/storage/registry_internal.h"
#include "platform/windows/controls.h"
#include "platform/windows/window.h"
#include "swapper/rotation/rotation.h"
#include "swapper/settings/swap_config.h"
#include "swapper/transfer/transfer.h"

namespace fs = std::filesystem;

SeenByWindows seen;

namespace {

// The text behind lParam is copied into a string here, as the pointer belongs to the sender.
plat::Lresult StatusLineProc(plat::Hwnd hwnd, std::uint32_t msg, plat::Wparam wParam,
                             plat::Lparam lParam) {
    if (msg == plat::WM_SETTEXT) seen.statusLines.push_back(reinterpret_cast<const char*>(lParam));
    return plat::DefWindowProc(hwnd, msg, wParam, lParam);
}

plat::Lresult ProgressProc(plat::Hwnd hwnd, std::uint32_t msg, plat::Wparam wParam,
                           plat::Lparam lParam) {
    if (msg == plat::PBM_SETRANGE32) seen.rangeTops.push_back(lParam);
    if (msg == plat::PBM_SETPOS) seen.positions.push_back(static_cast<std::int64_t>(wParam));
    return plat::DefWindowProc(hwnd, msg, wParam, lParam);
}

plat::Lresult DesktopProc(plat::Hwnd hwnd, std::uint32_t msg, plat::Wparam wParam,
                          plat::Lparam lParam) {
    if (msg == plat::WM_COMMAND) seen.desktopCommands.push_back(plat::LoWord(wParam));
    return plat::DefWindowProc(hwnd, msg, wParam, lParam);
}

// Painting counts only while the window is visible, so a paint while hidden does not pass for a
// Refresh flash.
plat::Lresult MainProc(plat::Hwnd hwnd, std::uint32_t msg, plat::Wparam wParam,
                       plat::Lparam lParam) {
    if (msg == plat::WM_PAINT && plat::IsWindowVisible(hwnd)) ++seen.mainPaintsWhileShown;
    return plat::DefWindowProc(hwnd, msg, wParam, lParam);
}

void Register(const char* name, plat::WndProc proc) {
    plat::WndClass wc;
    wc.wndProc = proc;
    wc.className = name;
    plat::RegisterClass(wc);  // once per process; later calls find it taken
}

// Creates the key if it is missing, so storing needs no prepared registry; the caller closes it.
plat::Hkey OpenKey(plat::Hkey root, const char* path) {
    plat::Hkey key = nullptr;
    plat::RegCreateKeyEx(root, path, 0, "", 0, 0, nullptr, &key, nullptr);
    return key;
}

void StoreText(plat::Hkey root, const char* path, const char* name, const std::string& text) {
    plat::Hkey key = OpenKey(root, path);
    plat::RegSetValueEx(key, name, 0, plat::REG_SZ, text, plat::RegTextSize(text));
    plat::RegCloseKey(key);
}

// A missing value leaves `text` empty, so callers can't tell it from an empty one.
std::string ReadText(plat::Hkey root, const char* path, const char* name) {
    plat::Hkey key = OpenKey(root, path);
    std::string text;
    std::uint32_t size = 1 << 20;
    plat::RegQueryValueEx(key, name, nullptr, nullptr, &text, &size);
    plat::RegCloseKey(key);
    return text;
}

}  // namespace

void DeviceTest::SetUp() {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');  // parameterised names hold "/"
    // The process id and test name keep runs in parallel processes apart; remove_all then clears
    // what an aborted run with the same id left.
    dir = fs::temp_directory_path() / ("rotation_test_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    device = dir / "device";
    fs::create_directories(NewFolder());
    fs::create_directories(CompressedFolder());
    fs::create_directories(WindowsFolder());
    // The device root and registry file are set before the stores below, so that those land under
    // `device`.
    plat::SetDeviceRoot(device.string());
    plat::SetRegistryFile((device / "registry.reg").string());
    plat::SetRegistryMachine(plat::Machine::Handheld);
    plat::detail::SetRunMode(true, false);
    plat::testing::CaptureTranscript(true);
    seen = SeenByWindows{};

    Register("RotationStatusDialog", plat::DefWindowProc);
    Register("RotationStatusLine", StatusLineProc);
    Register("RotationProgressBar", ProgressProc);
    Register("RotationDesktop", DesktopProc);
    Register("RotationMainWindow", MainProc);
    statusDialog =
        plat::CreateWindowEx(0, "RotationStatusDialog", "", plat::WS_POPUP | plat::WS_VISIBLE, 100,
                             80, 300, 100, nullptr, 0, nullptr, nullptr);
    plat::CreateWindowEx(0, "RotationStatusLine", "", plat::WS_CHILD | plat::WS_VISIBLE, 10, 10,
                         200, 12, statusDialog, 1002, nullptr, nullptr);
    plat::CreateWindowEx(0, "RotationProgressBar", "", plat::WS_CHILD | plat::WS_VISIBLE, 10, 30,
                         200, 12, statusDialog, 1018, nullptr, nullptr);
    // No WS_VISIBLE here or on the main window: both start hidden.
    desktop = plat::CreateWindowEx(0, "RotationDesktop", "", plat::WS_POPUP, 0, 0, 640, 240,
                                   nullptr, 0, nullptr, nullptr);
    main = plat::CreateWindowEx(0, "RotationMainWindow", "", plat::WS_POPUP, 0, 0, 100, 100,
                                nullptr, 0, nullptr, nullptr);
    ASSERT_NE(statusDialog, nullptr);
    ASSERT_NE(plat::GetDlgItem(statusDialog, 1002), nullptr);
    desktopWindow = desktop;
    mainWindow = main;

    StoreHome("\\Program Files\\Ornavel");
    Reload();
}

void DeviceTest::TearDown() {
    // An assertion may have left a test early with a write fault still set.
    plat::InjectWriteFailure(0);
    // Whatever the cycle left waiting goes.
    plat::Msg msg;
    // Drained while the windows still exist, so that their procedures get the messages and the
    // next test starts with an empty queue.
    while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE))
        plat::DispatchMessage(&msg);
    plat::DestroyWindow(statusDialog);
    plat::DestroyWindow(desktop);
    plat::DestroyWindow(main);
    desktopWindow = nullptr;
    mainWindow = nullptr;
    // Closed before remove_all takes the registry file away.
    CloseSwapKeys();
    liveConfig = SwapConfig{};
    plat::testing::CaptureTranscript(false);
    fs::remove_all(dir);
}

void DeviceTest::StoreHome(const std::string& home) {
    StoreText(plat::HKEY_LOCAL_MACHINE, AppKeyPath, "HomeDirectory", home);
}

void DeviceTest::StoreNumber(const char* name, std::uint32_t value) {
    plat::Hkey key = OpenKey(plat::HKEY_LOCAL_MACHINE, AppKeyPath);
    // REG_DWORD is stored low byte first: 0x12345678 becomes 78 56 34 12.
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    plat::RegSetValueEx(key, name, 0, plat::REG_DWORD, bytes, 4);
    plat::RegCloseKey(key);
}

void DeviceTest::StoreLastFile(const std::string& path) {
    StoreText(plat::HKEY_LOCAL_MACHINE, AppKeyPath, "LastFile", path);
}

void DeviceTest::StoreWallpaper(const std::string& path) {
    StoreText(plat::HKEY_CURRENT_USER, DesktopKeyPath, "wallpaper", path);
}

std::string DeviceTest::LastFile() {
    return ReadText(plat::HKEY_LOCAL_MACHINE, AppKeyPath, "LastFile");
}

std::string DeviceTest::Wallpaper() {
    return ReadText(plat::HKEY_CURRENT_USER, DesktopKeyPath, "wallpaper");
}

void DeviceTest::Reload() {
    ASSERT_EQ(LoadSwapConfig(&liveConfig), 0);
}

// The source sits outside the device folder and is removed afterwards, so a cycle finds the packed
// file alone. A failed assertion returns from this helper, not from the test.
void DeviceTest::PutCompressed(const std::string& name, const Bytes& bitmap) {
    const fs::path source = dir / ("source_" + name);
    Put(source, bitmap);
    ASSERT_EQ(TransferFile(nullptr, source.string(),
                           (CompressedFolder() / (name + ".swp")).string(), TransferCompress, 1),
              TransferDone);
    fs::remove(source);
}

// Swapping with an empty vector hands the lines over and leaves `seen.statusLines` empty for the
// next cycle.
std::vector<std::string> DeviceTest::TakeStatusLines() {
    std::vector<std::string> lines;
    lines.swap(seen.statusLines);
    return lines;
}

std::vector<std::string> DeviceTest::TakeEvents(const std::string& event) {
    std::vector<std::string> lines;
    for (const std::string& line : plat::testing::TakeTranscript()) {
        // The match starts at column 0 and includes the closing quote, so "skip" does not match
        // "skipped"; lines of other events are dropped with the taken transcript.
        if (line.find("{\"event\":\"" + event + "\"") == 0) lines.push_back(line);
    }
    return lines;
}
