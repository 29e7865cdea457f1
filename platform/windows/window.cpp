#include "platform/windows/window.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/drawing/gdi.h"
#include "platform/windows/detail.h"
#include "platform/windows/window_objects.h"

namespace plat {

namespace detail {

std::mutex& WindowMutex() {
    static auto& mutex = *new std::mutex;  // outlives every thread
    return mutex;
}

std::vector<WindowObj*>& AllWindows() {
    static auto& windows = *new std::vector<WindowObj*>;  // outlives every thread
    return windows;
}

std::vector<Hwnd>& ZOrder() {
    static auto& order = *new std::vector<Hwnd>;  // outlives every thread
    return order;
}

bool Alive(Hwnd hwnd) {
    if (hwnd == nullptr) return false;
    if (hwnd == ForeignWindow()) return true;
    auto& all = AllWindows();
    return std::find(all.begin(), all.end(), hwnd) != all.end() && hwnd->alive;
}

Hwnd ForeignWindow() {
    static WindowObj foreign = [] {
        WindowObj w;
        w.foreign = true;
        return w;
    }();
    return &foreign;
}

}  // namespace detail

namespace {

using detail::Alive;
using detail::WindowMutex;

struct ClassInfo {
    WndClass wc;
};

std::string Lower(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::map<std::string, ClassInfo>& Classes() {
    static auto& classes = *new std::map<std::string, ClassInfo>;  // outlives every thread
    return classes;
}

Hwnd activeWindow = nullptr;
Hwnd focusWindow = nullptr;

bool Usable(Hwnd hwnd) {
    return hwnd != nullptr && !hwnd->foreign && Alive(hwnd);
}

Rect ClientRectOf(const WindowObj* w) {
    return Rect{0, 0, w->rect.Width(), w->rect.Height()};
}

Rect Union(const Rect& a, const Rect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Marks the window's whole client area for painting; caller holds WindowMutex.
void InvalidateLocked(WindowObj* w, bool erase) {
    w->update = ClientRectOf(w);
    w->hasUpdate = true;
    w->erase = w->erase || erase;
}

void MoveToTop(Hwnd hwnd) {
    auto& order = detail::ZOrder();
    order.erase(std::remove(order.begin(), order.end(), hwnd), order.end());
    // Topmost windows stay above the others.
    auto pos = order.begin();
    if (!hwnd->topmost) {
        while (pos != order.end() && (*pos)->topmost)
            ++pos;
    }
    order.insert(pos, hwnd);
}

}  // namespace

bool RegisterClass(const WndClass& wc) {
    detail::SetWindowRectHook(detail::WindowRectOf);
    if (wc.className.empty() || wc.wndProc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::lock_guard lock(WindowMutex());
    auto [it, inserted] = Classes().emplace(Lower(wc.className), ClassInfo{wc});
    if (!inserted) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return false;
    }
    return true;
}

Hwnd CreateWindowEx(std::uint32_t exStyle, const std::string& className, const std::string& title,
                    std::uint32_t style, int x, int y, int width, int height, Hwnd parent,
                    std::intptr_t menuOrId, Hinstance instance, void* param) {
    auto* w = new WindowObj;
    {
        std::lock_guard lock(WindowMutex());
        auto it = Classes().find(Lower(className));
        if (it == Classes().end()) {
            delete w;
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        if (parent != nullptr && !Alive(parent)) {
            delete w;
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        const WndClass& wc = it->second.wc;
        w->className = wc.className;
        w->proc = wc.wndProc;
        w->classStyle = wc.style;
        w->background = wc.background;
        w->text = title;
        w->style = style;
        w->exStyle = exStyle;
        w->parent = (style & WS_CHILD) != 0 ? parent : nullptr;
        w->id = menuOrId;
        w->owner = std::this_thread::get_id();
        detail::Screen& screen = detail::TheScreen();
        int originX = 0;
        int originY = 0;
        if (w->parent != nullptr) {
            originX = w->parent->rect.left;
            originY = w->parent->rect.top;
        }
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) {
            width = w->parent != nullptr ? 0 : screen.width;
            height = w->parent != nullptr ? 0 : screen.height;
        }
        w->rect = Rect{originX + x, originY + y, originX + x + width, originY + y + height};
        w->visible = (style & WS_VISIBLE) != 0;
        if (w->visible) InvalidateLocked(w, true);
        detail::AllWindows().push_back(w);
        if (w->parent == nullptr) MoveToTop(w);
    }
    if (w->parent == nullptr) detail::LockWindowClass(w, className);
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
    if (w->proc(w, WM_CREATE, 0, reinterpret_cast<Lparam>(&cs)) == -1) {
        DestroyWindow(w);
        return nullptr;
    }
    return w;
}

bool DestroyWindow(Hwnd hwnd) {
    std::vector<Hwnd> children;
    {
        std::lock_guard lock(WindowMutex());
        if (!Usable(hwnd)) return false;
        for (WindowObj* w : detail::AllWindows()) {
            if (w->alive && w->parent == hwnd) children.push_back(w);
        }
    }
    for (Hwnd child : children)
        DestroyWindow(child);
    hwnd->proc(hwnd, WM_DESTROY, 0, 0);
    {
        std::lock_guard lock(WindowMutex());
        hwnd->alive = false;
        hwnd->visible = false;
        hwnd->hasUpdate = false;
        auto& order = detail::ZOrder();
        order.erase(std::remove(order.begin(), order.end(), hwnd), order.end());
        if (focusWindow == hwnd) focusWindow = nullptr;
        if (activeWindow == hwnd) activeWindow = nullptr;
    }
    detail::UnlockWindowClass(hwnd);
    return true;
}

bool IsWindow(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    return Alive(hwnd);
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
                if (!Usable(hwnd)) return 0;
                brush = hwnd->background;
                client = ClientRectOf(hwnd);
            }
            if (brush == nullptr) return 0;
            FillRect(reinterpret_cast<Hdc>(wParam), &client, brush);
            return 1;
        }
        case WM_SETICON: {
            std::lock_guard lock(WindowMutex());
            if (!Usable(hwnd)) return 0;
            Hicon& slot = wParam == ICON_SMALL ? hwnd->smallIcon : hwnd->bigIcon;
            Hicon previous = slot;
            slot = reinterpret_cast<Hicon>(lParam);
            return reinterpret_cast<Lresult>(previous);
        }
        case WM_SETTEXT: {
            std::lock_guard lock(WindowMutex());
            if (!Usable(hwnd) || lParam == 0) return 0;
            hwnd->text = reinterpret_cast<const char*>(lParam);
            return 1;
        }
        default:
            return 0;
    }
}

Hwnd FindWindow(const std::string& className, const std::string& title) {
    {
        std::lock_guard lock(WindowMutex());
        std::string wanted = Lower(className);
        for (Hwnd w : detail::ZOrder()) {
            if (w->alive && Lower(w->className) == wanted && (title.empty() || w->text == title)) {
                return w;
            }
        }
    }
    if (detail::ClassLockedElsewhere(className)) return detail::ForeignWindow();
    return nullptr;
}

bool ShowWindow(Hwnd hwnd, int cmd) {
    bool activate = false;
    bool wasVisible;
    {
        std::lock_guard lock(WindowMutex());
        if (!Usable(hwnd)) return false;
        wasVisible = hwnd->visible;
        if (cmd == SW_HIDE) {
            hwnd->visible = false;
        } else {
            hwnd->visible = true;
            if (!wasVisible) InvalidateLocked(hwnd, true);
            activate = hwnd->parent == nullptr && activeWindow != hwnd;
        }
    }
    if (cmd != SW_HIDE) detail::MarkScreenDirty();
    if (activate) detail::SetActive(hwnd, true);
    return wasVisible;
}

bool SetWindowPos(Hwnd hwnd, Hwnd insertAfter, int x, int y, int cx, int cy, std::uint32_t flags) {
    std::lock_guard lock(WindowMutex());
    if (!Usable(hwnd)) return false;
    Rect old = hwnd->rect;
    Rect next = old;
    if ((flags & SWP_NOMOVE) == 0) {
        int originX = hwnd->parent != nullptr ? hwnd->parent->rect.left : 0;
        int originY = hwnd->parent != nullptr ? hwnd->parent->rect.top : 0;
        next.left = originX + x;
        next.top = originY + y;
        next.right = next.left + old.Width();
        next.bottom = next.top + old.Height();
    }
    if ((flags & SWP_NOSIZE) == 0) {
        next.right = next.left + cx;
        next.bottom = next.top + cy;
    }
    bool moved = next.left != old.left || next.top != old.top || next.right != old.right ||
                 next.bottom != old.bottom;
    hwnd->rect = next;
    if ((flags & SWP_NOZORDER) == 0 && hwnd->parent == nullptr) {
        if (insertAfter == HWND_TOPMOST) {
            hwnd->topmost = true;
        } else if (insertAfter == HWND_NOTOPMOST) {
            hwnd->topmost = false;
        }
        MoveToTop(hwnd);
    }
    if ((flags & SWP_SHOWWINDOW) != 0 && !hwnd->visible) {
        hwnd->visible = true;
        moved = true;
    }
    if ((flags & SWP_HIDEWINDOW) != 0) hwnd->visible = false;
    if (moved && hwnd->visible) {
        InvalidateLocked(hwnd, true);
        detail::WakeThread(hwnd->owner);
    }
    return true;
}

bool IsWindowVisible(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    return Usable(hwnd) && hwnd->visible;
}

bool GetWindowRect(Hwnd hwnd, Rect* rect) {
    std::lock_guard lock(WindowMutex());
    if (!Usable(hwnd) || rect == nullptr) return false;
    *rect = hwnd->rect;
    return true;
}

bool GetClientRect(Hwnd hwnd, Rect* rect) {
    std::lock_guard lock(WindowMutex());
    if (!Usable(hwnd) || rect == nullptr) return false;
    *rect = ClientRectOf(hwnd);
    return true;
}

bool SetWindowText(Hwnd hwnd, const std::string& text) {
    if (!IsWindow(hwnd)) return false;
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<Lparam>(text.c_str())) != 0;
}

