// The objects behind window handles, and the window list.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/windows/window.h"

namespace plat {

struct WindowObj {
    bool alive = true;
    bool foreign = false;  // stands for a window of another program
    std::string className;
    WndProc proc = nullptr;
    std::uint32_t classStyle = 0;
    Hbrush background = nullptr;
    std::string text;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    Rect rect;  // screen coordinates
    Hwnd parent = nullptr;
    std::intptr_t id = 0;
    std::thread::id owner;
    bool visible = false;
    bool topmost = false;
    bool enabled = true;
    bool hasUpdate = false;
    bool erase = false;
    Rect update;  // client coordinates
    Hicon smallIcon = nullptr;
    Hicon bigIcon = nullptr;
    void* userData = nullptr;
    int lockFd = -1;  // single-instance lock of a top-level window's class
};

namespace detail {

// Guards every WindowObj field and the lists below. Never held while a window procedure
// runs.
std::mutex& WindowMutex();
// Every window ever made; objects live until the process ends so that a stale handle held
// by another thread never points to freed memory.
std::vector<WindowObj*>& AllWindows();
// Top-level windows, topmost first.
std::vector<Hwnd>& ZOrder();
bool Alive(Hwnd hwnd);  // caller holds WindowMutex

}  // namespace detail
}  // namespace plat
