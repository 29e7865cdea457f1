#include "platform/shell/program_start.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/core/session.h"
#include "platform/core/transcript.h"
#include "platform/shell/detail.h"
#include "platform/storage/file.h"

extern char** environ;

namespace plat {

namespace {

struct StandIn {
    const char* name;
    Machine machine;
};
constexpr StandIn StandIns[] = {{"peghelp", Machine::Handheld}, {"ceappmgr", Machine::Desktop}};

std::mutex& StartMutex() {
    static auto& mutex = *new std::mutex;  // outlives every thread
    return mutex;
}

std::vector<std::string>& StandInOptions() {
    static auto& options = *new std::vector<std::string>;  // outlives every thread
    return options;
}

// The children started and not yet reaped; guarded by StartMutex.
std::vector<pid_t>& Children() {
    static auto& children = *new std::vector<pid_t>;  // outlives every thread
    return children;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Follows Linux's link to the running executable; empty when it cannot be read. readlink adds no
// terminator, so the string is built from the returned length.
std::string ExecutableFolder() {
    char path[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0) return {};
    std::string exe(path, static_cast<std::size_t>(n));
    std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

// The executable of the stand-in `program` names for this machine, or empty.
std::string StandInPath(const std::string& program) {
    // Both kinds of slash separate folders: "\Windows\PegHelp.EXE" comes down to "peghelp" after
    // the steps below.
    std::size_t cut = program.find_last_of("\\/");
    std::string base = cut == std::string::npos ? program : program.substr(cut + 1);
    for (char& c : base)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".exe") == 0) {
        base.resize(base.size() - 4);
    }
    for (const StandIn& s : StandIns) {
        if (base != s.name || s.machine != Program().machine) continue;
        std::string folder = ExecutableFolder();
        if (folder.empty()) return {};
        std::string path = folder + "/" + s.name;
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(path.c_str(), X_OK) == 0) {
            return path;
        }
    }
    return {};
}

// Reaps the children that have ended. Caller holds StartMutex.
void ReapLocked() {
    auto& children = Children();
    for (auto it = children.begin(); it != children.end();) {
        int status = 0;
        // Zero means still running, so the child stays listed. An error drops it as well, or it
        // would be counted as running forever.
        pid_t done = ::waitpid(*it, &status, WNOHANG);
        it = done == *it || done < 0 ? children.erase(it) : it + 1;
    }
}

enum class Started { Recorded, Ran, Failed };

// Runs the stand-in for `program` when there is one. The arguments go after the platform's own
// options and "--", so none of them can be taken for an option.
Started Run(const std::string& program, const std::string& tail, const std::string& directory,
            std::uint32_t* processId) {
    std::string path = StandInPath(program);
    if (path.empty()) return Started::Recorded;
    std::vector<std::string> args{path};
    {
        // Copied under the lock, which is released before the spawn and taken again to list the
        // child.
        std::lock_guard lock(StartMutex());
        args.insert(args.end(), StandInOptions().begin(), StandInOptions().end());
    }
    args.push_back("--");
    for (std::string& a : SplitArguments(tail))
        args.push_back(std::move(a));
    // These pointers lead into the strings of args, so args must not change until posix_spawn has
    // returned.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only the standard streams go to the child.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::string folder;
    // A directory that does not map, or is none on the host, is passed over: the child then starts
    // in this process's current folder.
    if (!directory.empty() && MapPath(directory, &folder)) {
        struct stat info {};
        if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        }
    }
    // Writes out buffered output first, so that it comes before the child's on a shared stream.
    std::fflush(nullptr);
    pid_t pid = 0;
    int failed = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return Started::Failed;
    std::lock_guard lock(StartMutex());
    // Clears out children that have ended, so the list does not grow over a run with many starts.
    ReapLocked();
    Children().push_back(pid);
    if (processId != nullptr) *processId = static_cast<std::uint32_t>(pid);
    return Started::Ran;
}

}  // namespace

void SplitProgramName(std::string_view commandLine, std::string* program, std::string* rest) {
    std::size_t i = 0;
    while (i < commandLine.size() && IsBlank(commandLine[i]))
        ++i;
    std::string name;
    if (i < commandLine.size() && commandLine[i] == '"') {
        std::size_t close = commandLine.find('"', i + 1);
        std::size_t end = close == std::string_view::npos ? commandLine.size() : close;
        name = commandLine.substr(i + 1, end - i - 1);
        i = close == std::string_view::npos ? commandLine.size() : close + 1;
    } else {
        std::size_t start = i;
        while (i < commandLine.size() && !IsBlank(commandLine[i]))
            ++i;
        name = commandLine.substr(start, i - start);
    }
    while (i < commandLine.size() && IsBlank(commandLine[i]))
        ++i;
    *program = name;
    *rest = std::string(commandLine.substr(i));
}

