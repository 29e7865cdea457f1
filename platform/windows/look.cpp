/*
 * Draws the edges of buttons, fields, group boxes and focus marks out of solid strips and dots.
 * Raised, Sunken and Pressed each nest two calls of Frame, the second one pixel further in, and
 * return what is left inside for the caller's content. Frame builds on Fill, which makes and
 * deletes its own brush, so no state is kept between calls.
 */
#include "platform/windows/look.h"

namespace plat::look {

void Fill(Hdc hdc, const Rect& rect, ColorRef color) {
    if (rect.Empty()) return;
    Hbrush brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

void Frame(Hdc hdc, const Rect& r, ColorRef topLeft, ColorRef bottomRight) {
    if (r.Empty()) return;
    // The top and left strips stop one pixel short, so the top-right and bottom-left corners take
    // the bottom-right colour.
    Fill(hdc, Rect{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    Fill(hdc, Rect{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    Fill(hdc, Rect{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    Fill(hdc, Rect{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

namespace {
Rect Inset(const Rect& r, int by) {
    return Rect{r.left + by, r.top + by, r.right - by, r.bottom - by};
}
}  // namespace

Rect Raised(Hdc hdc, const Rect& rect) {
    Frame(hdc, rect, Highlight, DarkShadow);
    Frame(hdc, Inset(rect, 1), Face, Shadow);
    return Inset(rect, 2);
}

Rect Sunken(Hdc hdc, const Rect& rect) {
    Frame(hdc, rect, Shadow, Highlight);
    Frame(hdc, Inset(rect, 1), DarkShadow, Face);
    return Inset(rect, 2);
}

Rect Pressed(Hdc hdc, const Rect& rect) {
    Frame(hdc, rect, DarkShadow, DarkShadow);
    Frame(hdc, Inset(rect, 1), Shadow, Face);
    return Inset(rect, 2);
}

void EtchedFrame(Hdc hdc, const Rect& r) {
    // Two frames one pixel apart, dark then light, read as a groove.
    Frame(hdc, Rect{r.left, r.top, r.right - 1, r.bottom - 1}, Shadow, Shadow);
    Frame(hdc, Rect{r.left + 1, r.top + 1, r.right, r.bottom}, Highlight, Highlight);
}

void EtchedLine(Hdc hdc, int left, int right, int y) {
    Fill(hdc, Rect{left, y, right, y + 1}, Shadow);
    Fill(hdc, Rect{left, y + 1, right, y + 2}, Highlight);
}

void FocusFrame(Hdc hdc, const Rect& r) {
    Hbrush brush = CreateSolidBrush(Text);
    // Every second pixel is drawn, and one brush serves all the dots.
    for (int x = r.left; x < r.right; x += 2) {
        Rect top{x, r.top, x + 1, r.top + 1};
        Rect bottom{x, r.bottom - 1, x + 1, r.bottom};
        FillRect(hdc, &top, brush);
        FillRect(hdc, &bottom, brush);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        Rect left{r.left, y, r.left + 1, y + 1};
        Rect right{r.right - 1, y, r.right, y + 1};
        FillRect(hdc, &left, brush);
        FillRect(hdc, &right, brush);
    }
    DeleteObject(brush);
}

}  // namespace plat::look
