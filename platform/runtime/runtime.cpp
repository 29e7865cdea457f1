/*
 * Reads a program's command line, starts the layers it runs on and takes them down again.
 * CommandLine ties the options to one settings record shared by the whole process; StartRuntime
 * reads that record to prepare the machine's folder, registry, clock, transcript, window, shells
 * and script. The order is to construct CommandLine, add the program's own options, call Parse,
 * then StartRuntime and at the end StopRuntime. Failures are printed to standard error and
 * reported as false, so the caller decides how to exit.
 */
#include "platform/runtime/runtime.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/drawing/png_file.h"
#include "platform/runtime/detail.h"
#include "platform/runtime/sound.h"
#include "platform/runtime/sound_internal.h"
#include "platform/shell/detail.h"
#include "platform/storage/file.h"
#include "platform/storage/registry.h"
#include "platform/storage/registry_internal.h"
#include "platform/windows/menu.h"

namespace plat {

namespace {

// Filled by the CommandLine constructor; StartRuntime and StopRuntime take the machine and the
// name for messages from it.
ProgramInfo program;
// The parser writes straight into these fields, so they have to live as long as any CommandLine.
RunSettings settings;

// The folder used when none is given on the command line: below XDG_DATA_HOME, else below
// .local/share in HOME, else below the current folder. The two machines get separate folders.
std::string DefaultFolder(Machine machine) {
    std::string base;
    // Only an absolute path counts; a relative one is passed over as if the variable were not set.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::string(home) + "/.local/share";
    } else {
        base = ".";
    }
    return base + "/kelvorn-bundle/" + (machine == Machine::Handheld ? "device" : "pc");
}

// Creates the folder if needed and proves that it can be written.
bool PrepareFolder(const std::string& path, std::string* error) {
    // With an error code the call reports trouble instead of throwing; a folder that already
    // exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec || !std::filesystem::is_directory(path)) {
        *error = ec ? ec.message() : "not a folder";
        return false;
    }
    // A probe of our own: a file of that name that we did not make is left alone.
    std::string probe = path + "/.write-test-" + std::to_string(::getpid());
    // O_EXCL makes the call fail rather than open a file that is already there. Such a file gives
    // EEXIST, which is let pass, and fd stays negative, so the cleanup below does not remove it.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) {
        *error = "it cannot be written";
        return false;
    }
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
    }
    return true;
}

// The folder of the locks that keep one copy of a program per machine folder. Anything else
// of that name would switch that guard off unseen.
bool PrepareLockFolder(const std::string& folder, std::string* error) {
    const std::string path = folder + "/.windows";
    struct stat st;
    // A folder left by an earlier run gives EEXIST and is fine. The stat that follows tells what
    // really has that name, and errno belongs to whichever call failed.
    if ((::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) || ::stat(path.c_str(), &st) != 0) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *error = path + " is not a folder (it holds the locks that let one copy run)";
        return false;
    }
    // Making files in a folder takes both rights: writing to add the entry, searching to reach it.
    if (::access(path.c_str(), W_OK | X_OK) != 0) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// A script is read line by line as the program goes: a regular file or a pipe. Checked
