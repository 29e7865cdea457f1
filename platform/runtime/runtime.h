// Start and end of a program on the platform: the command line every program shares,
// the device (or PC) folder, the presenter, the clock, the script driver and the
// transcript.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/script_table.h"
#include "platform/core/session.h"
#include "platform/core/transcript.h"
#include "platform/windows/automation.h"

namespace plat {

// What the shared options asked for.
struct RunSettings {
    std::string folder;      // --device DIR or --pc DIR
    bool headless = false;   // --headless
    std::string script;      // --script FILE
    std::string transcript;  // --transcript FILE
    bool clockStartGiven = false;
    std::uint32_t clockStart = 0;  // --clock-start MS (scripted runs)
    // The shells and the programs this run starts.
    bool noDesktop = false;        // --no-desktop (handheld)
    bool noTaskbar = false;        // --no-taskbar (handheld)
    std::string appendTranscript;  // --append-transcript FILE
};

// The command line: the options every program takes plus the program's own.
class CommandLine {
  public:
    explicit CommandLine(const ProgramInfo& program);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    void AddOption(const std::string& name, std::string* value, const std::string& placeholder,
                   const std::string& help);
    void AddUnsigned(const std::string& name, std::uint32_t* value, bool* given,
                     const std::string& placeholder, const std::string& help);
    void AddFlag(const std::string& name, bool* value, const std::string& help);
    // The program's own arguments (its command tail, as the program that started it split it):
    // every word that is no option, and everything after "--".
    void AddArguments(std::vector<std::string>* values, const std::string& placeholder,
                      const std::string& help);
    // Extra text for --help (examples, script commands of the program).
    void SetFooter(const std::string& text);
    // False when the program must end now with *exitCode: 0 after --help, 2 after a bad
    // command line (one line on standard error).
    bool Parse(int argc, char** argv, int* exitCode);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

const RunSettings& Settings();

// Starts the platform: creates and checks the device or PC folder (and its folder of
// single-instance locks), checks the registry file, starts the clock, the transcript, the
// presenter (an SDL window, or none when headless), the machine's shells (the handheld's desktop
// and taskbar unless turned off, the desktop's backdrop) and the script. Nothing it opens can
// make it wait: a pipe or a device where a file should be is refused. On failure writes one line
// to standard error and returns false: the program ends with exit status 2. A script that is
// neither a readable regular file nor a pipe ends the process here with status 1, as a failing
// script command does.
bool StartRuntime();
// Closes the shells; in a headless run waits (a few seconds at most) for the programs the run
// started, so their transcript lines are in; flushes the transcript and closes the presenter.
void StopRuntime();

// The script starts feeding commands once armed. Programs arm it when their start-up is
// done; until then a message box takes its default button.
void ArmScript();
// What `quit` (and the end of a headless script) does; by default WM_CLOSE to the
// program's top-level windows, or WM_QUIT when it has none.
void SetQuitHandler(std::function<void()> handler);
// What to do when the script of a windowed run has run out and the user takes over (the
// clock then runs in real time from where it stood).
void SetScriptEndHandler(std::function<void()> handler);
// Writes the screen as a PNG file. False with *error on failure.
bool SaveScreenshot(const std::string& path, std::string* error);

}  // namespace plat
