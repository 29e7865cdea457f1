// The mouse: which window a press, a release, a move or the wheel goes to.
#include "platform/windows/detail.h"
#include "platform/windows/window_objects.h"

namespace plat::detail {

namespace {

// A caption button held down, or a window dragged by its caption.
struct CaptionPress {
    Hwnd window = nullptr;
    int part = 0;
    int grabX = 0;  // where on the window the caption was grabbed
    int grabY = 0;
};
CaptionPress press;

struct Hit {
    Hwnd target = nullptr;  // deepest window under the point
    Hwnd top = nullptr;     // its top-level window
    bool inClient = false;  // the point lies in the target's client area
    int clientX = 0;
    int clientY = 0;
    int windowX = 0;  // relative to the top-level window's rectangle
    int windowY = 0;
    bool enabled = true;      // the target and its ancestors are enabled
    bool activatable = true;  // the top-level window takes activation
    bool doubleClicks = false;
};

Hit HitAt(Hwnd hwnd, int x, int y) {
    Hit hit;
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    if (w == nullptr) return hit;
    WindowObj* top = TopLevelOf(w);
    hit.target = hwnd;
    hit.top = top->handle;
    Rect client = ClientScreenRectOf(w);
    hit.inClient = x >= client.left && x < client.right && y >= client.top && y < client.bottom;
    hit.clientX = x - client.left;
    hit.clientY = y - client.top;
    Rect topRect = ScreenRectOf(top);
    hit.windowX = x - topRect.left;
    hit.windowY = y - topRect.top;
    for (WindowObj* a = w; a != nullptr; a = Lookup(a->parent)) {
        if (!a->enabled) hit.enabled = false;
    }
    // The shell's windows never take activation from the program.
    hit.activatable =
        (top->exStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)) == 0 && !top->shellClass;
    hit.doubleClicks = (w->classStyle & CS_DBLCLKS) != 0;
    return hit;
}

void CaptionAction(Hwnd window, int part) {
    switch (part) {
        case HT_CLOSE:
            PostMessage(window, WM_CLOSE, 0, 0);
            break;
        case HT_HELP:
            PostMessage(window, WM_HELP, 0, 0);
            break;
        case HT_OKBUTTON:
            PostMessage(window, WM_COMMAND, 1, 0);
            break;
        default:
            break;
    }
}

void SetPressed(Hwnd window, int part) {
    {
        std::lock_guard lock(WindowMutex());
        WindowObj* w = Lookup(window);
        if (w == nullptr) return;
        w->pressedCaptionButton = part;
    }
    DrawFrame(window);
}

// A press on a window's frame: a caption button goes down, or the caption is grabbed.
void PressFrame(const Hit& hit) {
    int part = HitCaption(hit.top, hit.windowX, hit.windowY);
    if (part == 0) return;
    press = CaptionPress{hit.top, part, hit.windowX, hit.windowY};
    if (part != HT_CAPTION) SetPressed(hit.top, part);
    SetCapture(hit.top);
}

bool CaptionPressEvent(MouseKind kind, int x, int y) {
    if (press.window == nullptr) return false;
    if (!IsWindow(press.window)) {
        press = CaptionPress{};
        return false;
    }
    Rect r;
    WindowRectOf(press.window, &r);
    if (kind == MouseKind::Move) {
        if (press.part == HT_CAPTION) {
            SetWindowPos(press.window, nullptr, x - press.grabX, y - press.grabY, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            bool over = HitCaption(press.window, x - r.left, y - r.top) == press.part;
            int shown = over ? press.part : 0;
            std::lock_guard lock(WindowMutex());
            WindowObj* w = Lookup(press.window);
            if (w != nullptr && w->pressedCaptionButton != shown) {
                w->pressedCaptionButton = shown;
                // Drawn after the lock is gone.
            }
        }
        if (press.part != HT_CAPTION) DrawFrame(press.window);
        return true;
    }
    if (kind == MouseKind::LeftUp) {
        CaptionPress done = press;
        press = CaptionPress{};
        ReleaseCapture();
        if (done.part != HT_CAPTION) {
            SetPressed(done.window, 0);
            if (HitCaption(done.window, x - r.left, y - r.top) == done.part) {
                CaptionAction(done.window, done.part);
            }
        }
        return true;
    }
    return true;
}

}  // namespace

void MouseEvent(MouseKind kind, int x, int y, int wheelDelta) {
    if (CaptionPressEvent(kind, x, y)) return;
    Hwnd capture = GetCapture();
    Hwnd under = capture != nullptr ? capture : WindowAt(x, y);
    if (under == nullptr) return;
    Hit hit = HitAt(under, x, y);
    if (hit.target == nullptr) return;
    if (kind == MouseKind::Wheel) {
        PostMessage(hit.target, WM_MOUSEWHEEL, static_cast<Wparam>((wheelDelta & 0xFFFF) << 16),
                    MakeLparam(x, y));
        return;
    }
    const bool press = kind == MouseKind::LeftDown || kind == MouseKind::LeftDouble;
    if (capture == nullptr && press) {
        // A window behind a modal dialog, or a disabled control, takes no clicks.
        bool topEnabled = IsWindowEnabled(hit.top);
        if (!topEnabled) return;
        if (hit.activatable && ActiveWindow() != hit.top) SetActive(hit.top, true);
        if (!hit.enabled) return;
        if (hit.target == hit.top && !hit.inClient) {
            PressFrame(hit);
            return;
        }
    }
    if (capture == nullptr && !hit.enabled) return;
    if (capture == nullptr && !hit.inClient) return;
    std::uint32_t message = WM_MOUSEMOVE;
    if (kind == MouseKind::LeftDown) message = WM_LBUTTONDOWN;
    if (kind == MouseKind::LeftUp) message = WM_LBUTTONUP;
    if (kind == MouseKind::LeftDouble)
        message = hit.doubleClicks ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    PostMessage(hit.target, message, 0, MakeLparam(hit.clientX, hit.clientY));
}

}  // namespace plat::detail
