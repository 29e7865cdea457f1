// Running the real programs from tests: a scratch folder per test, a program run with its
// exit status and output, and programs started in the background.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A folder of its own for one test, removed afterwards.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& name);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

struct ProgramRun {
    int status = -1;  // exit status; -1 when killed or timed out
    std::string out;
    std::string err;
};

// Runs `binary` with `args` in `workDir` (no shell) and waits for it, at most timeoutMs.
ProgramRun RunProgram(const std::string& binary, const std::vector<std::string>& args,
                      const std::filesystem::path& workDir, int timeoutMs = 60000);

// Starts a program in the background; its output goes to files in workDir.
pid_t StartProgram(const std::string& binary, const std::vector<std::string>& args,
                   const std::filesystem::path& workDir, const std::string& outputName);
// Waits for a started program; its exit status, or -1 after a timeout (it is then killed).
int WaitProgram(pid_t pid, int timeoutMs);

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);
// Lines of a text file.
std::vector<std::string> ReadLines(const std::filesystem::path& path);
// Names of the entries of a folder, hidden ones too, sorted; none when it is missing.
std::vector<std::string> FolderNames(const std::filesystem::path& folder);
// Waits until the file exists (and is not empty), at most timeoutMs.
bool WaitForFile(const std::filesystem::path& path, int timeoutMs);

}  // namespace testsupport
