// A scratch handheld for swap-cycle tests: a device folder with its registry, Ornavel's folders
// below "\Program Files\Ornavel", and stand-ins for the status dialog (a window with a status
// line 1002 and a progress bar 1018), the shell's desktop and the program's main window, each
// recording what reaches it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "tests/swapper/device_files.h"

class DeviceTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Host path of a handheld path given with "/" (e.g. "Windows/x.bmp").
    std::filesystem::path Host(const std::string& path) const { return device / path; }
    // The Ornavel folders, as host paths.
    std::filesystem::path NewFolder() const { return Host("Program Files/Ornavel/new"); }
    std::filesystem::path CompressedFolder() const {
        return Host("Program Files/Ornavel/compressed");
    }
    std::filesystem::path WindowsFolder() const { return Host("Windows"); }

    // Settings and registry values, as the program's keys hold them.
    void StoreHome(const std::string& home);
    void StoreNumber(const char* name, std::uint32_t value);
    void StoreLastFile(const std::string& path);
    void StoreWallpaper(const std::string& path);
    std::string LastFile();
    std::string Wallpaper();
    // Reloads liveConfig from the registry (the tests' stores go there first).
    void Reload();

    // Packs `bitmap` into the compressed folder as NAME.swp, as a cycle would.
    void PutCompressed(const std::string& name, const Bytes& bitmap);

    // Texts the status line showed, and the transcript lines of one event, since the last call.
    std::vector<std::string> TakeStatusLines();
    std::vector<std::string> TakeEvents(const std::string& event);

    std::filesystem::path dir;
    std::filesystem::path device;
    plat::Hwnd statusDialog = nullptr;
    plat::Hwnd desktop = nullptr;
    plat::Hwnd main = nullptr;
};

// What the stand-in windows saw.
struct SeenByWindows {
    std::vector<std::string> statusLines;
    std::vector<std::int64_t> rangeTops;  // PBM_SETRANGE32 high values
    std::vector<std::int64_t> positions;  // PBM_SETPOS values
    std::vector<int> desktopCommands;     // WM_COMMAND ids
    int mainPaintsWhileShown = 0;
};
extern SeenByWindows seen;
