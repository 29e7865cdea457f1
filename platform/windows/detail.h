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
// A class style of our own: windows that stand for the device's shell, which take no
// single-instance lock.
constexpr std::uint32_t CS_SHELL = 0x80000000;
Hwnd ForeignWindow();
bool IsShellWindow(Hwnd hwnd);
// The state a control or the dialog manager keeps with a window (not the program's).
void* ControlData(Hwnd hwnd);
void SetControlData(Hwnd hwnd, void* data);
void* DialogData(Hwnd hwnd);
// ShowWindow(SW_HIDE) was the last call of ShowWindow on the window.
bool HiddenByCall(Hwnd hwnd);
// The children of a window, bottom (first made) to top.
std::vector<Hwnd> ChildrenOf(Hwnd hwnd);
// Where dialogs are centred: the whole screen.
Rect WorkArea();
void SetDialogData(Hwnd hwnd, void* data);
std::thread::id OwnerOf(Hwnd hwnd);
// Screen rectangle of the window; false when it is no window.
bool WindowRectOf(Hwnd hwnd, Rect* rect);
std::vector<Hwnd> TopLevelWindows();
Hwnd ActiveWindow();
Hwnd ActiveWindowLocked();  // caller holds WindowMutex
void SetActive(Hwnd hwnd, bool active);
// Activates another window when `leaving` is hidden or goes: its owner, else the highest.
void ActivateNext(Hwnd leaving);
// Takes the focus away from the window and its children (up to their top-level window).
void FocusLeaves(Hwnd hwnd);
// What a window leaves behind when it goes: focus, capture, activation and timers.
void ForgetWindow(Hwnd hwnd);
Hwnd FocusWindow();
Hicon WindowIcon(Hwnd hwnd);
// Finds a visible window of this thread (within `filter` unless null) that has something to
// paint; parents come before their children.
Hwnd WindowToPaint(Hwnd filter);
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
// Work to do when PeekMessage on the main thread finds nothing (a program pumping messages
// inside long work): returns true when it did something.
void SetBusyHook(std::function<bool()> hook);
void PostToThread(std::thread::id thread, const Msg& msg);
void KillTimersOf(Hwnd hwnd);

// ---- keyboard and mouse
// lParam bit of key messages whose characters come separately, from the text input.
constexpr Lparam KeyWithTextInput = 0x01000000;
void SetKeyState(int vk, bool down);
// A key event from the user or the script: updates the key state and posts the message
// to the focused window.
void KeyEvent(int vk, bool down, bool withTextInput = false);
// A character typed (a Unicode code point): WM_CHAR to the focused window.
void CharEvent(std::uint32_t codePoint);
enum class MouseKind { Move, LeftDown, LeftUp, LeftDouble, Wheel };
// A mouse event at a screen point, as the presenter or a script makes it: the window under
// the point (or the capturing one) gets it in client coordinates; a press activates the
// window, and on a frame works the caption's buttons or moves the window.
void MouseEvent(MouseKind kind, int x, int y, int wheelDelta = 0);

// ---- single instance: locks held for the life of top-level windows of a class
// Gives a new top-level window its class's lock: the one this process holds already, or a new
// one when no other process holds it.
void LockWindowClass(Hwnd hwnd, const std::string& className);
void UnlockWindowClass(Hwnd hwnd);
// True when another process holds the class's lock. Otherwise this process now holds it (the
// test and the lock are one step): it passes to the windows of the class made here and goes
// with the last of them, or with the process. Never waits.
bool ClassLockedElsewhere(const std::string& className);
// Windows of this class take no lock and are never found in another program: the shells and
// popup menus that every program has of its own.
void ExemptFromClassLock(const std::string& className);

// ---- scripts: the commands of this layer into the command table
void RegisterWindowCommands();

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
