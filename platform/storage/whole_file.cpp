/*
 * Replaces host files so that the destination's name leads to either the old bytes or the complete
 * new ones, and reads whole files under a size limit. BeginWholeFile() resolves the target and
 * opens a temporary in its folder; the caller writes to file->file; CommitWholeFile() then syncs,
 * closes and renames, or falls back to AbandonWholeFile() when a step fails. An empty `temporary`
 * marks a target written in place, for which sync, rename and removal are skipped. Failures come
 * back as false with one line of text.
 */
#include "platform/storage/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace plat {
namespace {

// Only a name that is already taken uses up a try; another open error ends the search at once.
constexpr int kNameTries = 100;
constexpr int kKeepMode = -1;  // a new file keeps what the umask gave it

// Returns false whatever happens, so a caller can report and leave in one statement; a null
// `error` just drops the text.
bool Fail(std::string* error, const std::string& path, const std::string& why) {
    if (error != nullptr) *error = path + ": " + why;
    return false;
}

// The folder to sync after a rename: "a/b.txt" gives "a", "/b.txt" gives "/" and "b.txt" gives
// ".".
std::string FolderOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return file.substr(0, slash);
}

// Six letters or digits, different on every call in this process and unlikely in another.
std::string NameSuffix() {
    static std::atomic<unsigned long long> counter{0};
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // The process id, shifted to the upper half, separates processes started together; the counter
    // separates calls within one clock tick and is atomic because threads may call at once.
    unsigned long long seed = static_cast<unsigned long long>(
                                  std::chrono::steady_clock::now().time_since_epoch().count()) ^
                              (static_cast<unsigned long long>(::getpid()) << 32) ^
                              (counter++ * 0x9E3779B97F4A7C15ULL);
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        seed ^= seed >> 29;
        seed *= 0xBF58476D1CE4E5B9ULL;
        seed ^= seed >> 32;
        // sizeof counts the closing NUL, so the - 1 leaves the 62 usable characters and keeps a
        // NUL out of the name.
        suffix += kLetters[seed % (sizeof kLetters - 1)];
    }
    return suffix;
}

// Opens a destination that is not a regular file for writing in place. A pipe without a
// reader fails at once instead of waiting for one.
bool OpenInPlace(const std::string& host, WholeFile* file, std::string* error) {
    const int fd = ::open(host.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return Fail(error, host,
                    errno == ENXIO ? "a pipe that nobody reads" : std::strerror(errno));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // O_NONBLOCK was wanted for the open alone. Cleared here, a later write to a full pipe waits
    // instead of failing with EAGAIN.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // `temporary` stays empty, which later tells commit and abandon that there is nothing to
    // rename or unlink.
    file->file.fd = fd;
    file->destination = host;
    return true;
}

}  // namespace

std::string WholeFileTemporaryPrefix(const std::string& destination) {
    return destination + ".new-";
}

bool BeginWholeFile(const std::string& path, WholeFile* file, std::string* error) {
    *file = WholeFile{};
    if (path.empty()) return Fail(error, path, "not a usable path");
    std::string host = path;
    struct stat st;
    int mode = kKeepMode;
    if (::lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Replace the file the link names, not the link.
        char resolved[PATH_MAX];
        // realpath() needs an existing target, so a dangling link is an error here and its target
        // is not created.
        if (::realpath(host.c_str(), resolved) == nullptr) {
            return Fail(error, path, std::strerror(errno));
        }
        host = resolved;
    }
    if (::stat(host.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return Fail(error, path, "is a folder");
        if (!S_ISREG(st.st_mode)) return OpenInPlace(host, file, error);
        // Keeps the permission, set-id and sticky bits and drops the file type; CommitWholeFile()
        // hands them to fchmod().
        mode = static_cast<int>(st.st_mode & 07777);
    } else if (errno != ENOENT) {
        return Fail(error, path, std::strerror(errno));
    }
    // Built from the resolved path, so with a link the temporary lies beside the real file and the
    // rename stays within one folder.
    const std::string prefix = WholeFileTemporaryPrefix(host);
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        std::string temporary = prefix + NameSuffix();
        // O_EXCL refuses a name that exists, even as a link, so no other file is opened or
        // overwritten; the umask trims the 0666.
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            file->file.fd = fd;
            file->destination = host;
            file->temporary = std::move(temporary);
            file->mode = mode;
            return true;
        }
        if (errno != EEXIST) return Fail(error, path, std::strerror(errno));
    }
    return Fail(error, path, "no free name for a new file beside it");
}

