// Activation, the keyboard focus and the mouse capture.
#include <algorithm>

#include "platform/windows/detail.h"
#include "platform/windows/window_objects.h"

namespace plat {

namespace {

using detail::Lookup;
using detail::WindowMutex;

// These three are read and written under WindowMutex(). A handle here may outlive its window, so
// readers pass it through Lookup() and treat one that no longer resolves as null.
Hwnd activeWindow = nullptr;
Hwnd focusWindow = nullptr;
Hwnd captureWindow = nullptr;

// WS_CAPTION is more than one bit, so the whole mask is compared; a window with only the border
// bit has no caption.
bool HasCaption(const WindowObj* w) {
    return w->parent == nullptr && (w->style & WS_CAPTION) == WS_CAPTION;
}

}  // namespace

Hwnd GetForegroundWindow() {
    std::lock_guard lock(WindowMutex());
    return Lookup(activeWindow) != nullptr ? activeWindow : nullptr;
}

// A child's handle is accepted, but SetActive() then activates the top-level window it belongs to.
// The result is also true when that window was active already.
bool SetForegroundWindow(Hwnd hwnd) {
    if (hwnd == detail::ForeignWindow() || !IsWindow(hwnd)) return false;
    detail::SetActive(hwnd, true);
    return true;
}

Hwnd GetActiveWindow() {
    return GetForegroundWindow();
}

Hwnd GetFocus() {
    std::lock_guard lock(WindowMutex());
    return Lookup(focusWindow) != nullptr ? focusWindow : nullptr;
}

// The state changes under the lock and the messages go out after it is released, so window
// procedures run without the lock and see the new focus. Null as hwnd takes the focus away from
// every window. A null result can mean a refusal (unknown or disabled window) or that nothing had
// the focus before.
Hwnd SetFocus(Hwnd hwnd) {
    Hwnd previous;
    {
        std::lock_guard lock(WindowMutex());
        WindowObj* w = Lookup(hwnd);
        if (hwnd != nullptr && (w == nullptr || !w->enabled)) return nullptr;
        previous = Lookup(focusWindow) != nullptr ? focusWindow : nullptr;
        if (previous == hwnd) return previous;
        focusWindow = hwnd;
    }
    if (previous != nullptr) {
        SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<Wparam>(hwnd), 0);
    }
    // The WM_KILLFOCUS handler may have moved the focus again; the window then gets no WM_SETFOCUS
    // for a focus it no longer holds.
    if (hwnd != nullptr && GetFocus() == hwnd) {
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<Wparam>(previous), 0);
    }
    return previous;
}

Hwnd SetCapture(Hwnd hwnd) {
    Hwnd previous;
    {
        std::lock_guard lock(WindowMutex());
        if (Lookup(hwnd) == nullptr) return nullptr;
        previous = Lookup(captureWindow) != nullptr ? captureWindow : nullptr;
        captureWindow = hwnd;
    }
    // A window that captures again while it holds the capture gets no WM_CAPTURECHANGED.
    if (previous != nullptr && previous != hwnd) {
        SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<Lparam>(hwnd));
    }
    return previous;
}

bool ReleaseCapture() {
    Hwnd previous;
    {
        std::lock_guard lock(WindowMutex());
        previous = Lookup(captureWindow) != nullptr ? captureWindow : nullptr;
        // Cleared before the message is sent, so a handler that calls GetCapture() no longer finds
        // itself there.
        captureWindow = nullptr;
    }
    if (previous != nullptr) SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    return true;
}

Hwnd GetCapture() {
    std::lock_guard lock(WindowMutex());
    return Lookup(captureWindow) != nullptr ? captureWindow : nullptr;
}

