/*
 * Finds the version record among the program's resources and lays it out as text in two columns.
 * The record is returned in place, not copied, so it lives only as long as the resource data.
 */
#include "installer/framework/version_info.h"

#include <algorithm>
#include <vector>

namespace appkit {

std::string FormatVersion(const VersionInfo& info) {
    struct Line {
        std::string name;
        std::string value;
    };
    std::vector<Line> lines{{"FileVersion", info.fileVersion},
                            {"ProductVersion", info.productVersion}};
    for (const VersionEntry& entry : info.entries)
        lines.push_back({entry.name, entry.value});
    std::size_t width = 0;
    for (const Line& line : lines)
        width = std::max(width, line.name.size());
    std::string out;
    for (const Line& line : lines) {
        out += line.name;
        // The width is the longest name, so the count is at least 2: beside "ProductVersion" (14),
        // "FileVersion" (11) gets 5 blanks.
        out.append(width + 2 - line.name.size(), ' ');
        out += line.value;
        out += '\n';
    }
    return out;
}

const VersionInfo* FindVersion(std::span<const plat::ResourceEntry> resources) {
    for (const plat::ResourceEntry& entry : resources) {
        // Only numeric identifiers match, and the exact size is required before the cast below;
        // the first match wins.
        if (entry.type.name == nullptr && entry.type.id == RT_VERSION &&
            entry.name.name == nullptr && entry.name.id == VS_VERSION_INFO &&
            entry.size == sizeof(VersionInfo)) {
            return static_cast<const VersionInfo*>(entry.data);
        }
    }
    return nullptr;
}

}  // namespace appkit
