// The Application Manager's description of one application: an INI file beside its packages.
//
//   [Application]
//   Name=Harbour Notes
//   [Packages]
//   0=HarbourNotes.SH3.CAB
//   1=HarbourNotes.MIPS.CAB
//
// Packages are numbered from 0; the list ends at the first missing or empty number. Their names
// are relative to the description's folder.
#pragma once

#include <string>
#include <vector>

// The most packages one description lists; later ones are not read.
inline constexpr int MaxPackages = 64;

struct AppDescription {
    std::string path;  // as given (a machine path)
    bool readable = false;
    std::string name;
    std::vector<std::string> packages;
    std::vector<std::string> missing;  // the packages not found beside the description
};

// ReadAppDescription() :
//  Reads the description at the machine path `path` through the platform's INI rules. A path
//  that names no file gives readable false and nothing else. Never writes.
AppDescription ReadAppDescription(const std::string& path);
