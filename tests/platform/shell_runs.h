// Runs of the shell probe (and of what it starts): a device folder and a script per test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/scripted_run.h"

class ShellRun : public ScriptedRun {
  protected:
    ShellRun() : ScriptedRun(SHELL_PROBE_BIN, "--device") {}

    std::string Device() const { return Machine(); }
    // Writes `bytes` into the device folder at a handheld path ("\Windows\a.bmp") and makes it
    // the wallpaper.
    void SetWallpaper(const std::string& handheldPath, const std::vector<std::uint8_t>& bytes);
    void SetWallpaperValue(const std::string& value);
    // The colour at (x, y) of a screenshot the script took: 0xRRGGBB.
    std::uint32_t Pixel(const std::string& png, int x, int y) const;
};
