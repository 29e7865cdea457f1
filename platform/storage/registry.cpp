// The registry calls over the registry file. Nothing is cached: every call reads the file
// under its lock, so programs sharing the file always see each other's latest values.
#include "platform/storage/registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "platform/core/text_units.h"
#include "platform/storage/registry_internal.h"
#include "platform/storage/registry_text.h"
#include "platform/storage/whole_file.h"

namespace plat {

// A key handle names its key; the key's contents are always read from the file.
struct RegKeyObj {
    RegRoot root;
    std::string path;
};

namespace {

// Letters after WholeFileTemporaryPrefix() in the name of a new file.
constexpr std::size_t kTemporarySuffixLength = 6;

std::mutex gMutex;  // guards the four below
std::string gFile;
std::string gProblem;
std::set<const RegKeyObj*> gHandles;
std::optional<Machine> gMachine;  // whose units REG_SZ sizes count in; bytes when unset

void SetProblem(const std::string& problem) {
    std::lock_guard<std::mutex> hold(gMutex);
    gProblem = problem;
}

std::string ErrnoText() {
    return std::strerror(errno);
}

bool ResolveKey(Hkey key, RegRoot* root, std::string* path) {
    if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER) {
        *root = key == HKEY_LOCAL_MACHINE ? RegRoot::LocalMachine : RegRoot::CurrentUser;
        path->clear();
        return true;
    }
    std::lock_guard<std::mutex> hold(gMutex);
    if (gHandles.count(key) == 0) return false;
    *root = key->root;
    *path = key->path;
    return true;
}

std::string JoinPath(const std::string& base, const std::string& sub) {
    if (base.empty()) return sub;
    if (sub.empty()) return base;
    return base + "\\" + sub;
}

// The key `subKey` below the open key `key`: its root and whole path, both checked.
long ResolveSubKey(Hkey key, const std::string& subKey, RegRoot* root, std::string* path) {
    std::string basePath;
    if (!ResolveKey(key, root, &basePath)) return ERROR_INVALID_HANDLE;
    *path = JoinPath(basePath, subKey);
    if (!ValidKeyPath(subKey) || !ValidKeyPath(*path)) return ERROR_INVALID_PARAMETER;
    return ERROR_SUCCESS;
}

Hkey NewHandle(RegRoot root, std::string path) {
    auto* handle = new RegKeyObj{root, std::move(path)};
    std::lock_guard<std::mutex> hold(gMutex);
    gHandles.insert(handle);
    return handle;
}

// flock on the lock file; released when the descriptor closes, also when the process dies.
class FileLock {
  public:
    FileLock(const std::string& path, int operation) {
        fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd_ < 0 && operation == LOCK_SH) {
            fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        }
        if (fd_ < 0) {
            error_ = ErrnoText();
            return;
        }
        while (flock(fd_, operation) != 0) {
            if (errno == EINTR) continue;
            error_ = ErrnoText();
            close(fd_);
            fd_ = -1;
            return;
        }
    }
    ~FileLock() {
        if (fd_ >= 0) close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    const std::string& Error() const { return error_; }

  private:
    int fd_ = -1;
    std::string error_;
};

// Reads and parses the file (the caller holds the lock). A missing file is an empty registry.
long LoadFile(const std::string& file, RegData* data) {
    *data = RegData{};
    // Never waits: a pipe or a device in its place is refused before anything is read.
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ERROR_SUCCESS;
        SetProblem(file + ": cannot read: " + ErrnoText());
        return ERROR_ACCESS_DENIED;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        SetProblem(file + ": not a regular file");
        return ERROR_BADDB;
    }
    if (static_cast<std::uint64_t>(info.st_size) > kRegMaxFileSize) {
        close(fd);
        SetProblem(file + ", line 1: file of " + std::to_string(info.st_size) +
                   " bytes, larger than 16 MB");
        return ERROR_BADDB;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            SetProblem(file + ": cannot read: " + ErrnoText());
            close(fd);
            return ERROR_ACCESS_DENIED;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > kRegMaxFileSize) break;  // grew while we read: the parser refuses it
    }
    close(fd);
    RegParseError error;
    if (!ParseRegistryText(text, data, &error)) {
        SetProblem(file + ", line " + std::to_string(error.line) + ": " + error.what);
        return ERROR_BADDB;
    }
    SetProblem("");
    return ERROR_SUCCESS;
}

std::string FolderOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return file.substr(0, slash);
}

