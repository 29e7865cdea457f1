// Starting other programs by name or path, as WinExec, ShellExecuteEx and CreateProcess do.
//
// Every start is recorded in the transcript as {"event":"start","call":...,"program":...,
// "args":...} with the program and its arguments exactly as the caller gave them. A program
// runs only when it is a stand-in the bundle ships for this machine ("peghelp" on the handheld,
// "ceappmgr" on the desktop: the name after the last backslash or slash, any case, ".exe" or
// not) and that executable lies in the folder of the running program. It then runs as a child
// process: its arguments split by the usual Windows rules and handed over as a list (never
// through a shell, so no text of theirs can become an option or a command), on the same device
// or PC folder, headless when this run is, and adding its own lines to this run's transcript.
// Any other program is recorded and reported as started, and nothing runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/types.h"

namespace plat {

// WinExec results below 32 are errors.
constexpr unsigned WINEXEC_OUT_OF_RESOURCES = 0;
constexpr unsigned WINEXEC_FILE_NOT_FOUND = 2;

// WinExec() :
//  Starts the program named at the start of `commandLine` (in double quotes when it holds
//  blanks; an unquoted name ends at the first blank, it is never guessed across blanks) with
//  the rest as its arguments. `show` (SW_SHOW...) is passed on to nothing. Returns a value above
//  31 when the program was started (or, for no stand-in, recorded); WINEXEC_FILE_NOT_FOUND for
//  a command line without a program name; WINEXEC_OUT_OF_RESOURCES when a stand-in could not be
//  started. The event also carries "commandLine".
unsigned WinExec(const std::string& commandLine, int show);

// The execute record of ShellExecuteEx. Empty texts count as absent.
struct ShellExecuteInfo {
    std::uint32_t size = 0;  // must be sizeof(ShellExecuteInfo)
    std::uint32_t mask = 0;
    Hwnd owner = nullptr;
    std::string verb;        // empty or "open" starts the program; other verbs only record
    std::string file;        // the program
    std::string parameters;  // its command tail
    std::string directory;   // the child's working folder (a machine path) when it exists
    int show = 0;
    std::uintptr_t instApp = 0;  // result: above 32 on success
};

// ShellExecuteEx() :
//  Starts info->file with info->parameters. Returns true with instApp above 32 when it was
//  started or recorded; false with ERROR_INVALID_PARAMETER (nothing recorded) for a null record
//  or a wrong size, false with ERROR_FILE_NOT_FOUND and instApp 2 for an empty file name, and
//  false with ERROR_NOT_ENOUGH_MEMORY and instApp 8 when a stand-in could not be started. The
//  event carries "verb" and "directory" too when they are given.
bool ShellExecuteEx(ShellExecuteInfo* info);

struct ProcessInformation {
    std::uint32_t processId = 0;  // the child's, or 0 when nothing runs
    std::uint32_t threadId = 0;
};

// CreateProcess() :
//  The handheld's form: starts `application` with `commandLine` as its whole command tail (the
//  program name is not part of it). With an empty `application` the program is the first name
//  of `commandLine`, as WinExec takes it. Returns true when started or recorded (filling *info
//  if given); false with ERROR_FILE_NOT_FOUND for no program name, ERROR_NOT_ENOUGH_MEMORY when
//  a stand-in could not be started.
bool CreateProcess(const std::string& application, const std::string& commandLine,
                   ProcessInformation* info = nullptr);

// SplitProgramName() :
//  Splits a command line into the program name and the rest: a name that starts with a double
//  quote runs to the next one (quotes removed, no escapes); otherwise it ends at the first blank
//  or tab. *rest is what follows, without the blanks before it.
void SplitProgramName(std::string_view commandLine, std::string* program, std::string* rest);

// SplitArguments() :
//  The arguments of a command tail by the usual Windows rules: blanks and tabs separate them
//  outside double quotes; quotes group and are removed; "" inside quotes is one quote;
//  2n backslashes before a quote give n backslashes and the quote groups, 2n+1 give n and a
//  literal quote; other backslashes are literal. "" alone is one empty argument.
std::vector<std::string> SplitArguments(std::string_view tail);

// JoinArguments() :
//  The inverse: a command tail that SplitArguments turns back into `args`, quoting only the
//  arguments that need it.
std::string JoinArguments(const std::vector<std::string>& args);

}  // namespace plat