// without opening it, since opening a pipe waits for its writer.
bool CheckScript(const std::string& path, std::string* why) {
    struct stat st;
    // stat follows symbolic links, so a link to a script is judged by its target.
    if (::stat(path.c_str(), &st) != 0) {
        *why = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        *why = "it is a folder";
        return false;
    }
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        *why = "neither a regular file nor a pipe";
        return false;
    }
    if (::access(path.c_str(), R_OK) != 0) {
        *why = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

// Holds the CLI11 parser, so that its type is needed in this source only.
struct CommandLine::Impl {
    CLI::App app;
    // The program's own text; Parse puts the list of script commands after it.
    std::string footer;
    explicit Impl(const std::string& description) : app(description) {}
};

// Sets up the options common to all programs. Commands and options of the program itself must be
// added between this and Parse, which builds the help text and reads the arguments.
CommandLine::CommandLine(const ProgramInfo& info)
    : impl_(std::make_unique<Impl>(info.description)) {
    program = info;
    detail::SetProgram(info);
    detail::RegisterPlatformCommands();
    CLI::App& app = impl_->app;
    app.name(info.name);
    if (info.machine == Machine::Handheld) {
        // The default appears only in the help. The setting itself stays empty when the option is
        // missing, and StartRuntime then picks the folder.
        app.add_option("--device", settings.folder,
                       "folder that stands for the handheld's storage (default: " +
                           DefaultFolder(Machine::Handheld) + ")")
            ->type_name("DIR");
    } else {
        app.add_option("--pc", settings.folder,
                       "folder that stands for the desktop's drives (default: " +
                           DefaultFolder(Machine::Desktop) + ")")
            ->type_name("DIR");
    }
    app.add_flag("--headless", settings.headless, "run without a window (screenshots still work)");
    app.add_option("--script", settings.script,
                   "run the commands of FILE (one per line) with a virtual clock")
        ->type_name("FILE");
    app.add_option("--transcript", settings.transcript,
                   "write what the program shows and does as JSON lines to FILE "
                   "(default: standard error in scripted and headless runs)")
        ->type_name("FILE");
    app.add_option("--clock-start", settings.clockStart,
                   "start the virtual clock of a scripted run at MS milliseconds")
        ->type_name("MS");
    // ---- shells and started programs
    if (info.machine == Machine::Handheld) {
        app.add_flag("--no-desktop", settings.noDesktop,
                     "start without the shell's desktop window (\"DesktopExplorerWindow\")");
        app.add_flag("--no-taskbar", settings.noTaskbar,
                     "start without the shell's taskbar (\"HHTaskBar\") and its tray");
    }
    app.add_option("--append-transcript", settings.appendTranscript,
                   "like --transcript, but add to FILE (how a started program shares the "
                   "transcript of the run that started it)")
        ->type_name("FILE");
    // Registered here, before Parse, so that these commands appear in the help too.
    detail::RegisterMenuScriptCommands();
    detail::RegisterShellScriptCommands();
}

// Defined here because destroying impl_ needs the complete Impl.
CommandLine::~CommandLine() = default;

// The parser keeps a reference to *value, so it must stay alive until Parse has run. When the
// option is missing, *value keeps what the caller put there as a default.
void CommandLine::AddOption(const std::string& name, std::string* value,
                            const std::string& placeholder, const std::string& help) {
    impl_->app.add_option(name, *value, help)->type_name(placeholder);
}

void CommandLine::AddUnsigned(const std::string& name, std::uint32_t* value, bool* given,
                              const std::string& placeholder, const std::string& help) {
    auto* option = impl_->app.add_option(name, *value, help)->type_name(placeholder);
    if (given != nullptr) {
        // Runs for each value read, and nothing here sets *given to false: the caller has to do
        // that beforehand.
        option->each([given](const std::string&) { *given = true; });
    }
}

void CommandLine::AddFlag(const std::string& name, bool* value, const std::string& help) {
    impl_->app.add_flag(name, *value, help);
}

void CommandLine::AddArguments(std::vector<std::string>* values, const std::string& placeholder,
                               const std::string& help) {
    // A name without dashes makes the option positional, so the placeholder serves as its name;
    // the empty type name keeps the help from adding a type to it.
    impl_->app.add_option(placeholder, *values, help)->type_name("");
}

void CommandLine::SetFooter(const std::string& text) {
    impl_->footer = text;
}

// True when the program should go on. Otherwise *exitCode is set: 0 after printing the help, 2 for
// a mistake on the command line. It is not touched on success.
bool CommandLine::Parse(int argc, char** argv, int* exitCode) {
    // The script commands of every layer and of the program, as registered by now.
    std::string footer = impl_->footer;
    // Ends the program's text with a line break and adds a blank line before the commands; an
    // empty footer gets neither.
    if (!footer.empty() && footer.back() != '\n') footer += '\n';
    if (!footer.empty()) footer += '\n';
    footer += "Script commands (--script FILE: one per line, # starts a comment):\n" +
              ScriptCommandHelp();
    impl_->app.footer(footer);
    try {
        // CLI11 reports a request for help as an exception derived from ParseError, so its handler
        // has to come first, or --help would end as an error.
        impl_->app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(impl_->app.help().c_str(), stdout);
        *exitCode = 0;
        return false;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "%s: %s (see --help)\n", program.name.c_str(), e.what());
        *exitCode = 2;
        return false;
    }
    // Tells a start time given as 0 from one not given at all.
    settings.clockStartGiven = impl_->app.count("--clock-start") > 0;
    if (!settings.transcript.empty() && !settings.appendTranscript.empty()) {
        std::fprintf(stderr, "%s: --transcript and --append-transcript exclude each other\n",
                     program.name.c_str());
        *exitCode = 2;
        return false;
    }
    const char* folderOption = program.machine == Machine::Handheld ? "--device" : "--pc";
    // An empty name, as from an unset shell variable, would look like a missing option to
    // StartRuntime, which would then quietly use the default folder.
    if (impl_->app.count(folderOption) > 0 && settings.folder.empty()) {
        std::fprintf(stderr, "%s: %s needs a folder, not an empty name (see --help)\n",
                     program.name.c_str(), folderOption);
        *exitCode = 2;
        return false;
    }
    return true;
}

