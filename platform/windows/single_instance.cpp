// A top-level window holds a lock on a file named after its class in the machine folder for
// its whole life, so another program on the same machine can find it. The system drops the
// lock when the process ends, even after a crash, so it never goes stale.
//
// Looking for a class that no other process holds takes its lock for this process at once:
// the test and the lock are one step, so of two programs that look at the same moment
// exactly one finds none. The lock then passes to the windows of that class that this
// process makes, and goes with the last of them.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "platform/windows/detail.h"
#include "platform/windows/window_objects.h"

namespace plat::detail {

namespace {

// A class lock this process holds, and how many of its windows hold it; none while it is
// only reserved by a look-up.
struct ClassLock {
    int fd = -1;
    int windows = 0;
};

std::mutex& LockMutex() {
    static auto& mutex = *new std::mutex;  // outlives every thread
    return mutex;
}

// By lock file path. Guarded by LockMutex().
std::map<std::string, ClassLock>& HeldLocks() {
    static auto& held = *new std::map<std::string, ClassLock>;
    return held;
}

std::mutex& ExemptMutex() {
    static auto& mutex = *new std::mutex;  // outlives every thread
    return mutex;
}

// Classes whose windows take no lock (lower case). Guarded by ExemptMutex().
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

enum class Take { Taken, HeldElsewhere, Failed };

// Takes the lock at `path` for this process without waiting. Caller holds LockMutex().
Take TakeLock(const std::string& path, int* fd) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    *fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (*fd < 0) return Take::Failed;
    while (::flock(*fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const bool elsewhere = errno == EWOULDBLOCK;
        ::close(*fd);
        *fd = -1;
        return elsewhere ? Take::HeldElsewhere : Take::Failed;
    }
    return Take::Taken;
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
    int fd = -1;
    {
        std::lock_guard hold(LockMutex());
        auto it = HeldLocks().find(path);
        if (it == HeldLocks().end()) {
            if (TakeLock(path, &fd) != Take::Taken) return;
            it = HeldLocks().emplace(path, ClassLock{fd, 0}).first;
        }
        ++it->second.windows;
        fd = it->second.fd;
    }
    bool kept = false;
    {
        std::lock_guard lock(WindowMutex());
        if (WindowObj* w = Lookup(hwnd)) {
            w->lockFd = fd;
            kept = true;
        }
    }
    if (!kept) {
        // The window went while the lock was taken: give back its share.
        std::lock_guard hold(LockMutex());
        auto it = HeldLocks().find(path);
        if (it != HeldLocks().end() && --it->second.windows <= 0) {
            ::close(it->second.fd);
            HeldLocks().erase(it);
        }
    }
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
    if (fd < 0) return;
    std::lock_guard hold(LockMutex());
    auto& held = HeldLocks();
    for (auto it = held.begin(); it != held.end(); ++it) {
        if (it->second.fd != fd) continue;
        if (--it->second.windows <= 0) {
            ::close(fd);
            held.erase(it);
        }
        return;
    }
}

bool ClassLockedElsewhere(const std::string& className) {
    std::string path = LockPath(className);
    if (path.empty()) return false;
    std::lock_guard hold(LockMutex());
    if (HeldLocks().count(path) != 0) return false;
    int fd = -1;
    switch (TakeLock(path, &fd)) {
        case Take::Taken:
            HeldLocks().emplace(path, ClassLock{fd, 0});
            return false;
        case Take::HeldElsewhere:
            return true;
        case Take::Failed:
            break;
    }
    return false;
}

}  // namespace plat::detail