// Blanks separate arguments only outside quotes, and the quotes themselves are dropped, so a bare
// pair of quotes still yields one empty argument. A quote left open takes in the rest of the tail.
std::vector<std::string> SplitArguments(std::string_view tail) {
    std::vector<std::string> args;
    std::size_t i = 0;
    const std::size_t n = tail.size();
    for (;;) {
        while (i < n && IsBlank(tail[i]))
            ++i;
        if (i >= n) break;
        std::string arg;
        bool quoted = false;
        while (i < n && (quoted || !IsBlank(tail[i]))) {
            // Backslashes are special only before a quote: each pair gives one, and an odd one
            // makes the quote literal. Three and a quote give \" while the one in C:\dir stays.
            // After an even count the quote is left for the next round, to open or close quoting.
            if (tail[i] == '\\') {
                std::size_t count = 0;
                while (i < n && tail[i] == '\\') {
                    ++count;
                    ++i;
                }
                if (i < n && tail[i] == '"') {
                    arg.append(count / 2, '\\');
                    if (count % 2 == 1) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(count, '\\');
                }
                continue;
            }
            if (tail[i] == '"') {
                // A doubled quote inside quotes gives one quote and the quoting goes on: "a""b c"
                // is the single argument a"b c.
                if (quoted && i + 1 < n && tail[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
                continue;
            }
            arg += tail[i++];
        }
        args.push_back(std::move(arg));
    }
    return args;
}

std::string JoinArguments(const std::vector<std::string>& args) {
    std::string tail;
    for (const std::string& arg : args) {
        if (!tail.empty()) tail += ' ';
        // An empty argument has to be quoted too, or it would vanish when split.
        if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) {
            tail += arg;
            continue;
        }
        tail += '"';
        std::size_t backslashes = 0;
        for (char c : arg) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            // Backslashes before a quote are doubled, and the quote escaped.
            tail.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
            backslashes = 0;
            tail += c;
        }
        // Before the closing quote too.
        tail.append(2 * backslashes, '\\');
        tail += '"';
    }
    return tail;
}

// Results above 31 mean success to callers of WinExec, so 33 is returned for a program that ran
// and for one only recorded.
unsigned WinExec(const std::string& commandLine, int) {
    std::string program;
    std::string tail;
    SplitProgramName(commandLine, &program, &tail);
    RecordEvent("start", {{"call", std::string("WinExec")},
                          {"program", program},
                          {"args", tail},
                          {"commandLine", commandLine}});
    if (program.empty()) return WINEXEC_FILE_NOT_FOUND;
    return Run(program, tail, "", nullptr) == Started::Failed ? WINEXEC_OUT_OF_RESOURCES : 33;
}

// The file name is taken whole and not split, so blanks in it need no quotes. On every path past
// the size check, instApp is set along with the result: 33 for success, otherwise the error code.
bool ShellExecuteEx(ShellExecuteInfo* info) {
    if (info == nullptr || info->size != sizeof(ShellExecuteInfo)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::vector<EventField> fields{{"call", std::string("ShellExecuteEx")},
                                   {"program", info->file},
                                   {"args", info->parameters}};
    if (!info->verb.empty()) fields.push_back({"verb", info->verb});
    if (!info->directory.empty()) fields.push_back({"directory", info->directory});
    RecordEvent("start", fields);
    if (info->file.empty()) {
        info->instApp = ERROR_FILE_NOT_FOUND;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    std::string verb = info->verb;
    for (char& c : verb)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Another verb, such as "print", is recorded and reported as done without running anything.
    if (verb.empty() || verb == "open") {
        if (Run(info->file, info->parameters, info->directory, nullptr) == Started::Failed) {
            info->instApp = ERROR_NOT_ENOUGH_MEMORY;
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return false;
        }
    }
    info->instApp = 33;
    return true;
}

// With an application given, the whole command line becomes the arguments; without one, its first
// word is the program. *info is written only on success.
bool CreateProcess(const std::string& application, const std::string& commandLine,
                   ProcessInformation* info) {
    std::string program = application;
    std::string tail = commandLine;
    std::vector<EventField> fields{{"call", std::string("CreateProcess")}};
    if (program.empty()) {
        SplitProgramName(commandLine, &program, &tail);
        fields.push_back({"commandLine", commandLine});
    }
    // Placed right after "call", so that the fields come in the same order as in WinExec's event.
    fields.insert(fields.begin() + 1, {{"program", program}, {"args", tail}});
    RecordEvent("start", fields);
    if (program.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    ProcessInformation started;
    if (Run(program, tail, "", &started.processId) == Started::Failed) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    if (info != nullptr) *info = started;
    return true;
}

namespace detail {

// Replaces the whole list; children already running keep the options they were started with.
void SetStandInOptions(const std::vector<std::string>& options) {
    std::lock_guard lock(StartMutex());
    StandInOptions() = options;
}

// Polls without blocking, so that one long-running child cannot hold the wait past the deadline. A
// timeout of 0 reaps and counts once. Children still running at the end are left alone and stay
// listed for a later call.
int WaitForStartedPrograms(std::uint32_t timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::size_t left;
        {
            std::lock_guard lock(StartMutex());
            ReapLocked();
            left = Children().size();
        }
        if (left == 0 || std::chrono::steady_clock::now() >= deadline) {
            return static_cast<int>(left);
        }
        // Sleeps with the lock released, so that other threads can start programs meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace detail
}  // namespace plat