std::string GetWindowText(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    if (!Usable(hwnd)) return {};
    return hwnd->text;
}

Hwnd GetParent(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    return Usable(hwnd) ? hwnd->parent : nullptr;
}

Hwnd GetDlgItem(Hwnd dialog, int id) {
    std::lock_guard lock(WindowMutex());
    if (!Usable(dialog)) return nullptr;
    for (WindowObj* w : detail::AllWindows()) {
        if (w->alive && w->parent == dialog && w->id == id) return w;
    }
    return nullptr;
}

int GetDlgCtrlID(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    return Usable(hwnd) ? static_cast<int>(hwnd->id) : 0;
}

bool EnableWindow(Hwnd hwnd, bool enable) {
    std::lock_guard lock(WindowMutex());
    if (!Usable(hwnd)) return false;
    bool wasDisabled = !hwnd->enabled;
    hwnd->enabled = enable;
    return wasDisabled;
}

bool IsWindowEnabled(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    return Usable(hwnd) && hwnd->enabled;
}

void SetWindowUserData(Hwnd hwnd, void* data) {
    std::lock_guard lock(WindowMutex());
    if (Usable(hwnd)) hwnd->userData = data;
}

void* GetWindowUserData(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    return Usable(hwnd) ? hwnd->userData : nullptr;
}