const RunSettings& Settings() {
    return settings;
}

// Starts the layers in the order in which they need each other: the screen size before the window,
// the folder before the registry inside it, the transcript before window and shells. On false a
// message has been printed and the program should not go on.
bool StartRuntime() {
    detail::SetMainThread();
    detail::SetProgram(program);
    const bool headless = settings.headless;
    const bool scripted = !settings.script.empty();
    detail::SetRunMode(headless, scripted);
    // ---- the desktop machine's screen
    if (program.machine == Machine::Desktop) detail::ResizeScreen(800, 600);
    const std::string folder =
        settings.folder.empty() ? DefaultFolder(program.machine) : settings.folder;
    const char* what = program.machine == Machine::Handheld ? "device" : "PC";
    std::string error;
    if (!PrepareFolder(folder, &error)) {
        std::fprintf(stderr, "%s: cannot use the %s folder %s: %s\n", program.name.c_str(), what,
                     folder.c_str(), error.c_str());
        return false;
    }
    if (!PrepareLockFolder(folder, &error)) {
        std::fprintf(stderr, "%s: cannot use the %s folder %s: %s\n", program.name.c_str(), what,
                     folder.c_str(), error.c_str());
        return false;
    }
    if (program.machine == Machine::Handheld) {
        SetDeviceRoot(folder);
    } else {
        SetPcRoot(folder);
    }
    std::error_code here;
    // The error code keeps a current folder that no longer exists from throwing; the path is then
    // empty.
    SetMachineFileSystem(program.machine, folder, std::filesystem::current_path(here).string());
    SetRegistryMachine(program.machine);
    detail::SetMachineFolder(folder);
    SetRegistryFile(folder + "/registry.reg");
    // An unreadable registry file stops the start here, before a transcript or a window is opened.
    if (!CheckRegistry()) {
        std::fprintf(stderr, "%s: cannot read the registry file %s\n", program.name.c_str(),
                     RegistryProblem().c_str());
        return false;
    }
    if (scripted) {
        // Not opened here: the script may be a pipe, read once by the script driver.
        std::string why;
        if (!CheckScript(settings.script, &why)) {
            FailScript("cannot read the script " + settings.script + ": " + why);
        }
        // A scripted run goes by virtual time from the chosen start, so its timing does not depend
        // on the speed of the machine.
        detail::UseVirtualClock(settings.clockStart);
    } else {
        detail::UseRealClock();
    }
    // Parse allows only one of the two options, so choosing by this flag hides nothing.
    const bool appending = !settings.appendTranscript.empty();
    const std::string& transcript = appending ? settings.appendTranscript : settings.transcript;
    // The second argument allows standard error as the default place: true for scripted or
    // headless runs, false for a plain windowed one and whenever a file is to be appended to.
    if (!detail::OpenTranscript(transcript, !appending && (scripted || headless), appending,
                                &error)) {
        std::fprintf(stderr, "%s: cannot write the transcript %s: %s\n", program.name.c_str(),
                     transcript.c_str(), error.c_str());
        return false;
    }
    if (!headless) {
        detail::Presenter* presenter = detail::CreateSdlPresenter(&error);
        if (presenter == nullptr) {
            std::fprintf(stderr, "%s: cannot open a window: %s (try --headless)\n",
                         program.name.c_str(), error.c_str());
            // The transcript is already open at this point, and the return skips the rest of the
            // start, so it is closed here.
            detail::CloseTranscript();
            return false;
        }
        detail::SetPresenter(presenter);
        StartAudio();
    }
    // ---- shells and started programs
    {
        // The options that programs started from this one receive, so that they work on the same
        // machine folder. Paths are made absolute, as a relative one would mean something else in
        // another current folder.
        std::vector<std::string> options{program.machine == Machine::Handheld ? "--device" : "--pc",
                                         std::filesystem::absolute(folder).string()};
        if (headless) options.push_back("--headless");
        std::string shared =
            !settings.appendTranscript.empty() ? settings.appendTranscript : settings.transcript;
        if (!shared.empty()) {
            // Used even when this run was given --transcript: a started program must add to the
            // file, not begin it again.
            options.push_back("--append-transcript");
            options.push_back(std::filesystem::absolute(shared).string());
        }
        detail::SetStandInOptions(options);
        detail::SetBeepPlayer(
            [](const void* wave) { PlaySoundUnrecorded(wave, SND_ASYNC | SND_MEMORY); });
        // The settings say what to leave out, while this call asks what to show, hence the
        // negations.
        detail::StartShells(program.machine, !settings.noDesktop, !settings.noTaskbar);
    }
    detail::StartScript(settings.script);
    // The hooks come last, when everything a script command may touch is running. The idle hook
    // takes the next script line; the busy hook only runs a command that is already held.
    detail::SetIdleHook([] { return detail::RunScriptStep(); });
    detail::SetBusyHook([] { return detail::RunHeldCommand(); });
    return true;
}

