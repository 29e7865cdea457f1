#include "swapper/rotation/folders.h"

#include <cctype>

#include "platform/core/text_units.h"
#include "platform/core/transcript.h"
#include "swapper/settings/swap_config.h"

namespace {

char Fold(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

std::string HomeFolder() {
    const std::string& home = liveConfig.HomeDirectory;
    // A handheld path: anything else would name a place outside the device's storage.
    if (!home.empty() && home.front() == '\\') return home;
    return "\\" + home;
}

bool PathFits(const std::string& path) {
    if (plat::Utf16Length(path) <= MaxPathUnits) return true;
    plat::RecordEvent("skip", {{"path", path},
                               {"reason", "the path is longer than " +
                                              std::to_string(MaxPathUnits) + " characters"}});
    return false;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // Greedy match with one backtrack point: the last "*" seen.
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<plat::DirEntry> ListMatching(const std::string& folder, std::string_view pattern) {
    std::vector<plat::DirEntry> entries;
    if (!plat::ListDirectory(folder, &entries)) return {};
    std::erase_if(entries,
                  [&](const plat::DirEntry& e) { return !MatchesPattern(e.name, pattern); });
    return entries;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) return false;
    }
    return true;
}