// Removes the new files that writers killed half-way left beside the registry file. Only
// called under the exclusive lock: no live writer has one open then.
void RemoveStaleTemporaries(const std::string& file) {
    const std::string prefix = WholeFileTemporaryPrefix(file);
    const std::string folder = FolderOf(file);
    const std::string namePrefix = prefix.substr(prefix.rfind('/') + 1);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != namePrefix.size() + kTemporarySuffixLength ||
            name.compare(0, namePrefix.size(), namePrefix) != 0) {
            continue;
        }
        const std::string path = folder + "/" + name;
        struct stat info;
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(path.c_str());
    }
    closedir(dir);
}

// Replaces the file whole (whole_file.h): a crash at any moment leaves either the old file or
// the new one.
long StoreFile(const std::string& file, const RegData& data) {
    const std::string text = FormatRegistryText(data);
    std::string error;
    if (!WriteWholeFile(file, text.data(), text.size(), &error)) {
        SetProblem(file + ": cannot write: " + error.substr(error.rfind(": ") + 2));
        return ERROR_WRITE_FAULT;
    }
    return ERROR_SUCCESS;
}

std::string CurrentFile() {
    std::lock_guard<std::mutex> hold(gMutex);
    return gFile;
}

long NoFile() {
    SetProblem("no registry file set");
    return ERROR_BADDB;
}

// Runs `look` on the registry as it is now, under a shared lock.
long Read(const std::function<long(const RegData&)>& look) {
    const std::string file = CurrentFile();
    if (file.empty()) return NoFile();
    // Without a lock (a folder we may not write) the read is still whole: writers rename.
    FileLock lock(file + ".lock", LOCK_SH);
    RegData data;
    const long status = LoadFile(file, &data);
    if (status != ERROR_SUCCESS) return status;
    return look(data);
}

// Runs `change` under the exclusive lock and stores the result when it says it changed
// something. A file that does not parse is never written.
long Modify(const std::function<long(RegData*, bool* changed)>& change) {
    const std::string file = CurrentFile();
    if (file.empty()) return NoFile();
    FileLock lock(file + ".lock", LOCK_EX);
    if (!lock.Held()) {
        SetProblem(file + ".lock: cannot lock: " + lock.Error());
        return ERROR_ACCESS_DENIED;
    }
    RemoveStaleTemporaries(file);
    RegData data;
    long status = LoadFile(file, &data);
    if (status != ERROR_SUCCESS) return status;
    bool changed = false;
    status = change(&data, &changed);
    if (status != ERROR_SUCCESS || !changed) return status;
    return StoreFile(file, data);
}

}  // namespace

void SetRegistryFile(const std::string& path) {
    std::lock_guard<std::mutex> hold(gMutex);
    gFile = path;
    gProblem.clear();
}

std::string RegistryPath() {
    return CurrentFile();
}

std::string RegistryLockPath() {
    const std::string file = CurrentFile();
    return file.empty() ? "" : file + ".lock";
}

std::string RegistryProblem() {
    std::lock_guard<std::mutex> hold(gMutex);
    return gProblem;
}

bool CheckRegistry() {
    return Read([](const RegData&) { return static_cast<long>(ERROR_SUCCESS); }) == ERROR_SUCCESS;
}

