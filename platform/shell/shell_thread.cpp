// The shell's own thread: the shell windows belong to it, as the device's shell is a program of
// its own. Programs reach it only through messages, and wait for those that change the screen.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/shell/detail.h"
#include "platform/shell/shell_windows.h"
#include "platform/windows/detail.h"
#include "platform/windows/window.h"

namespace plat::detail {

namespace {

struct ShellThread {
    std::mutex mutex;
    std::condition_variable changed;
    bool ready = false;
    bool ended = false;
    bool running = false;
    std::thread::id thread;
    std::uint64_t settleAsked = 0;  // requests posted
    std::uint64_t settled = 0;      // the last request handled
};

ShellThread& State() {
    static auto& state = *new ShellThread;  // outlives every thread
    return state;
}

constexpr std::uint32_t WM_SHELL_STOP = shell::WM_SHELL_STOP;
constexpr std::uint32_t WM_SHELL_SETTLE = shell::WM_SHELL_SETTLE;

// Handles everything that waits, paints included, then says up to which request it is done.
// Returns false when a stop came in meanwhile.
bool Settle(ShellThread& s, std::uint64_t request) {
    Msg msg;
    bool going = true;
    while (going && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.hwnd == nullptr && msg.message == WM_SHELL_STOP) going = false;
        if (msg.hwnd == nullptr && msg.message == WM_SHELL_SETTLE) {
            request = std::max<std::uint64_t>(request, static_cast<std::uint64_t>(msg.wParam));
            continue;
        }
        if (going) DispatchMessage(&msg);
    }
    std::lock_guard lock(s.mutex);
    s.settled = std::max(s.settled, request);
    s.changed.notify_all();
    return going;
}

void Run(Machine machine, bool desktop, bool taskbar) {
    ShellThread& s = State();
    std::vector<Hwnd> windows;
    if (machine == Machine::Desktop) {
        if (Hwnd w = shell::CreateBackdropWindow()) windows.push_back(w);
    } else {
        if (desktop) {
            if (Hwnd w = shell::CreateDesktopWindow()) windows.push_back(w);
        }
        if (taskbar) {
            if (Hwnd w = shell::CreateTaskbarWindow()) windows.push_back(w);
        }
    }
    {
        std::lock_guard lock(s.mutex);
        s.thread = std::this_thread::get_id();
        s.ready = true;
        s.changed.notify_all();
    }
    Msg msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_SHELL_STOP && msg.hwnd == nullptr) break;
        if (msg.message == WM_SHELL_SETTLE && msg.hwnd == nullptr) {
            if (!Settle(s, static_cast<std::uint64_t>(msg.wParam))) break;
            continue;
        }
        DispatchMessage(&msg);
    }
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        DestroyWindow(*it);
    std::lock_guard lock(s.mutex);
    s.ended = true;
    s.changed.notify_all();
}

}  // namespace

void StartShells(Machine machine, bool desktop, bool taskbar) {
    ShellThread& s = State();
    {
        std::lock_guard lock(s.mutex);
        if (s.running) return;
        if (machine == Machine::Handheld && !desktop && !taskbar) return;
        s.running = true;
        s.ready = s.ended = false;
    }
    // Detached: a program that ends without StopShells must not trip over a joinable thread.
    std::thread(Run, machine, desktop, taskbar).detach();
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&s] { return s.ready; });
}

void StopShells() {
    ShellThread& s = State();
    std::thread::id thread;
    {
        std::lock_guard lock(s.mutex);
        if (!s.running) return;
        thread = s.thread;
    }
    // A message the shell thread's loop takes itself: it ends after destroying its windows.
    PostToThread(thread, Msg{nullptr, WM_SHELL_STOP, 0, 0});
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&s] { return s.ended; });
    s.running = false;
}

void SettleShells() {
    ShellThread& s = State();
    std::thread::id thread;
    std::uint64_t request = 0;
    {
        std::lock_guard lock(s.mutex);
        if (!s.running || s.ended) return;
        thread = s.thread;
        request = ++s.settleAsked;
    }
    PostToThread(thread, Msg{nullptr, WM_SHELL_SETTLE, static_cast<Wparam>(request), 0});
    // Bounded: the shell never waits for a program, but a wedged shell must not stop the run.
    std::unique_lock lock(s.mutex);
    s.changed.wait_for(lock, std::chrono::seconds(5),
                       [&s, request] { return s.settled >= request || s.ended; });
}

}  // namespace plat::detail
