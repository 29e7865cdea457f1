// The version resource: file and product version and the entries of its string table, kept
// among the program's resources as an RT_VERSION entry whose data is a VersionInfo.
#pragma once

#include <span>
#include <string>

#include "platform/core/resources.h"

namespace appkit {

constexpr int RT_VERSION = 16;
// The number the version resource goes by.
constexpr int VS_VERSION_INFO = 1;

struct VersionEntry {
    const char* name;  // "FileDescription", "InternalName", ...
    const char* value;
};

struct VersionInfo {
    const char* fileVersion;     // "1.0.0.1"
    const char* productVersion;  // "1.0.0.1"
    std::span<const VersionEntry> entries;
};

// FormatVersion() :
//  The text --version prints: "FileVersion", "ProductVersion" and each entry on a line of its
//  own, name and value separated by blanks, names aligned.
std::string FormatVersion(const VersionInfo& info);

// FindVersion() :
//  The version resource of `resources`, or nullptr when it has none.
const VersionInfo* FindVersion(std::span<const plat::ResourceEntry> resources);

}  // namespace appkit
