// Internals shared by the platform's own sources. Not for programs.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi.h"
#include "platform/runtime.h"
#include "platform/types.h"
#include "platform/window.h"

namespace plat::detail {

// ---- clock
void UseVirtualClock(std::uint32_t start);
void UseRealClock();
// The virtual clock runs on in real time from where it stands (a windowed script ended).
void ContinueInRealTime();
bool ClockIsVirtual();
void AdvanceClock(std::uint32_t ms);

// ---- an 8-bit picture with its colours: the screen, or a bitmap section
struct Surface {
    std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool topDown = true;
    const RgbQuad* colors = nullptr;  // 256 entries
    int colorCount = 256;
    // Changes whenever the colours change, so cached colour mappings stay right.
    std::uint64_t colorStamp = 0;
    std::uint8_t* Row(int y) const {
        return pixels + static_cast<std::ptrdiff_t>(topDown ? y : height - 1 - y) * stride;
    }
};
std::uint64_t NewColorStamp();
void DefaultPalette(RgbQuad* palette);

// The screen surface with its system palette. Every drawing on it holds ScreenMutex.
struct Screen {
    int width = 640;
    int height = 240;
    std::vector<std::uint8_t> pixels;
    RgbQuad palette[256];
    Surface surface;
};
Screen& TheScreen();
std::mutex& ScreenMutex();
// Marks the screen changed so the presenter shows it again.
void MarkScreenDirty();
bool TakeScreenDirty();
// The screen as 24-bit RGB rows, top row first.
void ScreenToRgb(std::vector<std::uint8_t>* rgb);
// Nearest index of `color` among the surface's colours.
std::uint8_t NearestIndex(const Surface& surface, ColorRef color);

// ---- text
// Draws text on a surface (clipped to clip, origin already applied); returns its size.
bool DrawText(const Surface& target, const Rect& clip, int x, int y, const std::string& text,
              ColorRef textColor, ColorRef backColor, bool opaque, int* width, int* height);
bool MeasureText(const std::string& text, int* width, int* height);

// ---- windows
Hwnd ForeignWindow();
std::thread::id OwnerOf(Hwnd hwnd);
// Screen rectangle of the window; false when it is no window.
bool WindowScreenRect(Hwnd hwnd, Rect* rect);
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
void LockWindowClass(Hwnd hwnd, const std::string& className);
void UnlockWindowClass(Hwnd hwnd);
bool ClassLockedElsewhere(const std::string& className);
std::string DeviceFolder();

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
Presenter* CreateSdlPresenter(std::string* error);

// ---- transcript
void OpenTranscript(const std::string& path, bool toStandardError);
void CloseTranscript();
std::string JsonString(const std::string& text);

// ---- script
void StartScript(const std::string& path);
void StopScript();
// Runs one command if the script is armed and a line is ready; true when it ran one.
bool RunScriptStep();

}  // namespace plat::detail

namespace plat::detail {
// A script was given and has not run out yet.
bool ScriptRunning();
}  // namespace plat::detail