// Undoes StartRuntime. The hooks go first so that no script command runs in the middle of it, and
// the transcript goes last so that the steps before can still write to it.
void StopRuntime() {
    detail::SetIdleHook(nullptr);
    detail::SetBusyHook(nullptr);
    detail::StopScript();
    // ---- shells and started programs
    detail::StopShells();
    if (settings.headless) {
        constexpr std::uint32_t ChildWaitMs = 10000;
        // Waits for at most 10 seconds (10000 ms); programs that are still running then are
        // reported and left alone.
        if (int left = detail::WaitForStartedPrograms(ChildWaitMs); left > 0) {
            std::fprintf(stderr, "%s: %d started program(s) still running; not waited for\n",
                         program.name.c_str(), left);
        }
    }
    // Null in a headless run, where no audio was started either.
    if (detail::Presenter* presenter = detail::ThePresenter()) {
        StopAudio();
        // Taken out of use before it is deleted, so the window layer does not hold a pointer to a
        // dead object.
        detail::SetPresenter(nullptr);
        delete presenter;
    }
    detail::CloseTranscript();
}

// Reads the program's own screen rather than the SDL window, so it works without a window and
// gives the unscaled size. F12 uses it too.
bool SaveScreenshot(const std::string& path, std::string* error) {
    std::vector<std::uint8_t> rgb;
    detail::ScreenToRgb(&rgb);
    detail::Screen& screen = detail::TheScreen();
    return WritePng(path, screen.width, screen.height, rgb.data(), error);
}

}  // namespace plat
