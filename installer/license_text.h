// The game's end-user license agreement, kept as string resources 1 to 7: one section each,
// in order (introduction naming the parties, grant, transfer and termination, limited
// warranty, disclaimer, limitation of liability, general terms). Each section starts with a
// tab; lines end with CR LF, as the multi-line edit wants them.
#pragma once

#include <string>
#include <string_view>

inline constexpr int FirstLicenseString = 1;
inline constexpr int LicenseSectionCount = 7;

// The sections, the first one at index 0 (string resource 1).
extern const std::string_view licenseSections[LicenseSectionCount];

// LicenseText() :
//  The whole agreement as the license page shows it: string resource 1, then 2 to 7 appended
//  with nothing in between, read from the running program's resources. A missing string adds
//  nothing.
std::string LicenseText();