namespace detail {

// For callers that already hold WindowMutex(), such as SetActive() and ActivateNext();
// ActiveWindow() takes the lock itself.
Hwnd ActiveWindowLocked() {
    return Lookup(activeWindow) != nullptr ? activeWindow : nullptr;
}

Hwnd ActiveWindow() {
    std::lock_guard lock(WindowMutex());
    return ActiveWindowLocked();
}

void SetActive(Hwnd hwnd, bool active) {
    Hwnd previous = nullptr;
    bool previousCaption = false;
    bool caption = false;
    {
        // Both locks are needed because the stacking order and the stale screen area change along
        // with the active window. Code that needs both must take them in this order, or two
        // threads can block each other.
        std::lock_guard screenLock(ScreenMutex());
        std::lock_guard lock(WindowMutex());
        WindowObj* w = Lookup(hwnd);
        if (w == nullptr) return;
        // Activation belongs to top-level windows.
        w = TopLevelOf(w);
        hwnd = w->handle;
        caption = HasCaption(w);
        if (active) {
            // Activating the active window again ends here, without messages or redrawing.
            if (ActiveWindowLocked() == hwnd) return;
            previous = ActiveWindowLocked();
            if (WindowObj* p = Lookup(previous)) previousCaption = HasCaption(p);
            activeWindow = hwnd;
            BringToTop(w);
            if (w->visible) MarkScreenStale(ScreenRectOf(w));
        } else if (ActiveWindowLocked() == hwnd) {
            activeWindow = nullptr;
        } else {
            return;
        }
    }
    // The old window hears first, with the new one in lParam. The frames are drawn only now
    // because DrawFrame() picks the caption colours from activeWindow, which has to be changed by
    // then.
    if (previous != nullptr) {
        SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<Lparam>(hwnd));
        if (previousCaption) DrawFrame(previous);
    }
    if (caption) DrawFrame(hwnd);
    SendMessage(hwnd, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
    // The focus is dropped only if it is still inside the window that lost activation, so a
    // handler of WM_ACTIVATE that moved it elsewhere keeps its choice. No WM_KILLFOCUS is sent on
    // this path.
    if (!active) {
        std::lock_guard lock(WindowMutex());
        WindowObj* f = Lookup(focusWindow);
        if (f != nullptr && TopLevelOf(f)->handle == hwnd) focusWindow = nullptr;
    }
}

void ActivateNext(Hwnd leaving) {
    Hwnd next = nullptr;
    {
        std::lock_guard lock(WindowMutex());
        WindowObj* w = Lookup(leaving);
        // The owner first, as when a dialog closes; else the highest other window.
        if (w != nullptr) {
            WindowObj* owner = Lookup(w->owner);
            // An owner that is still disabled for a modal dialog is passed over, so it must be
            // enabled again before this call to become active.
            if (owner != nullptr && owner->visible && owner->enabled &&
                owner->thread == std::this_thread::get_id()) {
                next = owner->handle;
            }
        }
        // Activation stays with the thread's own windows: another thread may be waiting on
        // this one.
        if (next == nullptr) {
            for (Hwnd h : ZOrder()) {
                WindowObj* o = Lookup(h);
                if (o != nullptr && h != leaving && o->visible && o->enabled && !o->destroying &&
                    o->thread == std::this_thread::get_id() &&
                    (o->exStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)) == 0 && !o->shellClass) {
                    next = h;
                    break;
                }
            }
        }
        if (next == nullptr && ActiveWindowLocked() == leaving) activeWindow = nullptr;
    }
    // If `leaving` is still active, SetActive() sends it WA_INACTIVE as the previous window.
    // Without a successor nobody else would, so it is sent here.
    if (next != nullptr) {
        SetActive(next, true);
    } else {
        SendMessage(leaving, WM_ACTIVATE, WA_INACTIVE, 0);
    }
}

// Does nothing unless the focus is within hwnd. When hwnd is itself top-level, or its top-level
// window is hidden, disabled or being destroyed, `top` stays null and the focus is cleared.
void FocusLeaves(Hwnd hwnd) {
    Hwnd top = nullptr;
    {
        std::lock_guard lock(WindowMutex());
        WindowObj* f = Lookup(focusWindow);
        if (f == nullptr || !IsDescendant(f, hwnd)) return;
        WindowObj* w = Lookup(hwnd);
        // The focus goes up to the top-level window unless that is what goes away.
        if (w != nullptr && w->parent != nullptr) {
            WindowObj* t = TopLevelOf(w);
            if (t->visible && t->enabled && !t->destroying) top = t->handle;
        }
    }
    // Called outside the block because SetFocus() takes the lock itself and sends messages.
    SetFocus(top);
}

// Where keyboard input goes: KeyEvent() and CharEvent() post to this window. The active window
// receives the keys while no window has the focus.
Hwnd FocusWindow() {
    std::lock_guard lock(WindowMutex());
    if (Lookup(focusWindow) != nullptr) return focusWindow;
    return ActiveWindowLocked();
}

// Compares the raw handles without Lookup(), so it also works once the handle no longer resolves.
// No focus, capture or activation messages are sent.
void ForgetWindow(Hwnd hwnd) {
    bool wasActive = false;
    {
        std::lock_guard lock(WindowMutex());
        if (focusWindow == hwnd) focusWindow = nullptr;
        if (captureWindow == hwnd) captureWindow = nullptr;
        if (activeWindow == hwnd) {
            activeWindow = nullptr;
            wasActive = true;
        }
    }
    (void)wasActive;
    KillTimersOf(hwnd);
}

}  // namespace detail
}  // namespace plat
