/*
 * Hands out two shared static cursors and remembers the one last set, whether or not a presenter
 * exists to show it. An id other than these two gives nullptr, which SetCursor accepts and treats
 * as hiding the cursor.
 */
#include "platform/detail.h"
#include "platform/gdi_objects.h"
#include "platform/window.h"

namespace plat {

Hcursor LoadCursor(Hinstance, int id) {
    static GdiObj arrow = [] {
        GdiObj c;
        c.kind = GdiObj::Kind::Cursor;
        c.stock = true;
        c.cursorId = IDC_ARROW;
        return c;
    }();
    static GdiObj wait = [] {
        GdiObj c;
        c.kind = GdiObj::Kind::Cursor;
        c.stock = true;
        c.cursorId = IDC_WAIT;
        return c;
    }();
    if (id == IDC_ARROW) return &arrow;
    if (id == IDC_WAIT) return &wait;
    return nullptr;
}

Hcursor SetCursor(Hcursor cursor) {
    // Starts null, so the first call returns nullptr.
    static Hcursor current = nullptr;
    Hcursor previous = current;
    current = cursor;
    if (detail::Presenter* presenter = detail::ThePresenter()) {
        presenter->SetCursorVisible(cursor != nullptr);
    }
    return previous;
}

}  // namespace plat
