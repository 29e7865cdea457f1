/*
 * Draws the shells' 3-D edges as strips one pixel thick, just inside a rectangle whose right and
 * bottom are exclusive.
 */
#include "platform/shell/paint.h"

#include "platform/drawing/gdi.h"

namespace plat::shell {

void Fill(Hdc dc, const Rect& r, ColorRef color) {
    Hbrush brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// The order matters: the dark strips come after the light ones and so take the top right and
// bottom left corners. The shadow lies one pixel further in.
void RaisedEdge(Hdc dc, const Rect& r) {
    Fill(dc, {r.left, r.top, r.right, r.top + 1}, LightColor);
    Fill(dc, {r.left, r.top, r.left + 1, r.bottom}, LightColor);
    Fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, DarkColor);
    Fill(dc, {r.right - 1, r.top, r.right, r.bottom}, DarkColor);
    Fill(dc, {r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, ShadowColor);
    Fill(dc, {r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, ShadowColor);
}

// Here the light strips come last and take the shared corners.
void SunkenEdge(Hdc dc, const Rect& r) {
    Fill(dc, {r.left, r.top, r.right, r.top + 1}, ShadowColor);
    Fill(dc, {r.left, r.top, r.left + 1, r.bottom}, ShadowColor);
    Fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, LightColor);
    Fill(dc, {r.right - 1, r.top, r.right, r.bottom}, LightColor);
}

}  // namespace plat::shell
