// What setup's tests set up on a desktop machine and read back from it: the registry file with
// the Application Manager's App Paths key, the game's distribution, and a picture of every file.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace setuptest {

// The three files of the distribution, each with a content of its own.
inline constexpr const char* Sh3Content = "SH3 package of the test distribution\n";
inline constexpr const char* MipsContent = "MIPS package of the test distribution\n";
inline constexpr const char* IniContent =
    "[Application]\r\nName=Kelvorn\r\n[Packages]\r\n0=Kelvorn.sh3.CAB\r\n";

enum class AppPaths {
    Missing,     // no App Paths key for CEAPPMGR.EXE
    NoDefault,   // the key, with a named value only
    WithDefault  // the key and its default value
};

// Writes <pcDir>/registry.reg with the key as asked (`value` for WithDefault).
void WriteRegistry(const std::filesystem::path& pcDir, AppPaths paths,
                   const std::string& value = "");

// Writes the distribution's files into `dir`: all three unless one is left out by name.
void WriteDistribution(const std::filesystem::path& dir, const std::string& leaveOut = "");

// Every file and folder below `dir` (relative path to content; folders end in '/'), without
// the platform's own bookkeeping (lock files and the folder of locks) and the output captured
// by the test runner (.run.out, .run.err).
std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir);

}  // namespace setuptest
