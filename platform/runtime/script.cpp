// The script driver: one command per line, run whenever the main thread's queue is idle.
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/core/system.h"
#include "platform/runtime/detail.h"
#include "platform/runtime/runtime.h"
#include "platform/shell/detail.h"
#include "platform/windows/automation.h"
#include "platform/windows/window.h"

namespace plat {

namespace {

// Longest script line read; a longer one ends the run.
constexpr std::size_t kMaxScriptLine = 64 * 1024;

// Shared by the reader thread, which fills lines, readError and ended under the mutex, and the
// main thread, which takes lines off one at a time. A script is over for good once finished is
// set, either by quit or by running out of lines.
struct ScriptState {
    std::mutex mutex;
    // Numbers start at 1, so RunScriptStep can use 0 to mean that no line was taken.
    std::deque<std::pair<int, std::string>> lines;  // line number, text
    bool ended = false;                             // no more lines will come
    std::string readError;
    // Lines may pile up before this is set; RunScriptStep and RunHeldCommand leave everything
    // alone until it is.
    bool armed = false;
    bool finished = false;
    std::thread reader;
};

ScriptState& State() {
    static auto& state = *new ScriptState;  // outlives every thread
    return state;
}

// An empty handler means the default: Quit then falls back to DefaultQuit, and nothing extra
// happens at the end of a windowed script.
std::function<void()> quitHandler;
std::function<void()> endHandler;

// Commands written `during COMMAND`: fed when the program next pumps inside long work.
std::deque<std::pair<int, std::string>> held;

// The close is posted, not sent, so it is handled by the message loop after the current command
// has returned.
void DefaultQuit() {
    Hwnd main = MainWindow();
    if (main != nullptr) {
        PostMessage(main, WM_CLOSE, 0, 0);
    } else {
        PostQuitMessage(0);
    }
}

void Quit() {
    if (quitHandler) {
        quitHandler();
    } else {
        DefaultQuit();
    }
}

// Splits at white space only, with no quoting; a command whose argument may contain spaces has to
// use the rest of the line instead.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// Accepts a whole decimal number from low to high, both included. Text that is no number, or too
// big for long long, makes stoll throw and gives false. *value may already be overwritten when the
// range check fails, so use it only after true.
bool ParseNumber(const std::string& text, long long low, long long high, long long* value) {
    if (text.empty()) return false;
    std::size_t used = 0;
    try {
        *value = std::stoll(text, &used, 10);
    } catch (...) {
        return false;
    }
    // Comparing used with the length refuses trailing text: for "12x" stoll reads 2 of 3
    // characters, so the result is false.
    return used == text.size() && *value >= low && *value <= high;
}

// The line number of the command being run, for `during`.
int currentLine = 0;

void RegisterRuntimeCommands() {
    RegisterScriptCommand(
        "wait", "wait MS", "advance the clock by MS milliseconds, firing the timers that fall due",
        [](const std::vector<std::string>& args, const std::string&, std::string* error) {
            long long n = 0;
            // The upper limit is the largest 32-bit value, so the cast below loses nothing.
            if (args.size() != 1 || !ParseNumber(args[0], 0, 0xFFFFFFFFLL, &n)) {
                *error = "wait takes a number of milliseconds";
                return false;
            }
            detail::AdvanceClock(static_cast<std::uint32_t>(n));
            return true;
        });
    RegisterScriptCommand(
        "key", "key down|up VK",
        "a key to the focused window, if any (virtual-key code in decimal)",
        [](const std::vector<std::string>& args, const std::string&, std::string* error) {
            long long n = 0;
            if (args.size() != 2 || (args[0] != "down" && args[0] != "up") ||
                !ParseNumber(args[1], 1, 254, &n)) {
                *error = "key takes 'down' or 'up' and a virtual-key code 1..254";
                return false;
            }
            // With no window to take it (a program living in the tray), a key only changes the
            // keyboard's state, as the user's would.
            detail::KeyEvent(static_cast<int>(n), args[0] == "down");
            return true;
        });
    RegisterScriptCommand(
        "answer", "answer ok|cancel|yes|no",
        "the next message box is answered so (else it takes its default button)",
        [](const std::vector<std::string>& args, const std::string&, std::string* error) {
            if (args.size() != 1 ||
                (args[0] != "ok" && args[0] != "cancel" && args[0] != "yes" && args[0] != "no")) {
                *error = "answer takes ok, cancel, yes or no";
                return false;
            }
            // Only stores the answer for a box still to come, so the script line must stand before
            // the step that opens the box.
            detail::PrepareAnswer(args[0]);
            return true;
        });
    RegisterScriptCommand(
        "screenshot", "screenshot FILE", "the screen as a PNG file",
        [](const std::vector<std::string>&, const std::string& rest, std::string* error) {
            // Takes the rest of the line rather than the split words, so a file name may contain
            // spaces.
            if (rest.empty()) {
                *error = "screenshot takes a file name";
                return false;
            }
            return SaveScreenshot(rest, error);
        });
    RegisterScriptCommand(
        "activate", "activate off|on", "the program loses or regains activation",
        [](const std::vector<std::string>& args, const std::string&, std::string* error) {
            if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
                *error = "activate takes on or off";
                return false;
            }
            // Kept from one call to the next, so that "on" gives activation back to the window
            // that "off" took it from.
            static Hwnd lastActive = nullptr;
            if (args[0] == "off") {
                Hwnd active = detail::ActiveWindow();
                if (active != nullptr) {
                    lastActive = active;
                    detail::SetActive(active, false);
                }
                return true;
            }
            // The remembered window may have been destroyed in between; the main window then
            // stands in for it.
            Hwnd target = lastActive != nullptr && IsWindow(lastActive) ? lastActive : MainWindow();
            if (target == nullptr) {
                *error = "no window to activate";
                return false;
            }
            detail::SetActive(target, true);
            return true;
        });
    RegisterScriptCommand("quit", "quit", "the program's normal shutdown",
                          [](const std::vector<std::string>&, const std::string&, std::string*) {
                              // Set before Quit runs, so that a handler that pumps messages gets
                              // no further script lines and the end-of-script branch in
                              // RunScriptStep cannot quit a second time.
                              State().finished = true;
                              Quit();
                              return true;
                          });
    RegisterScriptCommand(
        "during", "during COMMAND",
        "hold COMMAND until the program next pumps messages inside long work",
        [](const std::vector<std::string>& args, const std::string& rest, std::string* error) {
            // Nesting is refused. The held command's own name is not checked here; an unknown one
            // fails only when it is run.
            if (args.empty() || args[0] == "during") {
                *error = "during takes a command";
                return false;
            }
            held.emplace_back(currentLine, rest);
            return true;
        });
}

// Runs one line on the main thread and ends in FailScript when the command is unknown or its
// handler returns false. For example "  wait  250 " gives the name "wait", the rest "250" and one
// argument.
void RunLine(int number, const std::string& text) {
    std::string line = text;
    // The file is read as binary, so a line ending in CR LF still carries its CR here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t start = line.find_first_not_of(" \t");
    // Blank lines and # lines do nothing, but the reader has counted them, so the numbers in error
    // messages match the file.
    if (start == std::string::npos || line[start] == '#') return;
    line = line.substr(start);
    std::size_t nameEnd = line.find_first_of(" \t");
    std::string name = line.substr(0, nameEnd);
    std::string rest;
    if (nameEnd != std::string::npos) {
        std::size_t restStart = line.find_first_not_of(" \t", nameEnd);
        if (restStart != std::string::npos) rest = line.substr(restStart);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t'))
            rest.pop_back();
    }
    std::vector<std::string> args = Words(rest);
    std::string error;
    // The shell paints on its own thread: each command meets the screen it left.
    detail::SettleShells();
    const ScriptCommand* command = FindScriptCommand(name);
    // Handlers are not given the line number; this is how the during handler learns it.
    currentLine = number;
    bool ok = false;
    if (command != nullptr) {
        ok = command->handler(args, rest, &error);
    } else {
        error = "unknown command '" + name + "'";
    }
    if (!ok) {
        FailScript(Settings().script + ", line " + std::to_string(number) + ": " + error);
    }
}

}  // namespace

