// Where the swap cycle finds its files: the folders below HomeDirectory, the wallpaper copy in
// "\Windows", and the limit every composed path keeps.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/file.h"

// The longest composed path in UTF-16 units: a buffer of 260 with its terminator.
inline constexpr std::size_t MaxPathUnits = 259;

// The folder of wallpaper copies, and the extension of compressed files.
inline constexpr const char* WindowsFolder = "\\Windows";
inline constexpr const char* CompressedExtension = ".swp";

// HomeFolder() :
//  HomeDirectory of the live settings as a path of the handheld: a leading "\" is added when it
//  has none, so the folders always lie in the device's storage. An empty HomeDirectory gives ""
//  (the root: the folders are "\new" and "\compressed"). Never fails.
std::string HomeFolder();

// PathFits() :
//  True when `path` is at most MaxPathUnits UTF-16 units long. Otherwise records
//  {"event":"skip","path":path,"reason":...} in the transcript and returns false: the caller
//  leaves that file alone.
bool PathFits(const std::string& path);

// ListMatching() :
//  The files of `folder` whose names match `pattern`, in the file layer's listing order. A
//  folder that is missing or cannot be read gives none.
std::vector<plat::DirEntry> ListMatching(const std::string& folder, std::string_view pattern);

// Case-insensitive (ASCII) equality of two paths or names.
bool SameName(std::string_view a, std::string_view b);
