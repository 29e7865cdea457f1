// libppcload.so: the loader library (devsetup/loader_library.h) as a simulated docked handheld.
//
// The handheld's processor text and its load result come from "ppcload.json" in the PC folder
// of the program that loads the library:
//   {"cpuType": "SH3", "loadResult": 0}
// (also the defaults of a missing file or key; other keys are ignored). cpuType is a text of 1
// to 11 bytes, loadResult any 32-bit integer. A file that cannot be read or holds anything else
// is a handheld that does not answer: one line on standard error, "error" in Load_Init's event,
// and Load_Init, Load_PegCpuType and Load give LoadGenericFailure. Every call is a transcript event
// {"event":"ppcload","call":...}; Load's also carries "command" and "result".
//
// The library carries no copy of the platform: plat::MachineFolder and plat::RecordEvent are
// the program's, which exports them to it (devsetup/loader_host.list). Only the five entry
// points are exported from it (ppcload.map).
#include "devsetup/loader_library.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/session.h"
#include "platform/core/transcript.h"

namespace {

constexpr char SettingsName[] = "ppcload.json";
constexpr std::size_t MaxSettingsSize = 64 * 1024;
constexpr unsigned FreeSpace = 8u * 1024u * 1024u;

// The simulated device, as read by Load_Init.
struct Device {
    bool read = false;
    std::string cpuType = "SH3";
    int loadResult = 0;
    std::string problem;  // why ppcload.json cannot be used; empty when it can
};

Device device;

// The whole settings file. False with *problem when it exists but cannot be read; a missing
// file gives true and an empty text. Never waits on a pipe or a device.
bool ReadSettingsFile(const std::string& path, std::string* text, std::string* problem) {
    text->clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return true;
        *problem = std::string("cannot be opened: ") + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        *problem = "is no regular file";
        return false;
    }
    if (static_cast<std::uint64_t>(info.st_size) > MaxSettingsSize) {
        ::close(fd);
        *problem = "is larger than 64 KB";
        return false;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            *problem = std::string("cannot be read: ") + std::strerror(errno);
            return false;
        }
        text->append(buffer, static_cast<std::size_t>(n));
        if (text->size() > MaxSettingsSize) {
            ::close(fd);
            *problem = "is larger than 64 KB";
            return false;
        }
    }
    ::close(fd);
    return true;
}

// A JSON integer that fits an int.
bool ToInt(const nlohmann::json& value, int* out) {
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        *out = static_cast<int>(n);
        return true;
    }
    if (!value.is_number_integer()) return false;
    const auto n = value.get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
    *out = static_cast<int>(n);
    return true;
}

// The device described by `text`; a problem when it is no object with the keys' kinds.
Device ParseSettings(const std::string& text) {
    Device d;
    d.read = true;
    if (text.empty()) return d;
    nlohmann::json settings;
    try {
        settings = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        d.problem = std::string("is no JSON: ") + e.what();
        return d;
    }
    if (!settings.is_object()) {
        d.problem = "must hold one JSON object";
        return d;
    }
    if (auto it = settings.find("cpuType"); it != settings.end()) {
        if (!it->is_string()) {
            d.problem = "\"cpuType\" must be a text";
            return d;
        }
        const std::string cpu = it->get<std::string>();
        if (cpu.empty() || cpu.size() >= static_cast<std::size_t>(PpcCpuTypeSize) ||
            cpu.find('\0') != std::string::npos) {
            d.problem = "\"cpuType\" must be a text of 1 to 11 bytes";
            return d;
        }
        d.cpuType = cpu;
    }
    if (auto it = settings.find("loadResult"); it != settings.end()) {
        if (!ToInt(*it, &d.loadResult)) {
            d.problem = "\"loadResult\" must be a whole number of 32 bits";
            return d;
        }
    }
    return d;
}

// Reads the settings once per sequence; says once on standard error when they cannot be used.
void ReadDevice() {
    if (device.read) return;
    const std::string folder = plat::MachineFolder();
    const std::string path =
        folder.empty() ? std::string(SettingsName) : folder + "/" + SettingsName;
    std::string text;
    std::string problem;
    if (!ReadSettingsFile(path, &text, &problem)) {
        device = Device{};
        device.read = true;
        device.problem = problem;
    } else {
        device = ParseSettings(text);
    }
    if (!device.problem.empty()) {
        std::fprintf(stderr, "ppcload: %s %s; every load fails with code %d\n", path.c_str(),
                     device.problem.c_str(), LoadGenericFailure);
        std::fflush(stderr);
    }
}

void Record(const char* call, std::vector<plat::EventField> fields = {}) {
    fields.insert(fields.begin(), {"call", std::string(call)});
    plat::RecordEvent("ppcload", fields);
}

}  // namespace

extern "C" {

int Load_Init(void) {
    device.read = false;
    ReadDevice();
    if (!device.problem.empty()) {
        Record("Load_Init", {{"error", device.problem}});
        return LoadGenericFailure;
    }
    Record("Load_Init");
    return 0;
}

unsigned Load_PegFreeSpace(void) {
    ReadDevice();
    Record("Load_PegFreeSpace");
    return device.problem.empty() ? FreeSpace : 0;
}

int Load_PegCpuType(char* buffer) {
    ReadDevice();
    if (buffer == nullptr) {
        Record("Load_PegCpuType", {{"cpuType", nullptr}});
        return LoadInvalidCommandLine;
    }
    const std::string cpu = device.problem.empty() ? device.cpuType : std::string();
    // Checked on reading: the text and its terminator fit.
    std::memcpy(buffer, cpu.c_str(), cpu.size() + 1);
    Record("Load_PegCpuType", {{"cpuType", cpu}});
    return device.problem.empty() ? 0 : LoadGenericFailure;
}

int Load(plat::Hwnd, const char* command) {
    ReadDevice();
    int result = device.problem.empty() ? device.loadResult : LoadGenericFailure;
    if (command == nullptr) result = LoadInvalidCommandLine;
    Record("Load", {{"command", command != nullptr ? plat::EventValue(std::string(command))
                                                   : plat::EventValue(nullptr)},
                    {"result", static_cast<std::int64_t>(result)}});
    return result;
}

int Load_Exit(void) {
    Record("Load_Exit");
    device.read = false;
    return 0;
}

}  // extern "C"
