// Runs of the shell probe (and of what it starts): a device folder and a script per test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/process.h"

class ShellRun : public ::testing::Test {
  protected:
    ShellRun();

    // Runs the probe headless with the script text; `extra` options come first.
    testsupport::ProgramRun Run(const std::string& script,
                                const std::vector<std::string>& extra = {});
    // The transcript of the last run, one JSON object per line.
    std::vector<nlohmann::json> Transcript() const;
    // The transcript's events of one kind.
    std::vector<nlohmann::json> Events(const std::string& kind) const;
    std::filesystem::path Path(const std::string& name) const { return dir_ / name; }
    std::string Device() const { return (dir_ / "device").string(); }
    // Writes `bytes` into the device folder at a handheld path ("\Windows\a.bmp") and makes it
    // the wallpaper.
    void SetWallpaper(const std::string& handheldPath, const std::vector<std::uint8_t>& bytes);
    void SetWallpaperValue(const std::string& value);
    // The colour at (x, y) of a screenshot the script took: 0xRRGGBB.
    std::uint32_t Pixel(const std::string& png, int x, int y) const;

    testsupport::ScratchDir dir_;
};
