// "STATIC": text (left, centred or right, wrapped over lines), an icon or a picture.
#include "platform/windows/controls/control_kit.h"

namespace plat::controls {

namespace {

// The handles arrive by message and normally remain the sender's; ownsBitmap marks the exception
// and is set only by OwnStaticImage.
struct StaticState {
    Hicon icon = nullptr;
    Hbitmap bitmap = nullptr;
    bool ownsBitmap = false;  // loaded for the control, deleted by it
};

// Leaves the old handle in `bitmap`, so a caller must then store another one or forget the state,
// as both callers here do.
void DropOwnedBitmap(StaticState& s) {
    if (s.ownsBitmap && s.bitmap != nullptr) DeleteObject(s.bitmap);
    s.ownsBitmap = false;
}

void PaintText(Hwnd hwnd, Hdc dc, const Rect& client, std::uint32_t style) {
    // Left alignment needs no flag of its own: it is what DrawText does without DT_CENTER or
    // DT_RIGHT.
    std::uint32_t format = DT_WORDBREAK | DT_EXPANDTABS;
    if ((style & SS_TYPEMASK) == SS_CENTER) format |= DT_CENTER;
    if ((style & SS_TYPEMASK) == SS_RIGHT) format |= DT_RIGHT;
    if ((style & SS_NOPREFIX) != 0) format |= DT_NOPREFIX;
    SelectObject(dc, FontOf(hwnd));
    std::string text = GetWindowText(hwnd);
    if (!IsWindowEnabled(hwnd)) {
        // Takes the same format as the enabled text, so wrapping and alignment are asked for alike
        // in both states.
        DrawDisabledText(dc, text, client, format);
        return;
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, look::Text);
    Rect r = client;
    DrawText(dc, text, &r, format);
}

void PaintBitmap(Hdc dc, const Rect& client, Hbitmap bitmap, bool centre) {
    BitmapDesc desc;
    // The size comes from the bitmap itself; a handle that can't be described draws nothing.
    if (GetObject(bitmap, sizeof desc, &desc) == 0) return;
    Hdc memory = CreateCompatibleDC(dc);
    Hgdiobj previous = SelectObject(memory, bitmap);
    // A bitmap larger than the control gets a negative offset and loses the same amount on both
    // sides: 140 pixels in a client width of 100 start at -20.
    int x = centre ? (client.Width() - desc.width) / 2 : 0;
    int y = centre ? (client.Height() - desc.height) / 2 : 0;
    BitBlt(dc, x, y, desc.width, desc.height, memory, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory context before that is deleted, since GDI won't delete a
    // bitmap still selected into a context.
    SelectObject(memory, previous);
    DeleteDC(memory);
}

void Paint(Hwnd hwnd) {
    PaintStruct ps;
    Hdc dc = BeginPaint(hwnd, &ps);
    Rect client;
    GetClientRect(hwnd, &client);
    look::Fill(dc, client, Background);
    const std::uint32_t style = GetWindowStyle(hwnd);
    StaticState& s = State<StaticState>(hwnd);
    switch (style & SS_TYPEMASK) {
        case SS_ICON:
            if (s.icon != nullptr) DrawIcon(dc, 0, 0, s.icon);
            break;
        case SS_BITMAP:
            if (s.bitmap != nullptr) {
                PaintBitmap(dc, client, s.bitmap, (style & SS_CENTERIMAGE) != 0);
            }
            break;
        default:
            PaintText(hwnd, dc, client, style);
            break;
    }
    EndPaint(hwnd, &ps);
}

// A picture or icon set on the control; the control takes its size unless it centres it.
Lresult SetImage(Hwnd hwnd, Wparam kind, Lparam image) {
    StaticState& s = State<StaticState>(hwnd);
    Lresult previous = 0;
    int width = 0;
    int height = 0;
    if (kind == IMAGE_ICON) {
        previous = reinterpret_cast<Lresult>(s.icon);
        s.icon = reinterpret_cast<Hicon>(image);
        GetIconSize(s.icon, &width, &height);
    } else {
        // An owned bitmap is deleted on the next line, so the sender gets 0 instead of a handle
        // that no longer works.
        previous = s.ownsBitmap ? 0 : reinterpret_cast<Lresult>(s.bitmap);
        DropOwnedBitmap(s);
        s.bitmap = reinterpret_cast<Hbitmap>(image);
        BitmapDesc desc;
        if (GetObject(s.bitmap, sizeof desc, &desc) != 0) {
            width = desc.width;
            height = desc.height;
        }
    }
    // Without a known size, for instance when the bitmap can't be described, the control keeps the
    // size it has.
    if (width > 0 && (GetWindowStyle(hwnd) & SS_CENTERIMAGE) == 0) {
        SetWindowPos(hwnd, nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(hwnd, nullptr, true);
    return previous;
}

Lresult StaticProc(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam) {
    if (Lresult result = 0; CommonMessage(hwnd, msg, wParam, lParam, &result)) return result;
    switch (msg) {
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case STM_SETICON:
            // This message carries its handle in wParam, whereas STM_SETIMAGE has the kind there
            // and the handle in lParam.
            return SetImage(hwnd, IMAGE_ICON, static_cast<Lparam>(wParam));
        case STM_GETICON:
            return reinterpret_cast<Lresult>(State<StaticState>(hwnd).icon);
        case STM_SETIMAGE:
            return SetImage(hwnd, wParam, lParam);
        case STM_GETIMAGE:
            return wParam == IMAGE_ICON
                       ? reinterpret_cast<Lresult>(State<StaticState>(hwnd).icon)
                       : reinterpret_cast<Lresult>(State<StaticState>(hwnd).bitmap);
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_DESTROY:
            // The bitmap goes first, because the handle and the ownership flag are both in the
            // state that is forgotten next.
            DropOwnedBitmap(State<StaticState>(hwnd));
            ForgetState<StaticState>(hwnd);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

// Hands the current bitmap over to the control, which deletes it when it is replaced or the window
// is destroyed. Call it after STM_SETIMAGE, since setting an image clears the flag; with no bitmap
// set it owns nothing.
void OwnStaticImage(Hwnd hwnd) {
    StaticState& s = State<StaticState>(hwnd);
    s.ownsBitmap = s.bitmap != nullptr;
}

void RegisterStatic() {
    RegisterControlClass(WC_STATIC, StaticProc);
}

}  // namespace plat::controls
