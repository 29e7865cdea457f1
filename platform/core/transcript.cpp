// The transcript: one JSON object per line for every effect that leaves the program or
// that a user sees.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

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
    // One write per line, so lines of programs sharing the file never mix.
    std::string line = json + '\n';
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
}

namespace {

// One object of the fields, after those already in `object`.
std::string DumpFields(nlohmann::ordered_json object, const std::vector<EventField>& fields) {
    for (const EventField& field : fields) {
        std::visit([&](const auto& value) { object[field.name] = value; }, field.value);
    }
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string JsonObject(const std::vector<EventField>& fields) {
    return DumpFields(nlohmann::ordered_json::object(), fields);
}

void RecordEvent(const std::string& event, const std::vector<EventField>& fields) {
    if (!TranscriptEnabled()) return;
    nlohmann::ordered_json line;
    line["event"] = event;
    TranscriptLine(DumpFields(std::move(line), fields));
}

bool TranscriptEnabled() {
    std::lock_guard lock(TranscriptMutex());
    return out != nullptr || capture;
}

namespace detail {

bool OpenTranscript(const std::string& path, bool toStandardError, bool append,
                    std::string* error) {
    std::lock_guard lock(TranscriptMutex());
    if (path.empty()) {
        if (toStandardError) out = stderr;
        return true;
    }
    // A pipe that nobody reads is an error at once, not a wait before the program starts.
    // Every line is appended whole, at the end of what the programs sharing it added.
    const int fd = ::open(
        path.c_str(),
        O_WRONLY | O_CREAT | (append ? 0 : O_TRUNC) | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0666);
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
    out = ::fdopen(fd, append ? "a" : "w");
    if (out == nullptr) {
        *error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    // A buffer larger than any line: each line leaves in one write.
    std::setvbuf(out, nullptr, _IOFBF, 1 << 16);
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
