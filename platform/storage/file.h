// File services of the handheld and the desktop, on the host's file system.
//
// Paths are UTF-8. Until a machine is set (SetMachineFileSystem), three kinds are understood,
// as command-line tools need them:
//  - "\Windows\x.bmp": a handheld path, starting with a backslash, mapped into the device root;
//  - "C:\Kelvorn\setup.ini": a desktop drive path, mapped into the PC root with the drive letter
//    as a folder ("<pc root>/c/Kelvorn/setup.ini");
//  - anything else: a host path, used as it is.
// Once a machine is set, every path is read as that machine reads it and nothing outside its
// folders is reachable:
//  - handheld: "\x" and "x" both name x in the device folder; drive paths are refused;
//  - desktop: "X:\..." maps to "<pc>/x/...", "\..." and "/..." to the current drive's root
//    ("<pc>/c/..."), and relative paths (".\setup.ini", "Kelvorn\") to the folder the program
//    was started in;
//  - a path longer than kMaxPathUnits machine units (UTF-16 units on the handheld, bytes on the
//    desktop) is refused.
// In mapped paths both backslash and slash separate components, empty and "." components are
// dropped, and ".." is refused, so a mapped path never leaves its root. Mapped paths are
// case-insensitive and case-preserving, like the originals: each component names the existing
// entry that matches it ignoring ASCII case (the exact spelling first, else the first in name
// order); components that do not exist yet keep the case given. Non-ASCII letters match exactly.
// A path holding a NUL byte is refused everywhere.
//
// Every function reports failure by its result and never throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/session.h"

