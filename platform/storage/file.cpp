/*
 * Maps handheld and desktop path names to host paths and does the file work on them with POSIX
 * calls. Each operation that takes a path goes through MapPath first, which picks a root folder,
 * splits the path and matches existing names ignoring case. New files and copies are written under
 * a temporary name in the destination folder and get their real name only when complete, so a file
 * from CreateNewFile appears only through CloseFile. The roots and the machine view are plain
 * globals without a lock and must be set before other threads map paths.
 */
#include "platform/storage/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/text_units.h"
#include "platform/core/types.h"

namespace plat {
namespace {

// Host folders that handheld and desktop drive paths map into without a machine; empty until
// set.
std::string deviceRoot;
// Holds one folder per drive, named by its lower-case letter: C:\Temp is the folder c/Temp below
// it.
std::string pcRoot;

// How the machine set by SetMachineFileSystem reads paths; set once at start.
struct MachineView {
    // While false, the other fields are ignored and paths go through SplitWithoutMachine.
    bool set = false;
    Machine machine = Machine::Handheld;
    std::string root;   // device or PC folder
    std::string start;  // desktop: where relative paths resolve
};
MachineView machineView;

// Bytes a copy moves per read and write.
constexpr std::size_t kCopyChunk = 64 * 1024;

// Writes left until the injected failure; 0 when none is pending.
std::atomic<unsigned> writesUntilFailure{0};

// Folds ASCII letters only, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// unchanged.
char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

// Name order of listings and of case-insensitive lookups: ignoring ASCII case, then by bytes.
bool NameLess(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned so that UTF-8 bytes from 0x80 up sort after ASCII, also where char
        // is signed.
        const auto ca = static_cast<unsigned char>(FoldCase(a[i]));
        const auto cb = static_cast<unsigned char>(FoldCase(b[i]));
        if (ca != cb) return ca < cb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Names that differ only in case still need a fixed order: "README" comes before "Readme".
    return a < b;
}

std::string Join(const std::string& dir, const std::string& name) {
    if (!dir.empty() && dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// The existing entry of `dir` that matches `name` ignoring case; empty when none does.
std::string FindEntry(const std::string& dir, const std::string& name) {
    struct stat st;
    // An exact match wins without reading the folder. lstat lets a link count as an entry even
    // when its target is gone.
    if (::lstat(Join(dir, name).c_str(), &st) == 0) return name;
    std::string found;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return found;
    while (const dirent* e = ::readdir(d)) {
        const std::string entry = e->d_name;
        // Several entries may differ only in case. Taking the least by NameLess makes the choice
        // independent of the order readdir gives: "readme" finds "README" before "Readme".
        if (EqualIgnoringCase(entry, name) && (found.empty() || NameLess(entry, found))) {
            found = entry;
        }
    }
    ::closedir(d);
    return found;
}

// Splits the mapped part of a path into components; false when a ".." appears.
bool SplitComponents(const std::string& rest, std::vector<std::string>* parts) {
    std::string part;
    // Runs one step past the end so that the last component is stored too. Empty parts and "."
    // vanish: "a\.\\b/c" gives a, b, c.
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || rest[i] == '\\' || rest[i] == '/') {
            // Refusing ".." keeps the named components from stepping up out of the root folder.
            if (part == "..") return false;
            if (!part.empty() && part != ".") parts->push_back(part);
            part.clear();
        } else {
            part += rest[i];
        }
    }
    return true;
}

}  // namespace

void SetDeviceRoot(const std::string& hostDir) {
    deviceRoot = hostDir;
}

void SetPcRoot(const std::string& hostDir) {
    pcRoot = hostDir;
}

namespace {

bool IsDrivePath(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// The root and components a path names without a machine; false when refused. An empty root
// with true means a host path, used as it is.
bool SplitWithoutMachine(const std::string& path, std::string* root,
                         std::vector<std::string>* parts) {
    // Reading path[0] relies on MapPath having refused the empty path. A root that was never set
    // refuses the path here instead of letting it pass as a host path.
    if (path[0] == '\\') {
        *root = deviceRoot;
        return SplitComponents(path.substr(1), parts) && !root->empty();
    }
    if (IsDrivePath(path)) {
        *root = pcRoot;
        parts->push_back(std::string(1, FoldCase(path[0])));
        return SplitComponents(path.substr(2), parts) && !root->empty();
    }
    root->clear();
    return true;
}

// The root and components a path names on the machine that is set; false when refused.
bool SplitOnMachine(const std::string& path, std::string* root, std::vector<std::string>* parts) {
    const MachineView& view = machineView;
    // The limit counts in the machine's own text units, not in the bytes of the string.
    if (MachineLength(path, view.machine) > kMaxPathUnits) return false;
    if (view.machine == Machine::Handheld) {
        if (IsDrivePath(path)) return false;  // the handheld has no drives
        *root = view.root;
        // There is no current folder on the handheld: "a\b" and "\a\b" name the same file.
        return SplitComponents(path, parts) && !root->empty();
    }
    // With a desktop machine, D:\x becomes d/x below the root, \x becomes c/x, and a plain x lies
    // in the start folder.
    if (IsDrivePath(path)) {
        *root = view.root;
        parts->push_back(std::string(1, FoldCase(path[0])));
        return SplitComponents(path.substr(2), parts) && !root->empty();
    }
    if (path[0] == '\\' || path[0] == '/') {
        *root = view.root;
        parts->push_back("c");  // the current drive
        return SplitComponents(path.substr(1), parts) && !root->empty();
    }
    *root = view.start;
    return SplitComponents(path, parts) && !root->empty();
}

}  // namespace

// Replaces the whole view at once. From here on the folders of SetDeviceRoot and SetPcRoot are not
// consulted until ClearMachineFileSystem.
void SetMachineFileSystem(Machine machine, const std::string& root,
                          const std::string& startFolder) {
    machineView = MachineView{true, machine, root, startFolder};
}

void ClearMachineFileSystem() {
    machineView = MachineView{};
}

// A missing file is no failure, so paths of files yet to be made can be mapped too. False means
// the path itself was refused, and *hostPath is then unchanged.
bool MapPath(const std::string& path, std::string* hostPath) {
    // A NUL would end the host path early and name another file.
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    std::string root;
    std::vector<std::string> parts;
    if (machineView.set) {
        if (!SplitOnMachine(path, &root, &parts)) return false;
    } else {
        if (!SplitWithoutMachine(path, &root, &parts)) return false;
        if (root.empty()) {
            *hostPath = path;
            return true;
        }
    }

    // Walks down one component at a time, taking the spelling found on disk. If only "Windows"
    // exists, \windows\New\a.txt maps to Windows/New/a.txt below the root: from the first missing
    // name on, the caller's spelling is kept.
    std::string resolved = root;
    bool exists = true;  // once a component is missing, those below it cannot exist either
    for (const std::string& part : parts) {
        std::string name = part;
        if (exists) {
            const std::string found = FindEntry(resolved, part);
            if (found.empty()) {
                exists = false;
            } else {
                name = found;
            }
        }
        resolved = Join(resolved, name);
    }
    *hostPath = resolved;
    return true;
}

bool OpenFileForRead(const std::string& path, File* file) {
    *file = File{};
    std::string host;
    if (!MapPath(path, &host)) return false;
    const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // open succeeds on a folder when only reading is asked for, so folders must be turned away
    // here.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    file->fd = fd;
    return true;
}

// Keeps reading until `count` bytes are there, the file ends or an error comes. A short result
// without `failed` therefore means the end of the file, which CopyFile relies on. After an error
// the bytes already read are still counted.
std::size_t ReadFile(File* file, void* buffer, std::size_t count) {
    if (file->fd < 0) {
        file->failed = true;
        return 0;
    }
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t r = ::read(file->fd, out + done, count - done);
        if (r < 0) {
            if (errno == EINTR) continue;
            file->failed = true;
            break;
        }
        if (r == 0) break;
        done += static_cast<std::size_t>(r);
    }
    return done;
}

bool WriteFile(File* file, const void* data, std::size_t count, std::size_t* written) {
    if (written != nullptr) *written = 0;
    unsigned left = writesUntilFailure.load();
    // Counts down by one without losing a step when threads write at once; a failed exchange
    // reloads `left`. `left` ends as the value before this write, so after InjectWriteFailure(3)
    // two writes pass and the third sees 1 and fails.
    while (left != 0 && !writesUntilFailure.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 1 || file->fd < 0) {
        // `failed` stays set, so CloseFile later discards a file made by CreateNewFile even if
        // further writes succeed.
        file->failed = true;
        return false;
    }
    const auto* in = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t r = ::write(file->fd, in + done, count - done);
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        done += static_cast<std::size_t>(r);
    }
    if (written != nullptr) *written = done;
    if (done < count) file->failed = true;
    return done == count;
}

