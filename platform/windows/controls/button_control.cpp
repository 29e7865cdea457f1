// "BUTTON": push buttons (the default one with a heavier frame), auto check boxes, auto radio
// buttons that clear the others of their group, and group boxes.
#include <algorithm>

#include "platform/windows/controls/control_kit.h"
#include "platform/windows/dialog.h"

namespace plat::controls {

namespace {

// One per button window, reached through State<ButtonState>() and dropped on WM_DESTROY. `pushed`
// and `tracking` differ while the mouse is held: dragging off the button clears `pushed` but not
// `tracking`, so dragging back presses it again.
struct ButtonState {
    unsigned check = BST_UNCHECKED;
    bool pushed = false;    // held down by the mouse or the space bar
    bool tracking = false;  // the mouse went down on it and is captured
    bool focused = false;
};

// The low four bits hold one number, not flags, so kinds are compared with ==. BS_AUTORADIOBUTTON
// (9) shares a bit with BS_DEFPUSHBUTTON (1), and a test with & would mix them up.
std::uint32_t KindOf(Hwnd hwnd) {
    return GetWindowStyle(hwnd) & BS_TYPEMASK;
}

// Small pictures as rows of letters: K black, S shadow, H highlight, F face, W white,
// '.' left alone.
void DrawPattern(Hdc dc, int x, int y, const char* const* rows, int count) {
    // `count` must match the rows of the array; the width needs no argument because each row ends
    // at its NUL.
    for (int r = 0; r < count; ++r) {
        for (int c = 0; rows[r][c] != '\0'; ++c) {
            ColorRef color;
            switch (rows[r][c]) {
                case 'K':
                    color = look::DarkShadow;
                    break;
                case 'S':
                    color = look::Shadow;
                    break;
                case 'H':
                    color = look::Highlight;
                    break;
                case 'F':
                    color = look::Face;
                    break;
                case 'W':
                    color = look::Window;
                    break;
                default:
                    // Belongs to the column loop, not the switch: it skips the Fill() below, so
                    // what lies under the pixel stays and `color` is not read unset.
                    continue;
            }
            look::Fill(dc, Rect{x + c, y + r, x + c + 1, y + r + 1}, color);
        }
    }
}

// Twelve rows of twelve, the size PaintBox() reckons with. Dark letters at the upper left and
// light ones at the lower right make the ring look sunken.
constexpr const char* RadioRing[] = {
    "....SSSS....", "..SSKKKKSS..", ".SKKWWWWKKH.", ".SKWWWWWWFH.", "SKWWWWWWWWFH", "SKWWWWWWWWFH",
    "SKWWWWWWWWFH", "SKWWWWWWWWFH", ".SKWWWWWWFH.", ".SFFWWWWFFH.", "..HHFFFFHH..", "....HHHH....",
};
// Four by four, drawn 4 pixels into the 12-pixel ring, which leaves 4 on every side.
constexpr const char* RadioDot[] = {".KK.", "KKKK", "KKKK", ".KK."};
constexpr const char* CheckMark[] = {
    "......K", ".....KK", "K...KKK", "KK.KKK.", "KKKKK..", ".KKK...", "..K....",
};

void DrawLabel(Hwnd hwnd, Hdc dc, Rect area, std::uint32_t format, bool focused) {
    std::string text = GetWindowText(hwnd);
    SelectObject(dc, FontOf(hwnd));
    if (!IsWindowEnabled(hwnd)) {
        DrawDisabledText(dc, text, area, format);
    } else {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, look::Text);
        DrawText(dc, text, &area, format);
    }
    if (focused && !text.empty()) {
        // DT_CALCRECT measures without drawing and sets `need` to the size of the text. The
        // centring flags are taken out because the position is worked out by hand below.
        Rect need = area;
        DrawText(dc, text, &need, (format & ~(DT_CENTER | DT_VCENTER)) | DT_CALCRECT);
        int width = need.Width();
        int height = need.Height();
        // In an area 100 wide starting at 20, a centred text 40 wide begins at 20 + 30 = 50, and
        // the frame runs from 49 to 91, one pixel beyond the text on either side.
        int left = (format & DT_CENTER) != 0 ? area.left + (area.Width() - width) / 2 : area.left;
        int top = (format & DT_VCENTER) != 0 ? area.top + (area.Height() - height) / 2 : area.top;
        look::FocusFrame(dc, Rect{left - 1, top, left + width + 1, top + height});
    }
}

void PaintPush(Hwnd hwnd, Hdc dc, const Rect& client, const ButtonState& s, bool isDefault) {
    look::Fill(dc, client, look::Face);
    Rect r = client;
    // The heavier frame takes one pixel from each side of the button's own area, so the window
    // needs no other size when it gains focus or becomes the default.
    if (isDefault || s.focused) {
        look::Frame(dc, r, look::DarkShadow, look::DarkShadow);
        r = Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    Rect inner;
    if (s.pushed) {
        look::Frame(dc, r, look::Shadow, look::Shadow);
        inner = Rect{r.left + 2, r.top + 2, r.right - 1, r.bottom - 1};
    } else {
        inner = look::Raised(dc, r);
    }
    Rect label = inner;
    // The label moves one pixel right and down with the pressed face.
    if (s.pushed) label = Rect{label.left + 1, label.top + 1, label.right + 1, label.bottom + 1};
    // Passes false for the focus because a push button's focus frame follows its inner edge, drawn
    // below, rather than the text.
    DrawLabel(hwnd, dc, label, DT_CENTER | DT_VCENTER | DT_SINGLELINE, false);
    if (s.focused) {
        look::FocusFrame(dc,
                         Rect{inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1});
    }
}

void PaintBox(Hwnd hwnd, Hdc dc, const Rect& client, const ButtonState& s, bool radio) {
    look::Fill(dc, client, Background);
    const int size = radio ? 12 : 13;
    // Centres the picture in the height: a check box of 13 in a client area 20 high starts at 3.
    const int top = client.top + (client.Height() - size) / 2;
    if (radio) {
        DrawPattern(dc, client.left, top, RadioRing, 12);
        // A 6 by 6 square over the white middle greys it while pressed or disabled. It comes
        // before the dot, which would otherwise be painted over.
        if (s.pushed || !IsWindowEnabled(hwnd)) {
            look::Fill(dc, Rect{client.left + 3, top + 3, client.left + 9, top + 9}, look::Face);
        }
        if (s.check == BST_CHECKED) DrawPattern(dc, client.left + 4, top + 4, RadioDot, 4);
    } else {
        Rect box{client.left, top, client.left + size, top + size};
        Rect inside = look::Sunken(dc, box);
        look::Fill(dc, inside, s.pushed || !IsWindowEnabled(hwnd) ? look::Face : look::Window);
        if (s.check == BST_CHECKED) DrawPattern(dc, inside.left + 1, inside.top + 1, CheckMark, 7);
    }
    // Text starts 5 pixels after the picture, at 17 for a radio button and 18 for a check box.
    Rect label{client.left + size + 5, client.top, client.right, client.bottom};
    DrawLabel(hwnd, dc, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE, s.focused);
}

void PaintGroup(Hwnd hwnd, Hdc dc, const Rect& client) {
    SelectObject(dc, FontOf(hwnd));
    TextMetric tm;
    GetTextMetrics(dc, &tm);
    // The top edge lies half a text line down, so it runs through the middle of the caption. The
    // frame is drawn first because the caption's background then cuts the gap in it.
    look::EtchedFrame(dc,
                      Rect{client.left, client.top + tm.height / 2, client.right, client.bottom});
    std::string text = GetWindowText(hwnd);
    if (text.empty()) return;
    Rect need{0, 0, client.Width(), tm.height};
    DrawText(dc, text, &need, DT_SINGLELINE | DT_CALCRECT);
    // Four pixels wider than the text, and the text is moved in by 2 below. For a caption 30 wide
    // the gap covers 8 to 42 and the text 10 to 40.
    Rect label{client.left + 8, client.top, client.left + 8 + need.Width() + 4,
               client.top + tm.height};
    look::Fill(dc, label, Background);
    label.left += 2;
    DrawLabel(hwnd, dc, label, DT_LEFT | DT_SINGLELINE, false);
}

void Paint(Hwnd hwnd) {
    PaintStruct ps;
    Hdc dc = BeginPaint(hwnd, &ps);
    Rect client;
    GetClientRect(hwnd, &client);
    const ButtonState& s = State<ButtonState>(hwnd);
    switch (KindOf(hwnd)) {
        case BS_GROUPBOX:
            PaintGroup(hwnd, dc, client);
            break;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
            PaintBox(hwnd, dc, client, s, false);
            break;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            PaintBox(hwnd, dc, client, s, true);
            break;
        // Kinds without a case above are drawn as push buttons too.
        default:
            PaintPush(hwnd, dc, client, s, KindOf(hwnd) == BS_DEFPUSHBUTTON);
            break;
    }
    EndPaint(hwnd, &ps);
}

// Repaints only on a real change and tells the parent nothing, so a program setting the mark with
// BM_SETCHECK does not receive a BN_CLICKED for it.
void SetCheck(Hwnd hwnd, unsigned check) {
    ButtonState& s = State<ButtonState>(hwnd);
    if (s.check == check) return;
    s.check = check;
    InvalidateRect(hwnd, nullptr, false);
}

// What a completed click does: the auto kinds change state, then the parent hears of it.
void Click(Hwnd hwnd) {
    const std::uint32_t kind = KindOf(hwnd);
    if (kind == BS_AUTOCHECKBOX) {
        SetCheck(hwnd, State<ButtonState>(hwnd).check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    } else if (kind == BS_AUTORADIOBUTTON) {
        Hwnd parent = GetParent(hwnd);
        // The walk through the group wraps around, so it ends on coming back to `hwnd`, or on null
        // when there is no next item.
        for (Hwnd other = GetNextDlgGroupItem(parent, hwnd, false);
             other != nullptr && other != hwnd; other = GetNextDlgGroupItem(parent, other, false)) {
            if ((GetWindowStyle(other) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
                // Sent as a message so that the other button updates its own state and repaints
                // itself.
                SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
            }
        }
        SetCheck(hwnd, BST_CHECKED);
    }
    // Comes after the state change, so a parent that answers with BM_GETCHECK reads the new value.
    // The kinds that are not automatic reach this with their mark untouched; setting it is left to
    // the program.
    Notify(hwnd, BN_CLICKED);
}

void SetPushed(Hwnd hwnd, bool pushed) {
    ButtonState& s = State<ButtonState>(hwnd);
    if (s.pushed == pushed) return;
    s.pushed = pushed;
    InvalidateRect(hwnd, nullptr, false);
    // Paints at once, so the press or release shows before a click handler that may take long.
    UpdateWindow(hwnd);
}

// While the mouse is captured its position can lie left of or above the window, hence the tests
// against 0. The right and bottom edges are already outside.
bool Inside(Hwnd hwnd, Lparam lParam) {
    Rect client;
    GetClientRect(hwnd, &client);
    int x = XOfLparam(lParam);
    int y = YOfLparam(lParam);
    return x >= 0 && y >= 0 && x < client.right && y < client.bottom;
}

Lresult ButtonProc(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam) {
    // The shared handling goes first; a message it takes does not reach the switch.
    if (Lresult result = 0; CommonMessage(hwnd, msg, wParam, lParam, &result)) return result;
    switch (msg) {
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case WM_SETFOCUS:
            State<ButtonState>(hwnd).focused = KindOf(hwnd) != BS_GROUPBOX;
            InvalidateRect(hwnd, nullptr, false);
            return 0;
        case WM_KILLFOCUS: {
            ButtonState& s = State<ButtonState>(hwnd);
            s.focused = false;
            // A space bar released after the focus has gone finds `pushed` false and makes no
            // click.
            s.pushed = false;
            InvalidateRect(hwnd, nullptr, false);
            return 0;
        }
        case WM_LBUTTONDOWN:
        // The second press of a fast pair arrives as this message; handled like the first, it
        // gives a second click.
        case WM_LBUTTONDBLCLK:
            if (KindOf(hwnd) == BS_GROUPBOX) return 0;
            SetFocus(hwnd);
            State<ButtonState>(hwnd).tracking = true;
            SetCapture(hwnd);
            SetPushed(hwnd, true);
            return 0;
        case WM_MOUSEMOVE:
            // Without `tracking`, a mouse merely passing over would press the button.
            if (State<ButtonState>(hwnd).tracking) SetPushed(hwnd, Inside(hwnd, lParam));
            return 0;
        case WM_LBUTTONUP: {
            ButtonState& s = State<ButtonState>(hwnd);
            if (!s.tracking) return 0;
            // Cleared before ReleaseCapture(), whose WM_CAPTURECHANGED would otherwise be treated
            // as a press broken off.
            s.tracking = false;
            ReleaseCapture();
            bool inside = Inside(hwnd, lParam);
            SetPushed(hwnd, false);
            // Last, because the parent may destroy the button while handling the click; `s` is not
            // touched afterwards. Released outside, the press ends without a click.
            if (inside) Click(hwnd);
            return 0;
        }
        case WM_CAPTURECHANGED: {
            ButtonState& s = State<ButtonState>(hwnd);
            // lParam is the window that gains the capture. Losing it to another window cancels the
            // press, so a later button-up does not click.
            if (s.tracking && reinterpret_cast<Hwnd>(lParam) != hwnd) {
                s.tracking = false;
                SetPushed(hwnd, false);
            }
            return 0;
        }
        case WM_KEYDOWN:
            // Key repeat sends this again and again; SetPushed() ignores the repeats.
            if (wParam == VK_SPACE && KindOf(hwnd) != BS_GROUPBOX) SetPushed(hwnd, true);
            return 0;
        case WM_KEYUP:
            // A space bar that went down in another window leaves `pushed` false here, so its
            // release does not click.
            if (wParam == VK_SPACE && State<ButtonState>(hwnd).pushed) {
                SetPushed(hwnd, false);
                Click(hwnd);
            }
            return 0;
        case BM_GETCHECK:
            return State<ButtonState>(hwnd).check;
        case BM_SETCHECK:
            SetCheck(hwnd, static_cast<unsigned>(wParam));
            return 0;
        case BM_GETSTATE: {
            const ButtonState& s = State<ButtonState>(hwnd);
            // The parts use separate bits: checked and focused gives 1 + 8 = 9, and 13 while also
            // held down.
            return s.check | (s.pushed ? BST_PUSHED : 0) | (s.focused ? BST_FOCUS : 0);
        }
        case BM_SETSTATE:
            SetPushed(hwnd, wParam != 0);
            return 0;
        case BM_SETSTYLE: {
            std::uint32_t style = GetWindowStyle(hwnd);
            // Only the four kind bits are replaced; the other style bits stay. A non-zero lParam
            // asks for a repaint.
            SetWindowStyle(
                hwnd, (style & ~BS_TYPEMASK) | (static_cast<std::uint32_t>(wParam) & BS_TYPEMASK));
            if (lParam != 0) InvalidateRect(hwnd, nullptr, false);
            return 0;
        }
        case BM_CLICK:
            // Clicks without showing a press. A disabled button ignores it, as does a group box.
            if (IsWindowEnabled(hwnd) && KindOf(hwnd) != BS_GROUPBOX) Click(hwnd);
            return 0;
        case WM_GETDLGCODE: {
            const std::uint32_t kind = KindOf(hwnd);
            if (kind == BS_GROUPBOX) return DLGC_STATIC;
            // Default and ordinary push buttons answer differently so that a dialog can tell which
            // one is the default now.
            if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            if (kind == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) {
                return DLGC_BUTTON | DLGC_RADIOBUTTON;
            }
            return DLGC_BUTTON;
        }
        case WM_DESTROY:
            ForgetState<ButtonState>(hwnd);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

// CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive, so ButtonProc() has to handle it beside
// WM_LBUTTONDOWN.
void RegisterButton() {
    RegisterControlClass(WC_BUTTON, ButtonProc, CS_DBLCLKS);
}

}  // namespace plat::controls
