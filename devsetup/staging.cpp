/*
 * Turns the file lists held in the global `setupIni` into copies on disk, so ReadSetupIni() has to
 * run first. Both list functions only compose a source and a destination; ReplaceFile vets the
 * names, deletes and copies. A refusal and a failed copy look the same to them, as they just
 * compare the number of copies with the number of entries, but only a refusal is recorded here.
 */
#include "devsetup/staging.h"

#include <cstring>
#include <string_view>

#include "devsetup/setup_ini.h"
#include "platform/core/transcript.h"
#include "platform/storage/file.h"

namespace {

// Why a name from the description may not be used; empty when it may.
std::string UnsafeName(std::string_view name) {
    if (!name.empty() && (name[0] == '\\' || name[0] == '/')) return "an absolute path";
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
        return "a drive letter";
    }
    std::size_t start = 0;
    // `<=` allows a last pass on the empty piece after a trailing separator. Whole components are
    // compared: "a\.." is caught at start 2, while "a..b" passes.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return "a .. component";
        start = end + 1;
    }
    return "";
}

void Refuse(const char* list, const std::string& entry, const std::string& reason) {
    plat::RecordEvent("refused",
                      {{"list", std::string(list)}, {"entry", entry}, {"reason", reason}});
}

// Deletes `destination` (whether that works or not) and copies `source` over it, unless the
// names are refused. `name` is what was checked for safety: the entry, or its variant's name.
bool ReplaceFile(const char* list, const std::string& entry, const std::string& name,
                 const std::string& source, const std::string& destination) {
    // Both names need the check: entry ".." with processor "ARM" gives the variant "...ARM", which
    // would pass alone.
    std::string reason = UnsafeName(entry);
    if (reason.empty()) reason = UnsafeName(name);
    if (reason.empty() &&
        (source.size() > MaxComposedPath || destination.size() > MaxComposedPath)) {
        reason = "longer than 255 characters";
    }
    if (!reason.empty()) {
        Refuse(list, entry, reason);
        return false;
    }
    // Comes after every check, so a refused entry leaves the existing destination untouched.
    plat::DeleteFile(destination);
    return plat::CopyFile(source, destination, false);
}

// The bound keeps a name that fills all 64 bytes without a NUL from being read past its end.
std::string Entry(const SetupFileList& list, int i) {
    return std::string(list.entries[i], strnlen(list.entries[i], sizeof list.entries[i]));
}

// Keeps the loops inside `entries`: -1 becomes 0, 25 becomes 20.
int EntryCount(const SetupFileList& list) {
    return list.count < 0 ? 0 : list.count > MaxListEntries ? MaxListEntries : list.count;
}

}  // namespace

int CreateLocalFolder(const std::string& folder) {
    if (folder.size() > MaxComposedPath) return -1;
    return plat::CreateDirectory(folder) ? 0 : -1;
}

int StageVer2Files(const std::string& folder) {
    const SetupFileList& list = setupIni.Ver2Files;
    const int count = EntryCount(list);
    int copied = 0;
    for (int i = 0; i < count; ++i) {
        const std::string entry = Entry(list, i);
        if (ReplaceFile("Ver2Files", entry, entry, ".\\" + entry, folder + "\\" + entry)) {
            ++copied;
        }
    }
    return copied == count ? 0 : -1;
}

int PreRenameVer1Files(const std::string& processor) {
    const SetupFileList& list = setupIni.Ver1PreRenameFiles;
    const int count = EntryCount(list);
    int copied = 0;
    for (int i = 0; i < count; ++i) {
        const std::string entry = Entry(list, i);
        const std::string variant = entry + "." + processor;
        if (ReplaceFile("Ver1PreRenameFiles", entry, variant, ".\\" + variant, ".\\" + entry)) {
            ++copied;
        }
    }
    return copied == count ? 0 : -1;
}