Hwnd GetForegroundWindow() {
    std::lock_guard lock(WindowMutex());
    return activeWindow;
}

bool SetForegroundWindow(Hwnd hwnd) {
    if (!IsWindow(hwnd) || hwnd->foreign) return false;
    detail::SetActive(hwnd, true);
    return true;
}

Hwnd GetActiveWindow() {
    return GetForegroundWindow();
}

Hwnd GetFocus() {
    std::lock_guard lock(WindowMutex());
    return focusWindow;
}

Hwnd SetFocus(Hwnd hwnd) {
    Hwnd previous;
    {
        std::lock_guard lock(WindowMutex());
        if (hwnd != nullptr && !Usable(hwnd)) return nullptr;
        previous = focusWindow;
        focusWindow = hwnd;
    }
    if (previous != nullptr && previous != hwnd && IsWindow(previous)) {
        SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<Wparam>(hwnd), 0);
    }
    if (hwnd != nullptr && previous != hwnd) {
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<Wparam>(previous), 0);
    }
    return previous;
}

bool InvalidateRect(Hwnd hwnd, const Rect* rect, bool erase) {
    std::thread::id owner;
    {
        std::lock_guard lock(WindowMutex());
        if (!Usable(hwnd)) return false;
        Rect area = rect != nullptr ? *rect : ClientRectOf(hwnd);
        hwnd->update = hwnd->hasUpdate ? Union(hwnd->update, area) : area;
        hwnd->hasUpdate = true;
        hwnd->erase = hwnd->erase || erase;
        owner = hwnd->owner;
    }
    detail::WakeThread(owner);
    return true;
}

bool ValidateRect(Hwnd hwnd, const Rect*) {
    std::lock_guard lock(WindowMutex());
    if (!Usable(hwnd)) return false;
    hwnd->hasUpdate = false;
    hwnd->erase = false;
    return true;
}

