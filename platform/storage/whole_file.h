// Files of the host read and written whole: what the runtime reads and writes for the user
// (scripts, levels, states, screenshots, the registry file). Paths are host paths, never mapped
// into a machine. Read: a regular file of bounded size, refused before anything
// is read when it is something else. Written: the bytes go to a new file beside the destination,
// which is renamed over the destination only once every byte has reached the disk. A failure or a
// crash at any moment leaves the old file as it was; nothing that was there before is ever removed.
#pragma once

#include <cstddef>
#include <string>

#include "platform/storage/file.h"

namespace plat {

// A file being written whole. Made by BeginWholeFile(), ended by CommitWholeFile() or
// AbandonWholeFile().
struct WholeFile {
    File file;                // write to this with WriteFile()
    std::string destination;  // the host path the file will have
    std::string temporary;    // the new file beside it; empty when written in place
    int mode = 0;             // permissions to give the new file
};

// Prefix of the name of every new file made beside `destination` (followed by six letters or
// digits): what a writer killed half-way leaves behind.
std::string WholeFileTemporaryPrefix(const std::string& destination);

// BeginWholeFile() :
//  Opens a new file beside the host path `path` in the same folder, to be renamed over
//  it. An existing symbolic link is followed: the file it names is the one replaced. An existing
//  destination that is not a regular file (a device, a pipe) cannot be replaced: it is opened
//  and written in place, never removed, and a pipe with no reader is an error rather than a
//  wait. Returns false with a one-line *error (if given) naming the path when the folder is
//  missing or not writable, the path is a folder, or the file cannot be opened.
bool BeginWholeFile(const std::string& path, WholeFile* file, std::string* error);

// CommitWholeFile() :
//  Flushes the new file to the disk, gives it the permissions of the file it replaces (or the
//  usual ones for a new file) and renames it over the destination. Returns false with *error
//  when a write on it failed (file.failed) or any of these steps fails: the new file is then
//  removed and the destination left as it was. Always ends the WholeFile.
bool CommitWholeFile(WholeFile* file, std::string* error);

// AbandonWholeFile() :
//  Closes and removes the new file; the destination is left as it was. Safe to call twice.
void AbandonWholeFile(WholeFile* file);

// WriteWholeFile() :
//  BeginWholeFile(), one WriteFile() of `size` bytes, CommitWholeFile(). Returns false with a
//  one-line *error (if given) on any failure, the destination then left as it was.
bool WriteWholeFile(const std::string& path, const void* data, std::size_t size,
                    std::string* error);

// ReadWholeFile() :
//  Reads the regular file at the host path `path` into *bytes. Opening never waits (a
//  pipe with no writer, a device). Returns false with a one-line reason in *error (if given),
//  without the path, when the file is missing or cannot be opened, is a folder or anything but
//  a regular file, holds more than `limit` bytes (refused by its size before it is read; the
//  reason gives the size), or a read fails (the reason says why). *bytes is then left unchanged.
//  Never holds more than limit + 1 bytes of the file in memory.
bool ReadWholeFile(const std::string& path, std::size_t limit, std::string* bytes,
                   std::string* error);

}  // namespace plat
