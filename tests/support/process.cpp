/*
 * Starts real programs with fork and exec, with their output sent to files in the work folder, and
 * polls for their end or for a file to appear. RunProgram joins the steps: start, wait, then read
 * both output files back. Using files instead of pipes means that a program can't block on output
 * nobody has read yet, so waiting first and reading later works.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace testsupport {

namespace fs = std::filesystem;

ScratchDir::ScratchDir(const std::string& name) {
    // The process id keeps test programs running side by side apart; within one process the names
    // must differ, as the constructor empties a folder that is already there.
    path_ = fs::temp_directory_path() / ("bundle-test-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    // A destructor must not throw, so a failed removal is ignored.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

pid_t StartProgram(const std::string& binary, const std::vector<std::string>& args,
                   const fs::path& workDir, const std::string& outputName) {
    fs::path outPath = workDir / (outputName + ".out");
    fs::path errPath = workDir / (outputName + ".err");
    pid_t pid = ::fork();
    if (pid == 0) {
        // _exit skips the parent's exit handlers and buffered output, which the child has copies
        // of. The binary is looked up after this change of folder, so a relative path counts from
        // workDir.
        if (::chdir(workDir.c_str()) != 0) ::_exit(127);
        int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

int WaitProgram(pid_t pid, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        // A program ended by a signal gives -1, the same as a timeout.
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

ProgramRun RunProgram(const std::string& binary, const std::vector<std::string>& args,
                      const fs::path& workDir, int timeoutMs) {
    pid_t pid = StartProgram(binary, args, workDir, ".run");
    ProgramRun run;
    run.status = WaitProgram(pid, timeoutMs);
    run.out = ReadFile(workDir / ".run.out");
    run.err = ReadFile(workDir / ".run.err");
    return run;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    // With an error code a missing folder gives an empty list instead of an exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool WaitForFile(const fs::path& path, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code ec;
        // A non-empty file may still be growing; this only tells that writing has begun.
        if (fs::exists(path, ec) && fs::file_size(path, ec) > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace testsupport
