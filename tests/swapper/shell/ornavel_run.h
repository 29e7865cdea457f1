// Scripted runs of the ornavel program on a device folder made by the test: its settings and
// registry values, Ornavel's folders below "\Program Files\Ornavel", pictures put there, and
// what the run left behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/scripted_run.h"
#include "tests/swapper/device_files.h"

class OrnavelRun : public ScriptedRun {
  protected:
    OrnavelRun();

    // Host path of a handheld path written with "\" ("\Windows\a.bmp").
    std::filesystem::path Host(const std::string& handheldPath) const;
    // Ornavel's folders on the device, made by MakeFolders().
    std::filesystem::path NewFolder() const { return Host("\\Program Files\\Ornavel\\new"); }
    std::filesystem::path CompressedFolder() const {
        return Host("\\Program Files\\Ornavel\\compressed");
    }
    std::filesystem::path WindowsFolder() const { return Host("\\Windows"); }
    void MakeFolders() const;

    // Values put into the registry file before a run; each call adds or replaces one.
    void StoreHome(const std::string& home = "\\Program Files\\Ornavel");
    void StoreNumber(const std::string& name, std::uint32_t value);
    void StoreLastFile(const std::string& path);
    void StoreWallpaper(const std::string& path);
    // Values the registry file holds now (after a run): nothing when missing.
    std::optional<std::string> Text(bool desktopKey, const std::string& name) const;
    std::optional<std::uint32_t> Number(const std::string& name) const;
    std::string LastFile() const { return Text(false, "LastFile").value_or(""); }
    std::string Wallpaper() const { return Text(true, "wallpaper").value_or(""); }

    // Packs `bitmap` into the compressed folder as NAME.swp, as a cycle would.
    void PutCompressed(const std::string& name, const Bytes& bitmap);

    // Dialogs that closed, in order: their ids (and results).
    std::vector<int> DialogIds() const;
    int Cycles() const;  // status dialogs (101) that closed
    // The colour at (x, y) of a screenshot the script wrote into the scratch folder: 0xRRGGBB.
    std::uint32_t Pixel(const std::string& png, int x, int y) const;

    // The texts of the transcript's message boxes (each checked for caption and icon).
    std::vector<std::string> MessageTexts() const;
};