namespace plat {

// The longest path a machine accepts, in its units, without the terminator (MAX_PATH - 1).
constexpr std::size_t kMaxPathUnits = 259;

// An open file. Default-constructed and after CloseFile() it is closed (fd < 0).
struct File {
    int fd = -1;
    bool failed = false;  // set once a read or write on this file has failed
    // Of a file made by CreateNewFile(): the host name it takes when closed whole, and the
    // host name of the new file beside it that is written until then.
    std::string finalName;
    std::string writtenName;
};

// One entry of a directory listing.
struct DirEntry {
    std::string name;        // as stored, without the directory
    std::uint64_t size = 0;  // bytes; 0 for folders
    bool isFolder = false;
};

// SetDeviceRoot(), SetPcRoot() :
//  Set the host folders that handheld paths and desktop drive paths map into. Until one is set,
//  paths of its kind are refused (every operation on them fails). The folder need not exist yet.
void SetDeviceRoot(const std::string& hostDir);
void SetPcRoot(const std::string& hostDir);

// SetMachineFileSystem() :
//  From now on paths are read as `machine` reads them (see the top of this file). `root` is
//  the host folder of the device (handheld) or of the PC (desktop); `startFolder` is the host
//  folder relative desktop paths resolve against (unused on the handheld). Neither need exist
//  yet; an empty one refuses the paths that would map into it.
void SetMachineFileSystem(Machine machine, const std::string& root, const std::string& startFolder);

// ClearMachineFileSystem() :
//  Back to the reading without a machine (SetDeviceRoot and SetPcRoot apply again).
void ClearMachineFileSystem();

// MapPath() :
//  Gives the host path that `path` names, resolving mapped components case-insensitively.
//  Returns false, leaving *hostPath unchanged, when the path is empty, holds a NUL byte, has a
//  ".." component in a mapped path, or its root is not set; once a machine is set also for a
//  drive path on the handheld and a path longer than kMaxPathUnits.
bool MapPath(const std::string& path, std::string* hostPath);

// OpenFileForRead() :
//  Opens an existing file for reading; others may read it at the same time.
//  Returns false when it does not exist or cannot be opened (*file is then closed).
bool OpenFileForRead(const std::string& path, File* file);

// CreateNewFile() :
//  Creates a file for writing, with normal attributes. Fails if any entry of that name exists
//  (ignoring case in mapped paths): an existing file is never overwritten or truncated.
//  The bytes go to a new file beside the name, which takes the name at CloseFile() only when
//  every write went through: the name never shows a half-written file, not even after a crash,
//  and after a failed write nothing of the file stays.
//  Returns false when the name exists, the folder is missing or the file cannot be made.
bool CreateNewFile(const std::string& path, File* file);

// ReadFile() :
//  Reads up to `count` bytes into `buffer`, waiting for all of them unless the file ends first.
//  Returns the number of bytes read: fewer than `count` at end of file or on an error (then
//  file->failed is set). Never writes beyond buffer[count - 1].
std::size_t ReadFile(File* file, void* buffer, std::size_t count);

// WriteFile() :
//  Writes `count` bytes of `data`. Returns true when all were written; *written (if given) gets
//  the number of bytes that reached the file. On failure sets file->failed.
bool WriteFile(File* file, const void* data, std::size_t count, std::size_t* written = nullptr);

// CloseFile() :
//  Closes the file if it is open; safe to call twice. A failed close sets file->failed.
//  A file of CreateNewFile() then takes its name, unless a write failed or an entry of that
//  name appeared meanwhile: then it is removed and file->failed is set.
void CloseFile(File* file);

// CopyFile() :
//  Copies the regular file `source` to `destination` (the folder of which must exist). The
//  copy is written into a new file beside the destination and renamed over it only once every
//  write has succeeded, so the destination is either untouched or the whole copy, never half
//  written; on failure the new file is removed. With `failIfExists` an existing destination
//  (in any case) is never replaced. The copy keeps the source's permission bits.
//  Returns true when the copy is in place; false otherwise, with plat::GetLastError():
//  ERROR_INVALID_NAME (a path is refused), ERROR_FILE_NOT_FOUND (no source),
//  ERROR_PATH_NOT_FOUND (no destination folder), ERROR_FILE_EXISTS (`failIfExists` and the
//  destination exists), ERROR_ACCESS_DENIED (the source is no regular file, or a name cannot be
//  opened or replaced), ERROR_WRITE_FAULT (a read or write failed).
bool CopyFile(const std::string& source, const std::string& destination, bool failIfExists);

// GetFileSize() :
//  Size in bytes of the named file. Returns false when it does not exist or is a folder.
bool GetFileSize(const std::string& path, std::uint64_t* size);

// DeleteFile() :
//  Removes the named file (not a folder). Returns false when it does not exist or cannot go.
bool DeleteFile(const std::string& path);

// CreateDirectory() :
//  Creates one folder; its parent must exist. Returns false when the name exists already (as a
//  file or folder) or the folder cannot be made.
bool CreateDirectory(const std::string& path);

// ListDirectory() :
//  Fills *entries with the files of the folder `dir` (and its subfolders too when
//  `withFolders`), "." and ".." left out, in a stable name order: ignoring ASCII case, then by
//  bytes. Returns false, with *entries empty, when the folder cannot be read.
bool ListDirectory(const std::string& dir, std::vector<DirEntry>* entries,
                   bool withFolders = false);

// ListDirectory() with a pattern :
//  As above, keeping only the names that match `pattern`: '*' matches any run of characters
//  (none too), '?' exactly one character, anything else itself ignoring ASCII case. "*.*" and
//  "" match every name, as on the originals. Same order and failures as above.
bool ListDirectory(const std::string& dir, const std::string& pattern,
                   std::vector<DirEntry>* entries, bool withFolders = false);

// NameMatchesPattern() :
//  Whether `name` matches `pattern` by the rules of ListDirectory() with a pattern.
bool NameMatchesPattern(const std::string& name, const std::string& pattern);

// InjectWriteFailure() :
//  For tests: the n-th WriteFile() from now fails without writing anything (n = 1: the next
//  one). The injection then ends. 0 turns a pending injection off.
void InjectWriteFailure(unsigned n);

}  // namespace plat
