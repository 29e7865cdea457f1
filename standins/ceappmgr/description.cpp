/*
 * Turns one application's INI description into a record of its name, its packages in order and
 * those whose files are absent, checking that the description exists before any key is read.
 */
#include "standins/ceappmgr/description.h"

#include <cstdint>
#include <string>

#include "platform/storage/file.h"
#include "platform/storage/ini.h"

AppDescription ReadAppDescription(const std::string& path) {
    AppDescription d;
    d.path = path;
    std::uint64_t size = 0;
    if (path.empty() || !plat::GetFileSize(path, &size)) return d;
    d.readable = true;
    char text[256];
    plat::GetPrivateProfileString("Application", "Name", "", text, sizeof text, path);
    d.name = text;
    const std::size_t cut = path.find_last_of('\\');
    // Keeps the trailing backslash so a package name can be appended directly; a path without one
    // gives an empty folder.
    const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    for (int i = 0; i < MaxPackages; ++i) {
        if (plat::GetPrivateProfileString("Packages", std::to_string(i), "", text, sizeof text,
                                          path) == 0) {
            break;
        }
        d.packages.push_back(text);
        if (!plat::GetFileSize(folder + text, &size)) d.missing.push_back(text);
    }
    return d;
}
