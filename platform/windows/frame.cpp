// The frame and caption of top-level windows: drawn by the window system on the window's own
// surface, with the caption's close, help and OK buttons.
#include <algorithm>

#include "platform/drawing/gdi.h"
#include "platform/windows/detail.h"
#include "platform/windows/look.h"
#include "platform/windows/window_objects.h"

namespace plat::detail {

namespace {

constexpr int ButtonWidth = 16;
constexpr int ButtonHeight = 14;
constexpr int OkButtonWidth = 24;
constexpr std::uint32_t ModalFrame = 0x0080;  // DS_MODALFRAME
constexpr std::uint32_t ContextHelp = 0x00000400;
constexpr std::uint32_t CaptionOk = 0x80000000;

// A button the window lacks keeps an empty rectangle. Drawing skips it and no point can hit it, so
// neither needs to look at the styles again.
struct CaptionLayout {
    Rect caption;  // window coordinates
    Rect close;
    Rect help;
    Rect ok;
};

// Where the caption and its buttons lie; caption empty when the window has none.
CaptionLayout LayoutOf(std::uint32_t style, std::uint32_t exStyle, int width) {
    CaptionLayout l;
    Rect in = FrameInsets(style, exStyle, false);
    if ((style & WS_CAPTION) != WS_CAPTION) return l;
    int frame = in.left;
    // Buttons are placed from the right, each 2 pixels from the last. With insets of 3 left and 21
    // top and a width of 200, the caption is 3,3 to 197,21, close 179,5 to 195,19, help 161 to 177
    // and OK 135 to 159. If one is absent, those after it move right.
    l.caption = Rect{frame, frame, width - frame, in.top};
    int right = l.caption.right - 2;
    int top = l.caption.top + (l.caption.Height() - ButtonHeight) / 2;
    if ((style & WS_SYSMENU) != 0) {
        l.close = Rect{right - ButtonWidth, top, right, top + ButtonHeight};
        right = l.close.left - 2;
    }
    if ((exStyle & ContextHelp) != 0) {
        l.help = Rect{right - ButtonWidth, top, right, top + ButtonHeight};
        right = l.help.left - 2;
    }
    if ((exStyle & CaptionOk) != 0) {
        l.ok = Rect{right - OkButtonWidth, top, right, top + ButtonHeight};
    }
    return l;
}

Hfont CaptionFont() {
    // Created at the first call and then shared by all captions and buttons, so callers must not
    // delete it.
    static Hfont font = [] {
        LogFont lf;
        // A negative height asks for the height of the characters rather than of the whole line
        // cell.
        lf.height = -10;
        lf.weight = FW_BOLD;
        return CreateFontIndirect(&lf);
    }();
    return font;
}

void DrawCaptionButton(Hdc dc, const Rect& box, int kind, bool pressed) {
    if (box.Empty()) return;
    Rect inner = pressed ? look::Pressed(dc, box) : look::Raised(dc, box);
    look::Fill(dc, inner, look::Face);
    // A pressed button's sign moves one pixel right and down along with the sunken edge.
    int shift = pressed ? 1 : 0;
    if (kind == HT_CLOSE) {
        // A cross of two-pixel strokes.
        int cx = box.left + 4 + shift;
        int cy = box.top + 3 + shift;
        // Each row draws one piece of both strokes. Row 0 has them at cx and cx + 6, row 3 has
        // both at cx + 3 where they cross, and row 6 has them swapped. The cross is 8 by 7 pixels,
        // which the offsets 4 and 3 centre in the 16 by 14 box.
        for (int i = 0; i < 7; ++i) {
            look::Fill(dc, Rect{cx + i, cy + i, cx + i + 2, cy + i + 1}, look::Text);
            look::Fill(dc, Rect{cx + 6 - i, cy + i, cx + 8 - i, cy + i + 1}, look::Text);
        }
        return;
    }
    SelectObject(dc, CaptionFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, look::Text);
    Rect text{box.left + shift, box.top + shift, box.right + shift, box.bottom + shift};
    DrawText(dc, kind == HT_HELP ? "?" : "OK", &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

// Copies what it needs under the lock and draws after releasing it. Child windows and unknown
// handles are ignored, so callers need not check first.
void DrawFrame(Hwnd hwnd) {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    Rect window;
    std::string text;
    bool active = false;
    int pressed = 0;
    {
        std::lock_guard lock(WindowMutex());
        WindowObj* w = Lookup(hwnd);
        if (w == nullptr || w->parent != nullptr) return;
        style = w->style;
        exStyle = w->exStyle;
        window = ScreenRectOf(w);
        text = w->text;
        active = ActiveWindowLocked() == hwnd;
        pressed = w->pressedCaptionButton;
    }
    Rect in = FrameInsets(style, exStyle, false);
    if (in.left == 0 && in.top == 0) return;
    // The frame lies outside the client area, so this takes the DC of the whole window, with 0,0
    // at its top left corner. It must be released at the end.
    Hdc dc = GetWindowDC(hwnd);
    if (dc == nullptr) return;
    Rect all{0, 0, window.Width(), window.Height()};
    if ((style & WS_DLGFRAME) != 0 || (style & ModalFrame) != 0) {
        Rect inner = look::Raised(dc, all);
        look::Frame(dc, inner, look::Face, look::Face);
    } else {
        look::Frame(dc, all, look::DarkShadow, look::DarkShadow);
    }
    CaptionLayout l = LayoutOf(style, exStyle, window.Width());
    if (!l.caption.Empty()) {
        look::Fill(dc, l.caption, active ? look::ActiveCaption : look::InactiveCaption);
        SelectObject(dc, CaptionFont());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, active ? look::CaptionText : look::InactiveCaptionText);
        int buttonsLeft = l.caption.right;
        // The title stops 2 pixels before the leftmost button that exists, or before the caption's
        // right end if there is none. With OK starting at 135 it ends at 133, so long text cannot
        // run under the buttons.
        for (const Rect& b : {l.close, l.help, l.ok}) {
            if (!b.Empty()) buttonsLeft = std::min(buttonsLeft, b.left);
        }
        Rect title{l.caption.left + 3, l.caption.top, buttonsLeft - 2, l.caption.bottom};
        // DT_NOPREFIX shows an "&" in the title as it is instead of underlining the next letter.
        DrawText(dc, text, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        DrawCaptionButton(dc, l.close, HT_CLOSE, pressed == HT_CLOSE);
        DrawCaptionButton(dc, l.help, HT_HELP, pressed == HT_HELP);
        DrawCaptionButton(dc, l.ok, HT_OKBUTTON, pressed == HT_OKBUTTON);
    }
    ReleaseDC(hwnd, dc);
}

// x and y are in window coordinates, as LayoutOf() gives them, not client or screen coordinates. 0
// means that the point is on neither the caption nor a button.
int HitCaption(Hwnd hwnd, int x, int y) {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    int width = 0;
    {
        std::lock_guard lock(WindowMutex());
        WindowObj* w = Lookup(hwnd);
        if (w == nullptr || w->parent != nullptr) return 0;
        style = w->style;
        exStyle = w->exStyle;
        width = w->rect.Width();
    }
    CaptionLayout l = LayoutOf(style, exStyle, width);
    auto inside = [x, y](const Rect& r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    // The buttons lie inside the caption, so they are tested before it; otherwise HT_CAPTION would
    // hide them. Right and bottom edges do not count: a close button from 179 to 195 is hit up to
    // x = 194.
    if (inside(l.close)) return HT_CLOSE;
    if (inside(l.help)) return HT_HELP;
    if (inside(l.ok)) return HT_OKBUTTON;
    if (inside(l.caption)) return HT_CAPTION;
    return 0;
}

}  // namespace plat::detail
