// Internals of the window layer shared with the layers above it. Not for programs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/detail.h"
#include "platform/core/types.h"
#include "platform/drawing/detail.h"
#include "platform/windows/window.h"

namespace plat::detail {

// ---- windows
Hwnd ForeignWindow();
std::thread::id OwnerOf(Hwnd hwnd);
// Screen rectangle of the window; false when it is no window.
bool WindowRectOf(Hwnd hwnd, Rect* rect);
std::vector<Hwnd> TopLevelWindows();
Hwnd ActiveWindow();
void SetActive(Hwnd hwnd, bool active);
Hwnd FocusWindow();
Hicon WindowIcon(Hwnd hwnd);
// Finds a visible window owned by this thread that has something to paint.
Hwnd WindowToPaint();
// A window under the screen point, topmost first.
Hwnd WindowAt(int x, int y);

// ---- message queues
// Wakes the thread that owns the window (or the main thread) from its wait.
void WakeThread(std::thread::id thread);
void WakeMainThread();
void SetMainThread();
// Per-thread work to do when GetMessage on the main thread finds nothing to deliver:
// returns true when it did something.
void SetIdleHook(std::function<bool()> hook);
void PostToThread(std::thread::id thread, const Msg& msg);

// ---- keyboard
void SetKeyState(int vk, bool down);
// A key event from the user or the script: updates the key state and posts the message
// to the focused window.
void KeyEvent(int vk, bool down);

// ---- single instance: locks held for the life of top-level windows of a class
// Gives a new top-level window its class's lock: the one this process holds already, or a new
// one when no other process holds it.
void LockWindowClass(Hwnd hwnd, const std::string& className);
void UnlockWindowClass(Hwnd hwnd);
// True when another process holds the class's lock. Otherwise this process now holds it (the
// test and the lock are one step): it passes to the windows of the class made here and goes
// with the last of them, or with the process. Never waits.
bool ClassLockedElsewhere(const std::string& className);

// ---- message boxes in scripted runs
void PrepareAnswer(const std::string& button);

// ---- presenter: shows the screen; none in headless runs
struct Presenter {
    virtual ~Presenter() = default;
    // Handles user input and shows the screen if it changed; returns true when it posted
    // messages.
    virtual bool Pump() = 0;
    // Waits up to ms for user input.
    virtual void Wait(std::uint32_t ms) = 0;
    virtual void Wake() = 0;
    virtual void SetCursorVisible(bool visible) = 0;
};
Presenter* ThePresenter();
void SetPresenter(Presenter* presenter);

}  // namespace plat::detail
