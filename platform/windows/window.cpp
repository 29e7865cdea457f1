// Windows: classes, creation and destruction, placement, text and state.
#include "platform/windows/window.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/drawing/gdi.h"
#include "platform/windows/detail.h"
#include "platform/windows/window_objects.h"

namespace plat {

namespace {

using detail::Lookup;
using detail::WindowMutex;

// Keeps the program's windows as WindowObj records behind handles and carries out what changes
// them, from creation through showing, placing and enabling to destruction. Functions turn a
// handle into its record with Lookup under WindowMutex, and a handle that doesn't resolve is
// answered with zero, false or null. Calls to a window procedure wait until the locks are
// released, since the procedure may call back in here or destroy the window; that is why handles
// are looked up again afterwards. Where both locks are needed, ScreenMutex is taken before
// WindowMutex.
std::string Lower(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Keyed by lower-case class name, so names match without regard to case. RegisterClass and
// CreateWindowEx both hold WindowMutex while they use it.
std::map<std::string, WndClass>& Classes() {
    static auto& classes = *new std::map<std::string, WndClass>;  // outlives every thread
    return classes;
}

// Rectangles that don't meet give one whose right lies left of its left: 0 to 10 and 20 to 30 give
// 20 to 10. That contains no point, so WindowAt needs no separate test for emptiness.
Rect Intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// Static texts and group boxes let clicks through to the window beneath, as on the originals.
bool TransparentToMouse(const WindowObj* w) {
    const std::string name = Lower(w->className);
    return name == "static" || (name == "button" && (w->style & 0x0F) == 0x07);
}

bool HasFrame(const WindowObj* w) {
    return w->parent == nullptr && (w->style & (WS_CAPTION | WS_DLGFRAME | 0x0080)) != 0;
}

}  // namespace

bool RegisterClass(const WndClass& wc) {
    if (wc.className.empty() || wc.wndProc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::lock_guard lock(WindowMutex());
    // emplace leaves an existing entry as it is, so the first registration of a name stays in
    // force.
    auto [it, inserted] = Classes().emplace(Lower(wc.className), wc);
    if (!inserted) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return false;
    }
    return true;
}

Hwnd CreateWindowEx(std::uint32_t exStyle, const std::string& className, const std::string& title,
                    std::uint32_t style, int x, int y, int width, int height, Hwnd parent,
                    std::intptr_t menuOrId, Hinstance instance, void* param) {
    // Until AddWindow below takes it into the table, w belongs to this function, so the early
    // returns before that have to delete it.
    auto* w = new WindowObj;
    Hwnd hwnd = nullptr;
    bool lockClass = false;
    {
        std::lock_guard screenLock(detail::ScreenMutex());
        std::lock_guard lock(WindowMutex());
        auto it = Classes().find(Lower(className));
        if (it == Classes().end()) {
            delete w;
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        WindowObj* parentObj = Lookup(parent);
        if (parent != nullptr && parentObj == nullptr) {
            delete w;
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        const WndClass& wc = it->second;
        // The window keeps the name as it was registered, not as the caller spelled it, so callers
        // of GetClassName see one spelling per class.
        w->className = wc.className;
        w->proc = wc.wndProc;
        w->classStyle = wc.style;
        w->background = wc.background;
        w->shellClass = (wc.style & detail::CS_SHELL) != 0;
        w->text = title;
        w->style = style;
        w->exStyle = exStyle;
        w->topmost = (exStyle & WS_EX_TOPMOST) != 0;
        w->enabled = (style & WS_DISABLED) == 0;
        const bool child = (style & WS_CHILD) != 0;
        if (child && parentObj == nullptr) {
            delete w;
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // A top-level window's "parent" is its owner; an owned window's owner is the
        // top-level window of the one given.
        if (child) {
            w->parent = parent;
        } else if (parentObj != nullptr) {
            w->owner = detail::TopLevelOf(parentObj)->handle;
        }
        w->id = child ? menuOrId : 0;
        w->thread = std::this_thread::get_id();
        detail::Screen& screen = detail::TheScreen();
        // CW_USEDEFAULT in x decides for y too, and in width for height. A top-level window then
        // gets the size of the screen, a child starts with no size. The resolved numbers also go
        // into the CreateStruct below.
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) {
            width = child ? 0 : screen.width;
            height = child ? 0 : screen.height;
        }
        w->rect = Rect{x, y, x + width, y + height};
        hwnd = detail::AddWindow(w);
        if (child) {
            // Appended last, which puts it in front of its siblings: WindowAt walks this list
            // backwards, GetDlgItem forwards.
            parentObj->children.push_back(hwnd);
        } else {
            detail::SizeSurface(w);
            detail::BringToTop(w);
        }
        lockClass = !child && !w->shellClass;
    }
    // Outside the block because LockWindowClass takes WindowMutex itself, and before WM_CREATE so
    // that another program can already find the class while the handler runs.
    if (lockClass) detail::LockWindowClass(hwnd, className);
    CreateStruct cs;
    cs.createParams = param;
    cs.instance = instance;
    cs.parent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = style;
    cs.exStyle = exStyle;
    WndProc proc = w->proc;
    // A procedure that answers -1 refuses the window. It still gets WM_DESTROY from DestroyWindow,
    // so it must cope with a half-built state.
    if (proc(hwnd, WM_CREATE, 0, reinterpret_cast<Lparam>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if ((style & WS_VISIBLE) != 0) {
        bool stillThere;
        {
            std::lock_guard lock(WindowMutex());
            WindowObj* made = Lookup(hwnd);
            stillThere = made != nullptr;
            // WM_CREATE may have destroyed the window, so it is looked up again. The bit is then
            // cleared from style because GetWindowStyle adds it from visible; left in, it would
            // still be reported after a hide.
            if (made != nullptr) made->style &= ~WS_VISIBLE;
        }
        if (!stillThere) return nullptr;
        ShowWindow(hwnd, (style & WS_CHILD) != 0 ? SW_SHOWNA : SW_SHOW);
    }
    return IsWindow(hwnd) ? hwnd : nullptr;
}

bool DestroyWindow(Hwnd hwnd) {
    std::vector<Hwnd> owned;
    {
        std::lock_guard lock(WindowMutex());
        WindowObj* w = Lookup(hwnd);
        // Only the thread that made the window may destroy it, and destroying turns a second call
        // from inside WM_DESTROY into a plain failure instead of a repeat.
        if (w == nullptr || w->destroying || w->thread != std::this_thread::get_id()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        w->destroying = true;
        for (WindowObj* other : detail::LiveWindows()) {
            // Handles are gathered, not pointers: destroying one owned window may take others with
            // it, and a stale handle is merely refused.
            if (other->owner == hwnd) owned.push_back(other->handle);
        }
    }
    // Hidden while still in the table, so that focus and activation pass on and the uncovered area
    // is repainted before anything is torn down.
    ShowWindow(hwnd, SW_HIDE);
    for (Hwnd o : owned)
        DestroyWindow(o);
    WndProc proc;
    {
        std::lock_guard lock(WindowMutex());
        WindowObj* w = Lookup(hwnd);
        if (w == nullptr) return true;
        proc = w->proc;
    }
    proc(hwnd, WM_DESTROY, 0, 0);
    std::vector<Hwnd> children;
    {
        std::lock_guard lock(WindowMutex());
        // A copy, since a destroyed child is removed from its parent's list while the loop below
        // runs.
        if (WindowObj* w = Lookup(hwnd)) children = w->children;
    }
    for (Hwnd child : children) {
        {
            std::lock_guard lock(WindowMutex());
            if (WindowObj* c = Lookup(child)) c->destroying = false;
        }
        DestroyWindow(child);
    }
    detail::ForgetWindow(hwnd);
    // Has to come before FreeWindow, as it reads the lock's descriptor from the window's record.
    detail::UnlockWindowClass(hwnd);
    {
        std::lock_guard screenLock(detail::ScreenMutex());
        std::lock_guard lock(WindowMutex());
        WindowObj* w = Lookup(hwnd);
        if (w == nullptr) return true;
        if (WindowObj* p = Lookup(w->parent)) {
            p->children.erase(std::remove(p->children.begin(), p->children.end(), hwnd),
                              p->children.end());
        }
        detail::FreeWindow(w);
    }
    return true;
}

bool IsWindow(Hwnd hwnd) {
    // The marker for another program's window has no record, but FindWindow hands it out as a
    // find, so it must pass as a window here.
    if (hwnd == detail::ForeignWindow()) return true;
    std::lock_guard lock(WindowMutex());
    return Lookup(hwnd) != nullptr;
}

Lresult DefWindowProc(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam) {
    switch (msg) {
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_PAINT: {
            PaintStruct ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: {
            Hbrush brush = nullptr;
            Rect client;
            {
                std::lock_guard lock(WindowMutex());
                WindowObj* w = Lookup(hwnd);
                if (w == nullptr) return 0;
                brush = w->background;
                client = detail::ClientRectOf(w);
            }
            if (brush == nullptr) return 0;
            FillRect(reinterpret_cast<Hdc>(wParam), &client, brush);
            return 1;
        }
        case WM_SETICON: {
            std::lock_guard lock(WindowMutex());
            WindowObj* w = Lookup(hwnd);
            if (w == nullptr) return 0;
            // Any wParam but ICON_SMALL picks the big icon. The old handle goes back to the
            // caller, who can release it; nothing is freed here.
            Hicon& slot = wParam == ICON_SMALL ? w->smallIcon : w->bigIcon;
            Hicon previous = slot;
            slot = reinterpret_cast<Hicon>(lParam);
            return reinterpret_cast<Lresult>(previous);
        }
        case WM_SETTEXT: {
            bool frame;
            {
                std::lock_guard lock(WindowMutex());
                WindowObj* w = Lookup(hwnd);
                if (w == nullptr || lParam == 0) return 0;
                // The characters are copied, so the sender's buffer is needed only during the
                // call.
                w->text = reinterpret_cast<const char*>(lParam);
                frame = HasFrame(w) && w->visible;
            }
            if (frame) detail::DrawFrame(hwnd);
            return 1;
        }
        case WM_GETTEXTLENGTH: {
            std::lock_guard lock(WindowMutex());
            WindowObj* w = Lookup(hwnd);
            return w != nullptr ? static_cast<Lresult>(w->text.size()) : 0;
        }
        case WM_SETFONT: {
            {
                std::lock_guard lock(WindowMutex());
                WindowObj* w = Lookup(hwnd);
                if (w == nullptr) return 0;
                w->font = reinterpret_cast<Hfont>(wParam);
            }
            if (lParam != 0) InvalidateRect(hwnd, nullptr, true);
            return 0;
        }
        case WM_GETFONT: {
            std::lock_guard lock(WindowMutex());
            WindowObj* w = Lookup(hwnd);
            return w != nullptr ? reinterpret_cast<Lresult>(w->font) : 0;
        }
        case WM_MOUSEWHEEL: {
            Hwnd parent;
            {
                std::lock_guard lock(WindowMutex());
                WindowObj* w = Lookup(hwnd);
                parent = w != nullptr ? w->parent : nullptr;
            }
            // An unhandled wheel turn climbs from child to parent until a procedure uses it. A
            // top-level window ends the climb with 0, and its owner isn't asked.
            return parent != nullptr ? SendMessage(parent, msg, wParam, lParam) : 0;
        }
        case WM_ACTIVATE:
            if (LoWord(wParam) != WA_INACTIVE) {
                Hwnd focus = GetFocus();
                if (focus == nullptr || !IsChild(hwnd, focus)) SetFocus(hwnd);
            }
            return 0;
        default:
            return 0;
    }
}

Hwnd FindWindow(const std::string& className, const std::string& title) {
    {
        std::lock_guard lock(WindowMutex());
        std::string wanted = Lower(className);
        for (Hwnd h : detail::ZOrder()) {
            WindowObj* w = Lookup(h);
            if (w != nullptr && !w->destroying && Lower(w->className) == wanted &&
                (title.empty() || w->text == title)) {
                return h;
            }
        }
    }
    // Another program is matched by class alone, without its title. A miss has an effect too:
    // ClassLockedElsewhere may reserve the class for this process. If this process already holds
    // the class under a different title, the answer is nullptr.
    if (detail::ClassLockedElsewhere(className)) return detail::ForeignWindow();
    return nullptr;
}

// Returns whether the window was visible before, not whether the call worked. Facts are gathered
// under the locks, and frame drawing, activation and focus follow from them once the locks are
// free.
bool ShowWindow(Hwnd hwnd, int cmd) {
    bool wasVisible;
    bool activate = false;
    bool frame = false;
    bool hideActive = false;
    {
        std::lock_guard screenLock(detail::ScreenMutex());
        std::lock_guard lock(WindowMutex());
        WindowObj* w = Lookup(hwnd);
        if (w == nullptr) return false;
        wasVisible = w->visible;
        const bool topLevel = w->parent == nullptr;
        // Set before the early return below, so hiding an already hidden window is recorded as
        // well.
        w->hiddenByCall = cmd == SW_HIDE;
        if (cmd == SW_HIDE) {
            if (!wasVisible) return false;
            w->visible = false;
            Rect area = detail::ScreenRectOf(w);
            if (topLevel) {
                detail::InvalidateScreenArea(area, hwnd);
            } else if (WindowObj* p = Lookup(w->parent)) {
                Rect client = detail::ClientScreenRectOf(p);
                // The area is converted from screen to the parent's client coordinates: with
                // area.left at 130 and client.left at 100 it starts at 30.
                detail::InvalidateLocked(p,
                                         Rect{area.left - client.left, area.top - client.top,
                                              area.right - client.left, area.bottom - client.top},
                                         true);
                detail::MarkScreenStale(area);
            }
            hideActive = topLevel && detail::ActiveWindowLocked() == hwnd;
        } else {
            if (!wasVisible) {
                w->visible = true;
                detail::InvalidateLocked(w, detail::ClientRectOf(w), true);
                detail::MarkScreenStale(detail::ScreenRectOf(w));
                frame = HasFrame(w);
            }
            // A child, a disabled window, one with WS_EX_NOACTIVATE and the already active one are
            // shown without being activated, as is any window under SW_SHOWNA.
            activate = topLevel && cmd != SW_SHOWNA && w->enabled &&
                       (w->exStyle & WS_EX_NOACTIVATE) == 0 && detail::ActiveWindowLocked() != hwnd;
        }
        detail::WakeThread(w->thread);
    }
    if (frame) detail::DrawFrame(hwnd);
    if (hideActive) detail::ActivateNext(hwnd);
    if (cmd == SW_HIDE) detail::FocusLeaves(hwnd);
    if (activate) detail::SetActive(hwnd, true);
    return wasVisible;
}

bool SetWindowPos(Hwnd hwnd, Hwnd insertAfter, int x, int y, int cx, int cy, std::uint32_t flags) {
    bool frame = false;
    bool sized = false;
    bool show = false;
    bool hide = false;
    {
        std::lock_guard screenLock(detail::ScreenMutex());
        std::lock_guard lock(WindowMutex());
        WindowObj* w = Lookup(hwnd);
        if (w == nullptr) return false;
        const bool topLevel = w->parent == nullptr;
        Rect oldScreen = detail::ScreenRectOf(w);
        // Moving keeps the size and sizing keeps the corner. A window at 10,10 to 110,60 given
        // 30,20 and size 50 by 40 first becomes 30,20 to 130,70, then 30,20 to 80,60. A negative
        // size counts as 0.
        Rect next = w->rect;
        if ((flags & SWP_NOMOVE) == 0) {
            next = Rect{x, y, x + w->rect.Width(), y + w->rect.Height()};
        }
        if ((flags & SWP_NOSIZE) == 0) {
            next.right = next.left + std::max(0, cx);
            next.bottom = next.top + std::max(0, cy);
        }
        const bool moved = next.left != w->rect.left || next.top != w->rect.top;
        sized = next.Width() != w->rect.Width() || next.Height() != w->rect.Height();
        w->rect = next;
        if (topLevel) detail::SizeSurface(w);
        bool raised = false;
        if ((flags & SWP_NOZORDER) == 0 && topLevel) {
            if (insertAfter == HWND_TOPMOST) {
                w->topmost = true;
            } else if (insertAfter == HWND_NOTOPMOST) {
                w->topmost = false;
            }
            detail::BringToTop(w);
            raised = true;
        }
        // At most one of these can hold, since one needs a hidden window and the other a visible
        // one. They are carried out last, through ShowWindow, when the new rectangle is already in
        // force.
        show = (flags & SWP_SHOWWINDOW) != 0 && !w->visible;
        hide = (flags & SWP_HIDEWINDOW) != 0 && w->visible;
        if (w->visible && (moved || sized)) {
            // What the window left uncovered is painted again by those beneath.
            if (topLevel) {
                detail::InvalidateScreenArea(oldScreen, hwnd);
            } else if (WindowObj* p = Lookup(w->parent)) {
                Rect client = detail::ClientScreenRectOf(p);
                detail::InvalidateLocked(
                    p,
                    Rect{oldScreen.left - client.left, oldScreen.top - client.top,
                         oldScreen.right - client.left, oldScreen.bottom - client.top},
                    true);
                detail::MarkScreenStale(oldScreen);
            }
        }
        // A top-level window that only moved isn't asked to paint again; the screen is just marked
        // stale below. A moved child is repainted.
        if (w->visible && (sized || (moved && !topLevel))) {
            detail::InvalidateLocked(w, detail::ClientRectOf(w), true);
            frame = HasFrame(w);
        }
        if (w->visible && (moved || sized || raised)) {
            detail::MarkScreenStale(detail::ScreenRectOf(w));
        }
        detail::WakeThread(w->thread);
    }
    if (frame) detail::DrawFrame(hwnd);
    if (sized) {
        Rect client;
        GetClientRect(hwnd, &client);
        // Sent after the locks are free, because a handler may well place child windows through
        // this same function. It carries the client size, without the frame.
        SendMessage(hwnd, WM_SIZE, 0, MakeLparam(client.Width(), client.Height()));
    }
    if (show) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) != 0 ? SW_SHOWNA : SW_SHOW);
    if (hide) ShowWindow(hwnd, SW_HIDE);
    return true;
}

bool IsWindowVisible(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    return w != nullptr && detail::ReallyVisible(w);
}

bool GetWindowRect(Hwnd hwnd, Rect* rect) {
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    if (w == nullptr || rect == nullptr) return false;
    *rect = detail::ScreenRectOf(w);
    return true;
}

bool GetClientRect(Hwnd hwnd, Rect* rect) {
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    if (w == nullptr || rect == nullptr) return false;
    *rect = detail::ClientRectOf(w);
    return true;
}

// Grows a client rectangle to the window rectangle around it. With insets of 4 at the left and
// right, 0 to 200 becomes -4 to 204. The unnamed bool has no effect.
bool AdjustWindowRectEx(Rect* rect, std::uint32_t style, bool, std::uint32_t exStyle) {
    if (rect == nullptr) return false;
    Rect in = detail::FrameInsets(style, exStyle, (style & WS_CHILD) != 0);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return true;
}

std::uint32_t GetWindowStyle(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    if (w == nullptr) return 0;
    return w->style | (w->visible ? WS_VISIBLE : 0) | (w->enabled ? 0 : WS_DISABLED);
}

void SetWindowStyle(Hwnd hwnd, std::uint32_t style) {
    std::lock_guard lock(WindowMutex());
    if (WindowObj* w = Lookup(hwnd)) {
        // Whether a window is a child was settled at creation together with its parent or owner,
        // so those bits keep their old value. The visible and disabled bits are dropped, since
        // ShowWindow and EnableWindow govern those states.
        w->style = (w->style & (WS_CHILD | WS_POPUP)) |
                   (style & ~(WS_CHILD | WS_POPUP | WS_VISIBLE | WS_DISABLED));
    }
}

std::uint32_t GetWindowExStyle(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    return w != nullptr ? w->exStyle : 0;
}

std::string GetClassName(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    return w != nullptr ? w->className : std::string();
}

bool SetWindowText(Hwnd hwnd, const std::string& text) {
    if (!IsWindow(hwnd)) return false;
    // Goes through the window procedure so that a control can react to its new text; GetWindowText
    // reads the record directly and sends nothing.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<Lparam>(text.c_str())) != 0;
}

std::string GetWindowText(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    return w != nullptr ? w->text : std::string();
}

Hwnd GetParent(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    if (w == nullptr) return nullptr;
    return w->parent != nullptr ? w->parent : w->owner;
}

bool IsChild(Hwnd parent, Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    if (w == nullptr || hwnd == parent) return false;
    return detail::IsDescendant(w, parent);
}

Hwnd GetDlgItem(Hwnd dialog, int id) {
    std::lock_guard lock(WindowMutex());
    WindowObj* d = Lookup(dialog);
    if (d == nullptr) return nullptr;
    // Searches direct children alone, in the order they were made. With a repeated id, such as -1
    // on several labels, the first one made is found.
    for (Hwnd h : d->children) {
        WindowObj* c = Lookup(h);
        if (c != nullptr && c->id == id) return h;
    }
    return nullptr;
}

int GetDlgCtrlID(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    return w != nullptr ? static_cast<int>(w->id) : 0;
}

bool EnableWindow(Hwnd hwnd, bool enable) {
    bool wasDisabled;
    bool changed;
    {
        std::lock_guard lock(WindowMutex());
        WindowObj* w = Lookup(hwnd);
        if (w == nullptr) return false;
        wasDisabled = !w->enabled;
        changed = w->enabled != enable;
        w->enabled = enable;
    }
    // A call that changes nothing sends nothing. On disabling, focus is dealt with before the
    // window hears of the change through WM_ENABLE.
    if (changed) {
        if (!enable) detail::FocusLeaves(hwnd);
        SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    }
    return wasDisabled;
}

bool IsWindowEnabled(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    return w != nullptr && w->enabled;
}

void SetWindowUserData(Hwnd hwnd, void* data) {
    std::lock_guard lock(WindowMutex());
    if (WindowObj* w = Lookup(hwnd)) w->userData = data;
}

void* GetWindowUserData(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    return w != nullptr ? w->userData : nullptr;
}

int GetSystemMetrics(int index) {
    detail::Screen& screen = detail::TheScreen();
    switch (index) {
        case SM_CXSCREEN:
            return screen.width;
        case SM_CYSCREEN:
            return screen.height;
        default:
            return 0;
    }
}

namespace detail {

void* ControlData(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    return w != nullptr ? w->control : nullptr;
}

void SetControlData(Hwnd hwnd, void* data) {
    std::lock_guard lock(WindowMutex());
    if (WindowObj* w = Lookup(hwnd)) w->control = data;
}

bool HiddenByCall(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    return w != nullptr && w->hiddenByCall;
}

// A snapshot: the caller may create or destroy children while walking it, and has to expect
// handles that no longer resolve.
std::vector<Hwnd> ChildrenOf(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    return w != nullptr ? w->children : std::vector<Hwnd>{};
}

// A non-null value is what marks a window as a dialog for the script commands.
void* DialogData(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    return w != nullptr ? w->dialog : nullptr;
}

void SetDialogData(Hwnd hwnd, void* data) {
    std::lock_guard lock(WindowMutex());
    if (WindowObj* w = Lookup(hwnd)) w->dialog = data;
}

// A fixed marker with no WindowObj behind it. It says that another program has a window of the
// class, and can't be used to reach that window.
Hwnd ForeignWindow() {
    return reinterpret_cast<Hwnd>(static_cast<std::uintptr_t>(0x10));
}

std::thread::id OwnerOf(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    // A default id belongs to no running thread, so an unknown window never compares equal to the
    // caller's.
    return w != nullptr ? w->thread : std::thread::id();
}

bool WindowRectOf(Hwnd hwnd, Rect* rect) {
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    if (w == nullptr) return false;
    *rect = ScreenRectOf(w);
    return true;
}

// Just the windows of the calling thread, front to back, without those being destroyed. A thread
// that made none gets an empty list.
std::vector<Hwnd> TopLevelWindows() {
    std::lock_guard lock(WindowMutex());
    std::vector<Hwnd> out;
    for (Hwnd h : ZOrder()) {
        WindowObj* w = Lookup(h);
        if (w != nullptr && !w->destroying && w->thread == std::this_thread::get_id()) {
            out.push_back(h);
        }
    }
    return out;
}

Hicon WindowIcon(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    if (w == nullptr) return nullptr;
    return w->smallIcon != nullptr ? w->smallIcon : w->bigIcon;
}

bool IsShellWindow(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    return w != nullptr && w->shellClass;
}

// Starts with the frontmost visible window whose rectangle holds the point and descends from
// there. Left and top edges count as inside, right and bottom don't: from 10 to 20, x = 10 hits
// and x = 20 misses. Disabled windows are found too.
Hwnd WindowAt(int x, int y) {
    std::lock_guard lock(WindowMutex());
    for (Hwnd h : ZOrder()) {
        WindowObj* top = Lookup(h);
        if (top == nullptr || !top->visible) continue;
        Rect r = ScreenRectOf(top);
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
        // The deepest visible child under the point, the last made on top.
        WindowObj* hit = top;
        for (bool descended = true; descended;) {
            descended = false;
            for (auto it = hit->children.rbegin(); it != hit->children.rend(); ++it) {
                WindowObj* c = Lookup(*it);
                if (c == nullptr || !c->visible || TransparentToMouse(c)) continue;
                Rect cr = ScreenRectOf(c);
                // A child counts only where its parent's client area shows it: if it spans 80 to
                // 140 and the client area ends at 120, x = 130 stays with the parent.
                Rect visible = Intersect(cr, ClientScreenRectOf(hit));
                if (x >= visible.left && x < visible.right && y >= visible.top &&
                    y < visible.bottom) {
                    hit = c;
                    descended = true;
                    // Has to leave the inner loop at once, as hit has changed and the iterator
                    // belongs to the list of the previous window.
                    break;
                }
            }
        }
        return hit->handle;
    }
    return nullptr;
}

}  // namespace detail
}  // namespace plat