bool UpdateWindow(Hwnd hwnd) {
    bool paint;
    {
        std::lock_guard lock(WindowMutex());
        if (!Usable(hwnd)) return false;
        paint = hwnd->hasUpdate && hwnd->visible;
    }
    if (paint) SendMessage(hwnd, WM_PAINT, 0, 0);
    return true;
}

Hdc BeginPaint(Hwnd hwnd, PaintStruct* ps) {
    bool erase;
    {
        std::lock_guard lock(WindowMutex());
        if (!Usable(hwnd) || ps == nullptr) return nullptr;
        ps->paint = hwnd->hasUpdate ? hwnd->update : Rect{};
        erase = hwnd->erase;
        hwnd->hasUpdate = false;
        hwnd->erase = false;
    }
    ps->hdc = GetDC(hwnd);
    ps->erase =
        erase && SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<Wparam>(ps->hdc), 0) == 0;
    return ps->hdc;
}

bool EndPaint(Hwnd hwnd, const PaintStruct* ps) {
    if (ps == nullptr) return false;
    ReleaseDC(hwnd, ps->hdc);
    return true;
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

// ---- Mouse capture (added for popup menus; to be folded into the window core).
namespace {
Hwnd captureWindow = nullptr;
}  // namespace

Hwnd SetCapture(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    Hwnd previous = Usable(captureWindow) ? captureWindow : nullptr;
    captureWindow = Usable(hwnd) ? hwnd : nullptr;
    return previous;
}

bool ReleaseCapture() {
    std::lock_guard lock(WindowMutex());
    captureWindow = nullptr;
    return true;
}

Hwnd GetCapture() {
    std::lock_guard lock(WindowMutex());
    return Usable(captureWindow) ? captureWindow : nullptr;
}
// ---- end of mouse capture

namespace detail {

std::thread::id OwnerOf(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    return Usable(hwnd) ? hwnd->owner : std::thread::id();
}

bool WindowRectOf(Hwnd hwnd, Rect* rect) {
    std::lock_guard lock(WindowMutex());
    if (!Usable(hwnd)) return false;
    *rect = hwnd->rect;
    return true;
}

std::vector<Hwnd> TopLevelWindows() {
    std::lock_guard lock(WindowMutex());
    std::vector<Hwnd> out;
    for (Hwnd w : ZOrder()) {
        if (w->alive && w->owner == std::this_thread::get_id()) out.push_back(w);
    }
    return out;
}

Hwnd ActiveWindow() {
    std::lock_guard lock(WindowMutex());
    return activeWindow;
}

void SetActive(Hwnd hwnd, bool active) {
    Hwnd previous = nullptr;
    {
        std::lock_guard lock(WindowMutex());
        if (!Usable(hwnd)) return;
        if (active) {
            if (activeWindow == hwnd) return;
            previous = activeWindow;
            activeWindow = hwnd;
            focusWindow = hwnd;
        } else if (activeWindow == hwnd) {
            activeWindow = nullptr;
        } else {
            return;
        }
    }
    if (previous != nullptr && IsWindow(previous)) {
        SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<Lparam>(hwnd));
    }
    SendMessage(hwnd, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

Hwnd FocusWindow() {
    std::lock_guard lock(WindowMutex());
    return focusWindow != nullptr ? focusWindow : activeWindow;
}

Hicon WindowIcon(Hwnd hwnd) {
    std::lock_guard lock(WindowMutex());
    if (!Usable(hwnd)) return nullptr;
    return hwnd->smallIcon != nullptr ? hwnd->smallIcon : hwnd->bigIcon;
}

Hwnd WindowToPaint() {
    std::lock_guard lock(WindowMutex());
    auto self = std::this_thread::get_id();
    for (WindowObj* w : AllWindows()) {
        if (w->alive && w->visible && w->hasUpdate && w->owner == self) return w;
    }
    return nullptr;
}

Hwnd WindowAt(int x, int y) {
    std::lock_guard lock(WindowMutex());
    for (Hwnd top : ZOrder()) {
        if (!top->alive || !top->visible) continue;
        const Rect& r = top->rect;
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
        // The deepest visible child under the point.
        Hwnd hit = top;
        bool descended = true;
        while (descended) {
            descended = false;
            for (WindowObj* w : AllWindows()) {
                if (w->alive && w->visible && w->parent == hit && x >= w->rect.left &&
                    x < w->rect.right && y >= w->rect.top && y < w->rect.bottom) {
                    hit = w;
                    descended = true;
                    break;
                }
            }
        }
        return hit;
    }
    return nullptr;
}

}  // namespace detail
}  // namespace plat
