// The transcript: one JSON object per line for every effect that leaves the program or
// that a user sees.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/core/detail.h"
#include "platform/core/testing.h"

namespace plat {

namespace {

std::mutex& TranscriptMutex() {
    static auto& mutex = *new std::mutex;  // outlives every thread
    return mutex;
}

std::FILE* out = nullptr;
bool ownsFile = false;
bool capture = false;
std::vector<std::string> captured;

}  // namespace

void TranscriptLine(const std::string& json) {
    std::lock_guard lock(TranscriptMutex());
    if (capture) captured.push_back(json);
    if (out == nullptr) return;
    std::fputs(json.c_str(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

void RecordEvent(const std::string& event, const std::vector<EventField>& fields) {
    if (!TranscriptEnabled()) return;
    nlohmann::ordered_json line;
    line["event"] = event;
    for (const EventField& field : fields) {
        std::visit([&](const auto& value) { line[field.name] = value; }, field.value);
    }
    TranscriptLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool TranscriptEnabled() {
    std::lock_guard lock(TranscriptMutex());
    return out != nullptr || capture;
}

namespace detail {

bool OpenTranscript(const std::string& path, bool toStandardError, std::string* error) {
    std::lock_guard lock(TranscriptMutex());
    if (path.empty()) {
        if (toStandardError) out = stderr;
        return true;
    }
    // A pipe that nobody reads is an error at once, not a wait before the program starts.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = errno == ENXIO ? "a pipe that nobody reads" : std::strerror(errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        *error = "it is a folder";
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    out = ::fdopen(fd, "w");
    if (out == nullptr) {
        *error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    ownsFile = true;
    return true;
}

void CloseTranscript() {
    std::lock_guard lock(TranscriptMutex());
    if (ownsFile && out != nullptr) std::fclose(out);
    out = nullptr;
    ownsFile = false;
}

std::string JsonString(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace detail

namespace testing {

void CaptureTranscript(bool on) {
    std::lock_guard lock(TranscriptMutex());
    capture = on;
    captured.clear();
}

std::vector<std::string> TakeTranscript() {
    std::lock_guard lock(TranscriptMutex());
    std::vector<std::string> lines;
    lines.swap(captured);
    return lines;
}

}  // namespace testing
}  // namespace plat
