// The file work of an installation: the local staging folder, the files staged there for the
// Application Manager, and the processor variants put in place for the loader library.
//
// List entries come from setup.ini, so each is checked before use: an entry that is an
// absolute path, has a drive letter or a ".." component could reach files outside the
// application's folder, and a composed path longer than MaxComposedPath characters would have
// to be cut short. Such an entry is refused: not copied, counted as a failed copy, and written
// to the transcript as {"event":"refused","list":…,"entry":…,"reason":…}.
#pragma once

#include <cstddef>
#include <string>

// The longest path composed from a folder and an entry, in characters.
inline constexpr std::size_t MaxComposedPath = 255;

// CreateLocalFolder() :
//  Creates the one folder `folder` (its parent must exist). Returns 0 when it was created, -1
//  when it exists already, cannot be made, or is longer than MaxComposedPath.
int CreateLocalFolder(const std::string& folder);

// StageVer2Files() :
//  Copies each entry of setupIni.Ver2Files from the start folder (".\entry") to
//  "folder\entry", in list order: the destination is deleted first (a failure ignored), then
//  copied over. Every entry is attempted, also after a failure. Returns 0 when every entry was
//  copied (an empty list touches nothing and gives 0), -1 when any copy failed or was refused.
int StageVer2Files(const std::string& folder);

// PreRenameVer1Files() :
//  For each entry of setupIni.Ver1PreRenameFiles, in list order, deletes ".\entry" (a failure
//  ignored) and copies ".\entry.processor" to it, leaving the variant in place. `processor` is
//  used as it is, as a file-name extension. Returns 0 when every entry was copied, -1 when any
//  copy failed or was refused.
int PreRenameVer1Files(const std::string& processor);