bool CommitWholeFile(WholeFile* file, std::string* error) {
    // A copy, because *file is reset before the error messages that name the destination.
    const std::string destination = file->destination;
    if (file->temporary.empty()) {
        // Written in place: nothing to rename, nothing to remove.
        const bool failed = file->file.failed;
        CloseFile(&file->file);
        const bool ok = !failed && !file->file.failed;
        *file = WholeFile{};
        return ok || Fail(error, destination, failed ? "write failed" : "close failed");
    }
    std::string why;
    const int fd = file->file.fd;
    // The order matters: the bytes are synced and the mode set before the rename gives the file
    // its final name. `why` keeps the first reason, and the rename runs only while it is empty.
    if (file->file.failed || fd < 0) {
        why = "write failed";
    } else if (::fsync(fd) != 0) {
        why = std::strerror(errno);
    } else if (file->mode != kKeepMode && ::fchmod(fd, static_cast<mode_t>(file->mode)) != 0) {
        why = std::strerror(errno);
    }
    CloseFile(&file->file);
    // Some file systems report a failed write only at close, so this is checked before the old
    // file is replaced.
    if (why.empty() && file->file.failed) why = "close failed";
    if (why.empty() && ::rename(file->temporary.c_str(), destination.c_str()) != 0) {
        why = std::strerror(errno);
    }
    if (!why.empty()) {
        AbandonWholeFile(file);
        return Fail(error, destination, why);
    }
    // The rename itself reaches the disk with the folder.
    const int folder = ::open(FolderOf(destination).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so a folder that cannot be opened or synced does not turn
    // the result into a failure.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    *file = WholeFile{};
    return true;
}

void AbandonWholeFile(WholeFile* file) {
    CloseFile(&file->file);
    // The reset below empties the name, so a second call has nothing to unlink.
    if (!file->temporary.empty()) ::unlink(file->temporary.c_str());
    *file = WholeFile{};
}

bool WriteWholeFile(const std::string& path, const void* data, std::size_t size,
                    std::string* error) {
    WholeFile file;
    if (!BeginWholeFile(path, &file, error)) return false;
    errno = 0;  // an injected failure sets none
    // With size 0 nothing is written and the commit leaves an empty file.
    if (size > 0 && !WriteFile(&file.file, data, size)) {
        // Saved first, since closing and unlinking in AbandonWholeFile() can change errno.
        const int code = errno;
        AbandonWholeFile(&file);
        return Fail(error, path, code != 0 ? std::strerror(code) : "write failed");
    }
    return CommitWholeFile(&file, error);
}

bool ReadWholeFile(const std::string& path, std::size_t limit, std::string* bytes,
                   std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error != nullptr) *error = why;
        return false;
    };
    if (path.empty()) return fail("not a usable path");
    const std::string& host = path;
    const int fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st;
    std::string why;
    // Asks the open descriptor, not the path, so the checks hold for the very file that is read
    // even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        why = "it is a folder";
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
    } else if (static_cast<std::uint64_t>(st.st_size) > limit) {
        why =
            "file of " + std::to_string(st.st_size) + " bytes, more than " + std::to_string(limit);
    }
    std::string text;
    if (why.empty()) {
        // The size may not tell (files of the kernel say 0): never read past the limit.
        text.resize(limit + 1);
        File file;
        file.fd = fd;
        errno = 0;
        // The one byte extra detects excess: with a limit of 10 the buffer holds 11, so getting 11
        // means too long and getting 10 or fewer is accepted.
        const std::size_t got = ReadFile(&file, text.data(), text.size());
        if (file.failed) {
            why = errno != 0 ? std::strerror(errno) : "read failed";
        } else if (got > limit) {
            why = "more than " + std::to_string(limit) + " bytes";
        }
        text.resize(got);
    }
    ::close(fd);
    if (!why.empty()) return fail(why);
    *bytes = std::move(text);
    return true;
}

}  // namespace plat