long RegCreateKeyEx(Hkey root, const std::string& subKey, std::uint32_t /*reserved*/,
                    const std::string& /*keyClass*/, std::uint32_t /*options*/,
                    std::uint32_t /*access*/, void* /*security*/, Hkey* result,
                    std::uint32_t* disposition) {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    RegRoot base;
    std::string path;
    if (const long status = ResolveSubKey(root, subKey, &base, &path); status != ERROR_SUCCESS) {
        return status;
    }
    bool created = false;
    std::string stored;
    const long status = Modify([&](RegData* data, bool* changed) {
        stored = StoredKeyPath(*data, base, path);
        if (!KeyExists(*data, base, path)) {
            AddKey(data, base, stored);
            created = true;
            *changed = true;
        }
        return static_cast<long>(ERROR_SUCCESS);
    });
    if (status != ERROR_SUCCESS) return status;
    *result = NewHandle(base, stored);
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

long RegOpenKeyEx(Hkey root, const std::string& subKey, std::uint32_t /*options*/,
                  std::uint32_t /*access*/, Hkey* result) {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    RegRoot base;
    std::string path;
    if (const long status = ResolveSubKey(root, subKey, &base, &path); status != ERROR_SUCCESS) {
        return status;
    }
    std::string stored;
    const long status = Read([&](const RegData& data) {
        if (!KeyExists(data, base, path)) return static_cast<long>(ERROR_FILE_NOT_FOUND);
        stored = StoredKeyPath(data, base, path);
        return static_cast<long>(ERROR_SUCCESS);
    });
    if (status != ERROR_SUCCESS) return status;
    *result = NewHandle(base, stored);
    return ERROR_SUCCESS;
}

long RegCloseKey(Hkey key) {
    if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
    {
        std::lock_guard<std::mutex> hold(gMutex);
        if (gHandles.erase(key) == 0) return ERROR_INVALID_HANDLE;
    }
    delete key;
    return ERROR_SUCCESS;
}

namespace {

std::optional<Machine> RegistryMachine() {
    std::lock_guard<std::mutex> hold(gMutex);
    return gMachine;
}

// The size a value reports: REG_SZ in the machine's units with the terminator, REG_DWORD 4.
std::uint32_t ValueSize(const RegValue& value, std::optional<Machine> machine) {
    if (value.type != REG_SZ) return 4;
    const std::size_t units =
        machine == Machine::Handheld ? (Utf16Length(value.text) + 1) * 2 : value.text.size() + 1;
    return static_cast<std::uint32_t>(units);
}

void DwordBytes(std::uint32_t dword, std::uint8_t* bytes) {
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(dword >> (8 * i));
}

// A copy of the value as stored now.
long QueryValue(const RegRoot root, const std::string& path, const std::string& name,
                RegValue* found) {
    if (!ValidValueName(name)) return ERROR_FILE_NOT_FOUND;
    return Read([&](const RegData& registry) {
        const RegKey* stored = FindKey(registry, root, path);
        const RegValue* value = stored ? FindValue(*stored, name) : nullptr;
        if (value == nullptr) return static_cast<long>(ERROR_FILE_NOT_FOUND);
        *found = *value;
        return static_cast<long>(ERROR_SUCCESS);
    });
}

long StoreValue(const RegRoot root, const std::string& path, RegValue value) {
    return Modify([&](RegData* registry, bool* changed) {
        // A key removed behind our back (a hand edit) comes back with the value.
        RegKey* stored = FindKey(registry, root, path);
        if (stored == nullptr) {
            stored = AddKey(registry, root, StoredKeyPath(*registry, root, path));
            *changed = true;
        }
        RegValue* old = FindValue(stored, value.name);
        if (old == nullptr) {
            stored->values.push_back(value);
            *changed = true;
        } else {
            value.name = old->name;
            if (!(*old == value)) {
                *old = value;
                *changed = true;
            }
        }
        return static_cast<long>(ERROR_SUCCESS);
    });
}

}  // namespace

std::uint32_t RegTextSize(const std::string& text) {
    RegValue value;
    value.type = REG_SZ;
    value.text = text;
    return ValueSize(value, RegistryMachine());
}

void SetRegistryMachine(std::optional<Machine> machine) {
    std::lock_guard<std::mutex> hold(gMutex);
    gMachine = machine;
}

namespace {

// The value a query names, or why there is none; a query with somewhere to put the value must
// say how much room it has.
long LookUpValue(Hkey key, const std::string& name, bool wantsValue, const std::uint32_t* size,
                 RegValue* value) {
    RegRoot root;
    std::string path;
    if (!ResolveKey(key, &root, &path)) return ERROR_INVALID_HANDLE;
    if (wantsValue && size == nullptr) return ERROR_INVALID_PARAMETER;
    return QueryValue(root, path, name, value);
}

}  // namespace

long RegQueryValueEx(Hkey key, const std::string& name, std::uint32_t* /*reserved*/,
                     std::uint32_t* type, std::uint8_t* data, std::uint32_t* size) {
    RegValue value;
    const long status = LookUpValue(key, name, data != nullptr, size, &value);
    if (status != ERROR_SUCCESS) return status;
    const bool isText = value.type == REG_SZ;
    const std::uint32_t need = ValueSize(value, RegistryMachine());
    if (type) *type = value.type;
    if (data != nullptr) {
        // The buffer holds UTF-8, which may take more bytes than a UTF-16 buffer.
        const auto room = isText ? std::max<std::uint32_t>(
                                       need, static_cast<std::uint32_t>(value.text.size() + 1))
                                 : need;
        if (*size < room) {
            *size = room;
            return ERROR_MORE_DATA;
        }
        if (isText) {
            std::memcpy(data, value.text.data(), value.text.size());
            data[value.text.size()] = 0;
        } else {
            DwordBytes(value.dword, data);
        }
    }
    if (size) *size = need;
    return ERROR_SUCCESS;
}

long RegQueryValueEx(Hkey key, const std::string& name, std::uint32_t* /*reserved*/,
                     std::uint32_t* type, std::string* text, std::uint32_t* size) {
    RegValue value;
    const long status = LookUpValue(key, name, text != nullptr, size, &value);
    if (status != ERROR_SUCCESS) return status;
    const std::uint32_t need = ValueSize(value, RegistryMachine());
    if (type) *type = value.type;
    if (text != nullptr) {
        if (*size < need) {
            *size = need;
            return ERROR_MORE_DATA;
        }
        if (value.type == REG_SZ) {
            *text = value.text;
        } else {
            std::uint8_t bytes[4];
            DwordBytes(value.dword, bytes);
            const char* chars = reinterpret_cast<const char*>(bytes);
            *text = std::string(chars, strnlen(chars, 4));
        }
    }
    if (size) *size = need;
    return ERROR_SUCCESS;
}

long RegSetValueEx(Hkey key, const std::string& name, std::uint32_t /*reserved*/,
                   std::uint32_t type, const std::uint8_t* data, std::uint32_t size) {
    RegRoot root;
    std::string path;
    if (!ResolveKey(key, &root, &path)) return ERROR_INVALID_HANDLE;
    if (!ValidValueName(name)) return ERROR_INVALID_PARAMETER;
    if (size > 0 && data == nullptr) return ERROR_INVALID_PARAMETER;
    RegValue value;
    value.name = name;
    value.type = type;
    if (type == REG_SZ) {
        // The text ends at its NUL, or at the end of the data when the NUL is left out.
        const char* text = reinterpret_cast<const char*>(data);
        const std::size_t length = size == 0 ? 0 : strnlen(text, size);
        if (length > kRegMaxStringData) return ERROR_INVALID_PARAMETER;
        value.text.assign(text == nullptr ? "" : text, length);
        if (!ValidStringData(value.text)) return ERROR_INVALID_PARAMETER;
    } else if (type == REG_DWORD) {
        if (size != 4) return ERROR_INVALID_PARAMETER;
        value.dword = static_cast<std::uint32_t>(data[0]) |
                      (static_cast<std::uint32_t>(data[1]) << 8) |
                      (static_cast<std::uint32_t>(data[2]) << 16) |
                      (static_cast<std::uint32_t>(data[3]) << 24);
    } else {
        return ERROR_INVALID_PARAMETER;
    }
    return StoreValue(root, path, std::move(value));
}

long RegSetValueEx(Hkey key, const std::string& name, std::uint32_t /*reserved*/,
                   std::uint32_t type, const std::string& text, std::uint32_t size) {
    RegRoot root;
    std::string path;
    if (!ResolveKey(key, &root, &path)) return ERROR_INVALID_HANDLE;
    if (!ValidValueName(name) || type != REG_SZ) return ERROR_INVALID_PARAMETER;
    const std::optional<Machine> machine = RegistryMachine();
    const bool handheld = machine == Machine::Handheld;
    // What a buffer of `size` units holds: the text up to its NUL, or as much as fits.
    const std::string_view whole(text.data(), strnlen(text.c_str(), text.size()));
    RegValue value;
    value.name = name;
    value.type = REG_SZ;
    value.text = CutToMachineLength(whole, handheld ? size / 2 : size,
                                    handheld ? Machine::Handheld : Machine::Desktop);
    if (!ValidStringData(value.text)) return ERROR_INVALID_PARAMETER;
    return StoreValue(root, path, std::move(value));
}

long RegDeleteValue(Hkey key, const std::string& name) {
    RegRoot root;
    std::string path;
    if (!ResolveKey(key, &root, &path)) return ERROR_INVALID_HANDLE;
    return Modify([&](RegData* registry, bool* changed) {
        RegKey* stored = FindKey(registry, root, path);
        if (stored == nullptr) return static_cast<long>(ERROR_FILE_NOT_FOUND);
        for (auto it = stored->values.begin(); it != stored->values.end(); ++it) {
            if (RegNamesEqual(it->name, name)) {
                stored->values.erase(it);
                *changed = true;
                return static_cast<long>(ERROR_SUCCESS);
            }
        }
        return static_cast<long>(ERROR_FILE_NOT_FOUND);
    });
}

}  // namespace plat