void SetQuitHandler(std::function<void()> handler) {
    quitHandler = std::move(handler);
}

void SetScriptEndHandler(std::function<void()> handler) {
    endHandler = std::move(handler);
}

void ArmScript() {
    ScriptState& s = State();
    {
        std::lock_guard lock(s.mutex);
        s.armed = true;
    }
    // Lines may have been queued already, with their wake-ups spent while the script was unarmed,
    // so the main thread is woken once more to look at them.
    detail::WakeMainThread();
}

namespace detail {

void RegisterPlatformCommands() {
    // Makes repeated calls harmless: the commands are registered once per process.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterRuntimeCommands();
    RegisterWindowCommands();
}

// Runs at most one held command, oldest first, and tells the caller whether it did. The queue has
// no lock because it is touched only while commands run on the main thread.
bool RunHeldCommand() {
    ScriptState& s = State();
    {
        std::lock_guard lock(s.mutex);
        if (!s.armed) return false;
    }
    if (held.empty()) return false;
    auto [number, line] = held.front();
    // Removed before it runs, so a command that pumps messages itself and comes back here does not
    // meet the same entry again.
    held.pop_front();
    RunLine(number, line);
    return true;
}

void StartScript(const std::string& path) {
    ScriptState& s = State();
    SetScriptRunning(!path.empty());
    if (path.empty()) {
        // No reader thread will run to set this. Once armed, the first step then finds nothing to
        // do and takes the end-of-script path, which makes a headless run quit.
        s.ended = true;
        return;
    }
    // Lines are read on a thread of their own so that a script fed through a pipe never
    // stops the window from being shown while it waits for the next line.
    s.reader = std::thread([path] {
        ScriptState& st = State();
        std::ifstream in(path, std::ios::binary);
        std::string text;
        int number = 0;
        if (!in) {
            std::lock_guard lock(st.mutex);
            // The error is only noted here; RunScriptStep reports it on the main thread. Reading
            // from the failed stream gives end of file at once, so the loop below is skipped and
            // ended is still set.
            st.readError = "cannot read the script " + path;
        }
        // Lines are bounded, so that a script with no line end (a pipe fed forever) cannot
        // take all the memory there is.
        for (int ch = in.get(); ch != std::char_traits<char>::eof() || !text.empty();
             ch = in.get()) {
            if (ch != '\n' && ch != std::char_traits<char>::eof()) {
                // A line of exactly 65536 bytes is accepted; one more byte stops the reading, and
                // the partial line is never queued.
                if (text.size() == kMaxScriptLine) {
                    std::lock_guard lock(st.mutex);
                    st.readError = path + ", line " + std::to_string(number + 1) +
                                   ": line longer than " + std::to_string(kMaxScriptLine) +
                                   " bytes";
                    break;
                }
                text += static_cast<char>(ch);
                continue;
            }
            std::lock_guard lock(st.mutex);
            st.lines.emplace_back(++number, std::move(text));
            // A moved-from string has no promised content, so it is emptied before the next line
            // is gathered.
            text.clear();
            WakeMainThread();
            if (ch == std::char_traits<char>::eof()) break;
        }
        if (in.bad()) {
            std::lock_guard lock(st.mutex);
            // An error already noted is more exact and is kept.
            if (st.readError.empty()) st.readError = "cannot read the script " + path;
        }
        std::lock_guard lock(st.mutex);
        st.ended = true;
        WakeMainThread();
    });
    // The thread may be blocked on a silent pipe, where joining it would hang the exit. It can run
    // on detached because its state is never destroyed.
    s.reader.detach();
}

// Disarming stops both script lines and held commands; lines already queued stay where they are.
void StopScript() {
    std::lock_guard lock(State().mutex);
    State().armed = false;
}

// Does one step of the script and returns true if it did something, false if there is nothing to
// do now.
bool RunScriptStep() {
    ScriptState& s = State();
    std::pair<int, std::string> next;
    {
        std::lock_guard lock(s.mutex);
        if (!s.armed || s.finished) return false;
        // The lines read before a read error run first.
        if (s.lines.empty() && !s.readError.empty()) {
            std::string error = s.readError;
            s.readError.clear();
            FailScript(error);
        }
        if (s.lines.empty()) {
            // The queue is empty but the reader is still going, as with a slow pipe; its next line
            // wakes the main thread again.
            if (!s.ended) return false;
            s.finished = true;
            SetScriptRunning(false);
        } else {
            next = s.lines.front();
            s.lines.pop_front();
        }
    }
    // Number 0 means no line was taken, so this step is the one that found the end.
    if (s.finished && next.first == 0) {
        // The script ran out without quit: a headless run ends; a windowed one goes on.
        if (IsHeadless()) {
            Quit();
        } else if (IsScripted()) {
            detail::ContinueInRealTime();
            if (endHandler) endHandler();
        }
        return true;
    }
    // The mutex is released by now: a command may lead back to ArmScript or to this function, and
    // locking it twice on one thread is not allowed.
    RunLine(next.first, next.second);
    return true;
}

}  // namespace detail
}  // namespace plat