namespace {

// Temporary files go into this folder because rename and link work only within one file system.
// "a.txt" gives ".", "/a" gives "/" and "/x/a" gives "/x".
std::string FolderOf(const std::string& hostPath) {
    const std::size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return hostPath.substr(0, slash);
}

std::uint32_t OpenError(int error) {
    if (error == ENOENT) return ERROR_FILE_NOT_FOUND;
    if (error == ENOTDIR) return ERROR_PATH_NOT_FOUND;
    return ERROR_ACCESS_DENIED;
}

// Moves the finished copy to its name. Without `mayReplace` an entry that appeared meanwhile
// is kept.
bool PutInPlace(const std::string& temp, const std::string& destination, bool mayReplace) {
    if (mayReplace) return ::rename(temp.c_str(), destination.c_str()) == 0;
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // Only these two errors mean that the flag or the call is not supported. For others errno is
    // left for the caller, where CopyFile tells EEXIST apart.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a hard link never replaces either.
    if (::link(temp.c_str(), destination.c_str()) != 0) return false;
    ::unlink(temp.c_str());
    return true;
}

bool FailCopy(std::uint32_t error) {
    SetLastError(error);
    return false;
}

}  // namespace

// Opens a temporary file and notes both names in *file; the file appears under `path` only when
// CloseFile succeeds.
bool CreateNewFile(const std::string& path, File* file) {
    *file = File{};
    std::string host;
    if (!MapPath(path, &host)) return false;
    struct stat existing;
    // This check only fails early. An entry that appears later is caught by PutInPlace when the
    // file is closed.
    if (::lstat(host.c_str(), &existing) == 0) return false;
    std::string temp = Join(FolderOf(host), ".new-XXXXXX");
    // mkostemp writes the chosen name over the X's in `temp`, which is why the string must be
    // modifiable.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    ::fchmod(fd, 0644);
    file->fd = fd;
    file->finalName = host;
    file->writtenName = temp;
    return true;
}

