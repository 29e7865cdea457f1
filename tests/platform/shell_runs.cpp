/*
 * Lays out a test's device folder, first the bitmap and then a registry file naming it as the
 * wallpaper, and reads pixels back from screenshots.
 */
#include "tests/platform/shell_runs.h"

#include <filesystem>

#include "tests/support/screenshots.h"

void ShellRun::SetWallpaper(const std::string& handheldPath,
                            const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path host = dir_ / "device";
    std::string rest = handheldPath;
    for (char& c : rest) {
        if (c == '\\') c = '/';
    }
    // Plain appending, so the handheld path must begin with a backslash: "\Windows\a.bmp" gives
    // device/Windows/a.bmp. With /= the rooted path would replace the folder.
    host += rest;
    std::filesystem::create_directories(host.parent_path());
    testsupport::WriteFile(host, std::string(bytes.begin(), bytes.end()));
    SetWallpaperValue(handheldPath);
}

void ShellRun::SetWallpaperValue(const std::string& value) {
    std::filesystem::create_directories(dir_ / "device");
    std::string escaped;
    for (char c : value) {
        // Registry files escape both characters, so "\Windows" is written as "\\Windows".
        if (c == '\\' || c == '"') escaped += '\\';
        escaped += c;
    }
    testsupport::WriteFile(dir_ / "device" / "registry.reg",
                           "REGEDIT4\n\n[HKEY_CURRENT_USER\\ControlPanel\\Desktop]\n"
                           "\"wallpaper\"=\"" +
                               escaped + "\"\n");
}

std::uint32_t ShellRun::Pixel(const std::string& png, int x, int y) const {
    return testsupport::PixelOf(dir_ / png, x, y);
}
