// The paint cycle: update regions, WM_PAINT and WM_ERASEBKGND.
#include <algorithm>

#include "platform/drawing/gdi.h"
#include "platform/windows/detail.h"
#include "platform/windows/window_objects.h"

namespace plat {

using detail::Lookup;
using detail::WindowMutex;

// Keeps each window's pending update and turns it into painting. Invalidating marks the window and
// wakes its thread, whose message loop then asks WindowToPaint for a window to send WM_PAINT to.
// BeginPaint takes the update over and clears it, which stops further paint messages; UpdateWindow
// skips the loop and paints at once. The window lock guards the update state and is released
// before messages are sent.
bool InvalidateRect(Hwnd hwnd, const Rect* rect, bool erase) {
    std::thread::id owner;
    {
        std::lock_guard lock(WindowMutex());
        WindowObj* w = Lookup(hwnd);
        if (w == nullptr) return false;
        detail::InvalidateLocked(w, rect != nullptr ? *rect : detail::ClientRectOf(w), erase);
        owner = w->thread;
    }
    detail::WakeThread(owner);
    return true;
}

bool ValidateRect(Hwnd hwnd, const Rect*) {
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    if (w == nullptr) return false;
    w->hasUpdate = false;
    w->erase = false;
    return true;
}

bool UpdateWindow(Hwnd hwnd) {
    bool paint;
    {
        std::lock_guard lock(WindowMutex());
        WindowObj* w = Lookup(hwnd);
        if (w == nullptr) return false;
        paint = w->hasUpdate && detail::ReallyVisible(w);
    }
    if (paint) SendMessage(hwnd, WM_PAINT, 0, 0);
    // The children painted at once too, as the window's own update is.
    std::vector<Hwnd> children;
    {
        // Works on a copy, because paint handlers run without the lock and may add or destroy
        // children.
        std::lock_guard lock(WindowMutex());
        if (WindowObj* w = Lookup(hwnd)) children = w->children;
    }
    for (Hwnd child : children)
        UpdateWindow(child);
    return true;
}

Hdc BeginPaint(Hwnd hwnd, PaintStruct* ps) {
    bool erase;
    {
        std::lock_guard lock(WindowMutex());
        WindowObj* w = Lookup(hwnd);
        if (w == nullptr || ps == nullptr) return nullptr;
        ps->paint = w->hasUpdate ? w->update : Rect{};
        erase = w->erase;
        // Cleared before WM_ERASEBKGND is sent, so anything the handler invalidates counts as a
        // new update.
        w->hasUpdate = false;
        w->erase = false;
    }
    ps->hdc = GetDC(hwnd);
    // True only if erasing was asked for and the handler returned 0, which leaves the background
    // to the painting code.
    ps->erase =
        erase && SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<Wparam>(ps->hdc), 0) == 0;
    return ps->hdc;
}

bool EndPaint(Hwnd hwnd, const PaintStruct* ps) {
    if (ps == nullptr) return false;
    ReleaseDC(hwnd, ps->hdc);
    return true;
}

namespace detail {

Hwnd WindowToPaint(Hwnd filter) {
    std::lock_guard lock(WindowMutex());
    auto self = std::this_thread::get_id();
    for (WindowObj* w : LiveWindows()) {
        if (!w->hasUpdate || w->thread != self || w->destroying || !ReallyVisible(w)) continue;
        if (filter != nullptr && !IsDescendant(w, filter)) continue;
        // Parents paint before their children.
        bool ancestorWaits = false;
        // A window is passed over while any ancestor still has an update, since the parent's
        // painting could cover it.
        for (WindowObj* a = Lookup(w->parent); a != nullptr; a = Lookup(a->parent)) {
            if (a->hasUpdate) ancestorWaits = true;
        }
        if (!ancestorWaits) return w->handle;
    }
    return nullptr;
}

}  // namespace detail
}  // namespace plat