// Closing twice does nothing. There is no return value: the caller learns from `failed` whether a
// made file got its name. Files without a finalName, such as those opened for reading and the two
// of CopyFile, are only closed.
void CloseFile(File* file) {
    if (file->fd < 0) return;
    const bool made = !file->finalName.empty();
    // A made file reaches the disk before its name does.
    if (made && !file->failed && ::fsync(file->fd) != 0) file->failed = true;
    if (::close(file->fd) != 0) file->failed = true;
    file->fd = -1;
    if (made) {
        // After any failure the temporary file is removed and the real name stays untouched.
        if (file->failed || !PutInPlace(file->writtenName, file->finalName, false)) {
            file->failed = true;
            ::unlink(file->writtenName.c_str());
        }
        file->finalName.clear();
        file->writtenName.clear();
    }
}

// Works in the order check, copy to a temporary file, sync, rename. Each failure sets the last
// error through FailCopy and leaves an existing destination as it was.
bool CopyFile(const std::string& source, const std::string& destination, bool failIfExists) {
    std::string from;
    std::string to;
    if (!MapPath(source, &from) || !MapPath(destination, &to)) {
        return FailCopy(ERROR_INVALID_NAME);
    }
    File in;
    // Without O_NONBLOCK, opening a named pipe would wait for a writer before the check for a
    // regular file could refuse it.
    in.fd = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in.fd < 0) return FailCopy(OpenError(errno));
    struct stat st;
    if (::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        CloseFile(&in);
        return FailCopy(ERROR_ACCESS_DENIED);
    }
    struct stat existing;
    // Spares a useless copy; PutInPlace makes the deciding check at the end.
    if (failIfExists && ::lstat(to.c_str(), &existing) == 0) {
        CloseFile(&in);
        return FailCopy(ERROR_FILE_EXISTS);
    }

    std::string temp = Join(FolderOf(to), ".copy-XXXXXX");
    File out;
    out.fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (out.fd < 0) {
        // Saved first, since closing the source may change errno.
        const int error = errno;
        CloseFile(&in);
        return FailCopy(error == ENOENT || error == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                            : ERROR_ACCESS_DENIED);
    }
    std::vector<unsigned char> chunk(kCopyChunk);
    bool ok = true;
    for (;;) {
        const std::size_t got = ReadFile(&in, chunk.data(), chunk.size());
        if (in.failed) ok = false;
        if (got == 0 || !ok) break;
        if (!WriteFile(&out, chunk.data(), got)) {
            ok = false;
            break;
        }
        // A short chunk is the end of the file. 150000 bytes arrive as 65536, 65536 and 18928; a
        // file of exactly 131072 needs a third read that returns 0.
        if (got < chunk.size()) break;
    }
    CloseFile(&in);
    // The copy reaches the disk before its name does: a crash leaves old or new, not half.
    if (ok && (::fchmod(out.fd, st.st_mode & 07777) != 0 || ::fsync(out.fd) != 0)) ok = false;
    CloseFile(&out);
    if (!ok || out.failed) {
        ::unlink(temp.c_str());
        return FailCopy(ERROR_WRITE_FAULT);
    }
    if (!PutInPlace(temp, to, !failIfExists)) {
        const int error = errno;
        ::unlink(temp.c_str());
        return FailCopy(error == EEXIST ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED);
    }
    return true;
}

