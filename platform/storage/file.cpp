#include "platform/storage/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace plat {
namespace {

// Host folders that handheld and desktop drive paths map into; empty until set.
std::string deviceRoot;
std::string pcRoot;

// Writes left until the injected failure; 0 when none is pending.
std::atomic<unsigned> writesUntilFailure{0};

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
        const auto ca = static_cast<unsigned char>(FoldCase(a[i]));
        const auto cb = static_cast<unsigned char>(FoldCase(b[i]));
        if (ca != cb) return ca < cb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::string Join(const std::string& dir, const std::string& name) {
    if (!dir.empty() && dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// The existing entry of `dir` that matches `name` ignoring case; empty when none does.
std::string FindEntry(const std::string& dir, const std::string& name) {
    struct stat st;
    if (::lstat(Join(dir, name).c_str(), &st) == 0) return name;
    std::string found;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return found;
    while (const dirent* e = ::readdir(d)) {
        const std::string entry = e->d_name;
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
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || rest[i] == '\\' || rest[i] == '/') {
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

bool MapPath(const std::string& path, std::string* hostPath) {
    if (path.empty()) return false;
    std::string root;
    std::vector<std::string> parts;
    const bool isDrive = path.size() >= 2 && path[1] == ':' &&
                         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (path[0] == '\\') {
        root = deviceRoot;
        if (!SplitComponents(path.substr(1), &parts)) return false;
    } else if (isDrive) {
        root = pcRoot;
        parts.push_back(std::string(1, FoldCase(path[0])));
        if (!SplitComponents(path.substr(2), &parts)) return false;
    } else {
        *hostPath = path;
        return true;
    }
    if (root.empty()) return false;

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
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    file->fd = fd;
    return true;
}

bool CreateNewFile(const std::string& path, File* file) {
    *file = File{};
    std::string host;
    if (!MapPath(path, &host)) return false;
    const int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    file->fd = fd;
    return true;
}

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
    while (left != 0 && !writesUntilFailure.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 1 || file->fd < 0) {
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

void CloseFile(File* file) {
    if (file->fd < 0) return;
    if (::close(file->fd) != 0) file->failed = true;
    file->fd = -1;
}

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
    if (::lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(host.c_str()) == 0;
}

bool CreateDirectory(const std::string& path) {
    std::string host;
    if (!MapPath(path, &host)) return false;
    return ::mkdir(host.c_str(), 0755) == 0;
}

bool ListDirectory(const std::string& dir, std::vector<DirEntry>* entries, bool withFolders) {
    entries->clear();
    std::string host;
    if (!MapPath(dir, &host)) return false;
    DIR* d = ::opendir(host.c_str());
    if (d == nullptr) return false;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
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

void InjectWriteFailure(unsigned n) {
    writesUntilFailure.store(n);
}

}  // namespace plat
