/*
 * Builds and checks paths, lists folder contents and compares names for the swap cycle. The home
 * folder is read from the live settings on each call and nothing is cached here, so a changed
 * setting shows at the next call.
 */
#include "swapper/rotation/folders.h"

#include <cctype>

#include "platform/core/text_units.h"
#include "platform/core/transcript.h"
#include "swapper/settings/swap_config.h"

namespace {

char Fold(char c) {
    // Without the cast, a char above 127 could reach tolower() as a negative value, which is
    // undefined.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

std::string HomeFolder() {
    const std::string& home = liveConfig.HomeDirectory;
    // Empty: the root, so the folders are "\new" and "\compressed".
    if (home.empty()) return home;
    // A handheld path: anything else would name a place outside the device's storage.
    if (home.front() == '\\') return home;
    return "\\" + home;
}

bool PathFits(const std::string& path) {
    // The limit is inclusive: 259 units pass, 260 are recorded and refused.
    if (plat::Utf16Length(path) <= MaxPathUnits) return true;
    plat::RecordEvent("skip", {{"path", path},
                               {"reason", "the path is longer than " +
                                              std::to_string(MaxPathUnits) + " characters"}});
    return false;
}

std::vector<plat::DirEntry> ListMatching(const std::string& folder, std::string_view pattern) {
    std::vector<plat::DirEntry> entries;
    // On failure, anything already put in entries is dropped.
    if (!plat::ListDirectory(folder, std::string(pattern), &entries)) return {};
    return entries;
}

bool SameName(std::string_view a, std::string_view b) {
    // Equal sizes also keep b[i] in range below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) return false;
    }
    return true;
}
