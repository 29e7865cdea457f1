// A top-level window holds a lock on a file named after its class in the device folder
// for its whole life, so another program on the same device can find it. The system
// drops the lock when the process ends, even after a crash, so it never goes stale.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <mutex>
#include <set>

#include "platform/windows/detail.h"
#include "platform/windows/window_objects.h"

namespace plat::detail {

namespace {

std::mutex& ExemptMutex() {
    static auto& mutex = *new std::mutex;  // outlives every thread
    return mutex;
}

std::set<std::string>& ExemptClasses() {
    static auto& classes = *new std::set<std::string>;  // outlives every thread
    return classes;
}

std::string LockPath(const std::string& className) {
    std::string folder = MachineFolder();
    if (folder.empty()) return {};
    {
        std::string lower;
        for (char c : className)
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::lock_guard lock(ExemptMutex());
        if (ExemptClasses().count(lower) != 0) return {};
    }
    std::string name;
    for (char c : className) {
        unsigned char u = static_cast<unsigned char>(c);
        name += std::isalnum(u) ? static_cast<char>(std::tolower(u)) : '_';
    }
    return folder + "/.windows/" + name + ".lock";
}

int OpenLockFile(const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
}

}  // namespace

void ExemptFromClassLock(const std::string& className) {
    std::string lower;
    for (char c : className)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::lock_guard lock(ExemptMutex());
    ExemptClasses().insert(lower);
}

void LockWindowClass(Hwnd hwnd, const std::string& className) {
    std::string path = LockPath(className);
    if (path.empty()) return;
    int fd = OpenLockFile(path);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    if (w == nullptr) {
        ::close(fd);
        return;
    }
    w->lockFd = fd;
}

void UnlockWindowClass(Hwnd hwnd) {
    int fd;
    {
        std::lock_guard lock(WindowMutex());
        WindowObj* w = Lookup(hwnd);
        if (w == nullptr) return;
        fd = w->lockFd;
        w->lockFd = -1;
    }
    if (fd >= 0) ::close(fd);
}

bool ClassLockedElsewhere(const std::string& className) {
    std::string path = LockPath(className);
    if (path.empty()) return false;
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

}  // namespace plat::detail