// Follows links and accepts regular files only; *size is untouched on failure.
bool GetFileSize(const std::string& path, std::uint64_t* size) {
    std::string host;
    if (!MapPath(path, &host)) return false;
    struct stat st;
    if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    *size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool DeleteFile(const std::string& path) {
    std::string host;
    if (!MapPath(path, &host)) return false;
    struct stat st;
    // lstat looks at the entry itself, so deleting a link removes the link and not its target.
    if (::lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(host.c_str()) == 0;
}

bool CreateDirectory(const std::string& path) {
    std::string host;
    if (!MapPath(path, &host)) return false;
    // Makes the last component only: a missing parent folder or a name already taken is a failure.
    return ::mkdir(host.c_str(), 0755) == 0;
}

bool ListDirectory(const std::string& dir, std::vector<DirEntry>* entries, bool withFolders) {
    // Emptied before anything can fail, so a false result never leaves old entries behind.
    entries->clear();
    std::string host;
    if (!MapPath(dir, &host)) return false;
    DIR* d = ::opendir(host.c_str());
    if (d == nullptr) return false;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        // Follows links, so a link is listed as what it points to and a dangling one is skipped.
        // Entries that are neither file nor folder are left out.
        if (::stat(Join(host, name).c_str(), &st) != 0) continue;
        if (S_ISREG(st.st_mode)) {
            entries->push_back(DirEntry{name, static_cast<std::uint64_t>(st.st_size), false});
        } else if (S_ISDIR(st.st_mode) && withFolders) {
            entries->push_back(DirEntry{name, 0, true});
        }
    }
    ::closedir(d);
    std::sort(entries->begin(), entries->end(),
              [](const DirEntry& a, const DirEntry& b) { return NameLess(a.name, b.name); });
    return true;
}

bool NameMatchesPattern(const std::string& name, const std::string& pattern) {
    // "*.*" is an exception to the rules below: it also matches names without a dot.
    if (pattern.empty() || pattern == "*.*") return true;
    // Greedy matching with one back-off point: the last '*' and where its run would end.
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starP = std::string::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        // Tested before the literal comparison, as a host name may itself contain '*'.
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += Utf8CharLength(name, n);
        } else if (p < pattern.size() && FoldCase(pattern[p]) == FoldCase(name[n])) {
            ++p;
            ++n;
        } else if (starP != std::string::npos) {
            // Lets the last '*' take one more whole character and tries again. For "a.b.txt"
            // against "*.txt", the first dot matches but 'b' is not 't', so the star grows until
            // it covers "a.b".
            p = starP;
            starN += Utf8CharLength(name, starN);
            n = starN;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which can match nothing, may remain in the pattern.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool ListDirectory(const std::string& dir, const std::string& pattern,
                   std::vector<DirEntry>* entries, bool withFolders) {
    if (!ListDirectory(dir, entries, withFolders)) return false;
    // Folders are filtered by the pattern as well as files.
    std::erase_if(*entries,
                  [&](const DirEntry& entry) { return !NameMatchesPattern(entry.name, pattern); });
    return true;
}

// n = 1 fails the next write and 0 cancels a pending failure. The count is shared by all files,
// and each chunk CopyFile writes counts as one.
void InjectWriteFailure(unsigned n) {
    writesUntilFailure.store(n);
}

}  // namespace plat
