#include <optional>

#include "platform/core/text_units.h"
#include "platform/storage/file.h"
#include "platform/storage/registry.h"
#include "swapper/rotation/folders.h"
#include "swapper/rotation/rotation.h"
#include "swapper/rotation/status_dialog.h"
#include "swapper/settings/swap_config.h"
#include "swapper/transfer/transfer.h"

namespace {

// A text value, or "" when it cannot be read within the text limit.
std::string ReadText(plat::Hkey key, const char* name) {
    std::string text;
    std::uint32_t size = TextValueLimit;
    std::uint32_t type = plat::REG_NONE;
    if (plat::RegQueryValueEx(key, name, nullptr, &type, &text, &size) != plat::ERROR_SUCCESS ||
        type != plat::REG_SZ) {
        return {};
    }
    return text;
}

void WriteText(plat::Hkey key, const char* name, const std::string& text) {
    plat::RegSetValueEx(key, name, 0, plat::REG_SZ, text, plat::RegTextSize(text));
}

// The wallpaper copy's path for compressed name `name`: its ".swp" cut off.
std::string CopyPathOf(const std::string& name) {
    return std::string(WindowsFolder) + "\\" +
           name.substr(0, name.size() - std::string_view(CompressedExtension).size());
}

// Whether `previous` is a copy an earlier cycle expanded: "\Windows\NAME" with a compressed
// "NAME.swp", and not the copy this cycle has just made. Anything else is the user's own file.
bool IsEarlierCopy(const std::string& previous, const std::string& newCopy,
                   const std::string& compressedFolder) {
    if (SameName(previous, newCopy)) return false;
    const std::string prefix = std::string(WindowsFolder) + "\\";
    if (previous.size() <= prefix.size() ||
        !SameName(std::string_view(previous).substr(0, prefix.size()), prefix)) {
        return false;
    }
    const std::string name = previous.substr(prefix.size());
    if (name.find_first_of("\\/") != std::string::npos || name == "." || name == "..") {
        return false;
    }
    const std::string compressed = compressedFolder + "\\" + name + CompressedExtension;
    std::uint64_t size = 0;
    return plat::Utf16Length(compressed) <= MaxPathUnits && plat::GetFileSize(compressed, &size);
}

}  // namespace

void SwapWallpaper(plat::Hwnd statusDialog) {
    const std::string lastFile = ReadText(appKey, "LastFile");
    const std::string compressedFolder = HomeFolder() + "\\compressed";
    if (!PathFits(compressedFolder + "\\*" + CompressedExtension)) return;

    std::optional<plat::DirEntry> first;
    std::optional<plat::DirEntry> chosen;
    bool previousWasLast = false;
    for (const plat::DirEntry& entry :
         ListMatching(compressedFolder, std::string("*") + CompressedExtension)) {
        if (!PathFits(compressedFolder + "\\" + entry.name) || !PathFits(CopyPathOf(entry.name))) {
            continue;
        }
        if (!first) first = entry;
        SetStatusText(statusDialog, FormatStatus(CheckingText, entry.name));
        if (lastFile.empty() || previousWasLast) {
            chosen = entry;
            break;
        }
        if (lastFile.find(entry.name) != std::string::npos) previousWasLast = true;
    }
    if (!chosen) chosen = first;  // the last one was listed last, or none was named
    if (!chosen) return;

    const std::string copyPath = CopyPathOf(chosen->name);
    const std::string compressedPath = compressedFolder + "\\" + chosen->name;
    SetStatusText(statusDialog, FormatStatus(DecompressingText, copyPath));
    SetProgressRange(statusDialog, chosen->size);
    StatusDialogProgress progress(statusDialog);
    // An existing copy stays as it is: the transfer never overwrites.
    TransferFile(&progress, compressedPath, copyPath, TransferExpand, 0);

    const std::string previous = ReadText(desktopKey, "wallpaper");
    if (!previous.empty() && IsEarlierCopy(previous, copyPath, compressedFolder)) {
        SetStatusText(statusDialog, FormatStatus(DeletingText, previous));
        plat::DeleteFile(previous);
    }
    WriteText(desktopKey, "wallpaper", copyPath);
    WriteText(appKey, "LastFile", compressedPath);
}
