/*
 * Provides the arrow and wait cursors as shared stock objects, and tracks the current cursor, of
 * which the presenter learns only whether one is to be visible.
 */
#include "platform/drawing/gdi_objects.h"
#include "platform/windows/detail.h"
#include "platform/windows/window.h"

namespace plat {

namespace {

GdiObj* MakeCursor(int id) {
    auto* c = new GdiObj;  // never freed: stock objects live as long as the program
    c->kind = GdiObj::Kind::Cursor;
    c->stock = true;
    c->cursorId = id;
    return c;
}

}  // namespace

Hcursor LoadCursor(Hinstance, int id) {
    static GdiObj* arrow = MakeCursor(IDC_ARROW);
    static GdiObj* wait = MakeCursor(IDC_WAIT);
    if (id == IDC_ARROW) return arrow;
    if (id == IDC_WAIT) return wait;
    return nullptr;
}

Hcursor SetCursor(Hcursor cursor) {
    static Hcursor current = nullptr;
    Hcursor previous = current;
    current = cursor;
    // Without a presenter, as in headless runs, the cursor is still remembered, so the returned
    // previous value stays right.
    if (detail::Presenter* presenter = detail::ThePresenter()) {
        presenter->SetCursorVisible(cursor != nullptr);
    }
    return previous;
}

}  // namespace plat
