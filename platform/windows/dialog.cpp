// The dialog manager: dialogs made from templates and run modally.
#include "platform/windows/dialog.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "platform/core/transcript.h"
#include "platform/drawing/bitmap_file.h"
#include "platform/drawing/gdi.h"
#include "platform/windows/controls/control_kit.h"
#include "platform/windows/detail.h"
#include "platform/windows/look.h"

namespace plat {

namespace {

constexpr const char* DialogClass = "#32770";

// One per running dialog: RunDialog allocates it, attaches it to the window and deletes it after
// the window is gone. baseX and baseY are the font's average character width and height in pixels;
// a dialog unit is a quarter of the first across and an eighth of the second down.
struct DialogState {
    DlgProc proc = nullptr;
    bool ended = false;
    std::intptr_t result = 0;
    Hfont font = nullptr;
    int baseX = 6;
    int baseY = 13;
    int defaultId = 1;
    Hwnd lastFocus = nullptr;
};

// Gives null for a window without dialog state, which includes a dialog still inside
// CreateWindowEx, so callers check the result.
DialogState* StateOf(Hwnd hwnd) {
    return static_cast<DialogState*>(detail::DialogData(hwnd));
}

// Rounds to the nearest integer, halves away from zero: 7 * 6 / 4 is 10.5 and gives 11, and -7
// gives -11. The product is formed in 64 bits so it can't overflow an int.
int MulDiv(int value, int numerator, int denominator) {
    long long product = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

// Fonts are shared between dialogs of the same point size, so users of the handle must not delete
// it.
Hfont DialogFont(int pointSize) {
    // Kept to the very end: dialogs of any thread may open until the process ends.
    static auto& mutex = *new std::mutex;
    static auto& fonts = *new std::vector<std::pair<int, Hfont>>;
    std::lock_guard lock(mutex);
    for (const auto& [size, font] : fonts) {
        if (size == pointSize) return font;
    }
    LogFont lf;
    // A negative height asks GDI for a character height rather than a cell height. 8 points give
    // -10, and 10 points give 12.5, rounded to -13; sizes of 0 or less are treated as 8.
    lf.height = -MulDiv(pointSize > 0 ? pointSize : 8, 10, 8);
    lf.faceName = "MS Sans Serif";
    Hfont font = CreateFontIndirect(&lf);
    fonts.emplace_back(pointSize, font);
    return font;
}

// Measures on a screen context, so no dialog window is needed yet. Metrics that aren't positive
// are replaced by 6 and 13, as a zero would shrink each control to nothing.
void BaseUnitsOf(Hfont font, int* x, int* y) {
    Hdc dc = GetDC(nullptr);
    SelectObject(dc, font);
    TextMetric tm;
    GetTextMetrics(dc, &tm);
    ReleaseDC(nullptr, dc);
    *x = tm.aveCharWidth > 0 ? tm.aveCharWidth : 6;
    *y = tm.height > 0 ? tm.height : 13;
}

// Accepts null, because IsDialogMessage passes the focus window without checking it.
bool IsPushButton(Hwnd hwnd) {
    if (hwnd == nullptr || GetClassName(hwnd) != WC_BUTTON) return false;
    std::uint32_t kind = GetWindowStyle(hwnd) & BS_TYPEMASK;
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
}

// Usable for the keyboard: shown and enabled.
bool Usable(Hwnd hwnd) {
    return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
}

// The dialog's own handling of what its procedure left alone.
Lresult DefDlgProc(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam) {
    DialogState* s = StateOf(hwnd);
    switch (msg) {
        case WM_ERASEBKGND: {
            Rect client;
            GetClientRect(hwnd, &client);
            look::Fill(reinterpret_cast<Hdc>(wParam), client, look::Face);
            return 1;
        }
        case WM_CLOSE: {
            // Closing becomes the same command 2 that Escape sends, leaving the decision to the
            // dialog's procedure. A disabled control with that id blocks it; a missing one
            // doesn't.
            Hwnd cancel = GetDlgItem(hwnd, 2);
            if (cancel == nullptr || IsWindowEnabled(cancel)) {
                SendMessage(hwnd, WM_COMMAND, 2, reinterpret_cast<Lparam>(cancel));
            }
            return 0;
        }
        case WM_ACTIVATE:
            if (s == nullptr) return 0;
            // The focused child is remembered on deactivation and gets the focus back on
            // activation. If it has since gone, been hidden or been disabled, the first usable tab
            // stop takes its place, and failing that the dialog itself.
            if (LoWord(wParam) == WA_INACTIVE) {
                Hwnd focus = GetFocus();
                if (focus != nullptr && IsChild(hwnd, focus)) s->lastFocus = focus;
            } else {
                Hwnd focus = s->lastFocus;
                if (focus == nullptr || !IsWindow(focus) || !Usable(focus)) {
                    focus = GetNextDlgTabItem(hwnd, nullptr, false);
                }
                SetFocus(focus != nullptr ? focus : hwnd);
            }
            return 0;
        case DM_GETDEFID:
            // The id is in the low word and the flag in the high word, so readers must take the
            // low word, as IsDialogMessage does.
            return s != nullptr ? MakeLparam(s->defaultId, DC_HASDEFID) : 0;
        case DM_SETDEFID:
            if (s != nullptr) s->defaultId = static_cast<int>(wParam);
            return 1;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

Lresult DialogWndProc(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam) {
    DialogState* s = StateOf(hwnd);
    if (s != nullptr && s->proc != nullptr) {
        // The program's procedure sees each message first once the state is attached. For ordinary
        // messages, nonzero means handled and the sender gets 0; zero passes the message on to
        // DefDlgProc.
        std::intptr_t handled = s->proc(hwnd, msg, wParam, lParam);
        if (handled != 0) return msg == WM_INITDIALOG ? handled : 0;
    }
    if (msg == WM_INITDIALOG) return 1;
    return DefDlgProc(hwnd, msg, wParam, lParam);
}

void RegisterDialogClass() {
    static std::once_flag once;
    // Dialogs may open on several threads, and the class must be registered just once before the
    // first of them is created.
    std::call_once(once, [] {
        InitCommonControls();
        WndClass wc;
        wc.wndProc = DialogWndProc;
        wc.className = DialogClass;
        RegisterClass(wc);
    });
}

// A resource number written as the text of an icon or picture control ("129" or "#129").
bool ResourceNumber(const char* text, int* number) {
    if (text == nullptr || *text == '\0') return false;
    if (*text == '#') ++text;
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    // Rejects text without digits, trailing characters as in "12a", and values outside 1 to 65535;
    // an overflowing number is caught by the upper limit. `number` is left untouched on failure.
    if (end == text || *end != '\0' || n <= 0 || n > 65535) return false;
    *number = static_cast<int>(n);
    return true;
}

Hwnd CreateItem(Hinstance instance, Hwnd dialog, const DialogItem& item, const DialogState& s) {
    // Converts dialog units to pixels: with base units 6 and 13, the point (10, 10) becomes (15,
    // 16). Width and height are converted by themselves and then added, so equal sizes in the
    // template stay equal in pixels.
    Rect r{MulDiv(item.x, s.baseX, 4), MulDiv(item.y, s.baseY, 8), 0, 0};
    r.right = r.left + MulDiv(item.cx, s.baseX, 4);
    r.bottom = r.top + MulDiv(item.cy, s.baseY, 8);
    const std::string className = item.className != nullptr ? item.className : WC_STATIC;
    // For icons and bitmaps the item's text names a resource, so it is kept from the window and
    // read further down.
    const bool picture = className == WC_STATIC && ((item.style & SS_TYPEMASK) == SS_ICON ||
                                                    (item.style & SS_TYPEMASK) == SS_BITMAP);
    std::string text = item.text != nullptr && !picture ? item.text : "";
    Hwnd control = CreateWindowEx(item.exStyle, className, text,
                                  (item.style | WS_CHILD | WS_VISIBLE) & ~WS_POPUP, r.left, r.top,
                                  r.Width(), r.Height(), dialog, item.id, instance, nullptr);
    if (control == nullptr) return nullptr;
    SendMessage(control, WM_SETFONT, reinterpret_cast<Wparam>(s.font), 0);
    int number = 0;
    if (picture && ResourceNumber(item.text, &number)) {
        if ((item.style & SS_TYPEMASK) == SS_ICON) {
            SendMessage(control, STM_SETICON, reinterpret_cast<Wparam>(LoadIcon(instance, number)),
                        0);
        } else {
            SendMessage(control, STM_SETIMAGE, IMAGE_BITMAP,
                        reinterpret_cast<Lparam>(LoadBitmap(instance, number)));
            // This bitmap was loaded just for the control, so the control is made to delete it. It
            // must follow STM_SETIMAGE, which resets ownership.
            controls::OwnStaticImage(control);
        }
    }
    return control;
}

// A dialog of the program's resources says when it closes, with its name and result.
void RecordClose(const ResName* name, std::intptr_t result) {
    EventValue id = nullptr;
    if (name->name != nullptr) {
        id = std::string(name->name);
    } else {
        id = static_cast<std::int64_t>(name->id);
    }
    RecordEvent("dialog", {{"id", id}, {"result", static_cast<std::int64_t>(result)}});
}

// Builds the dialog, runs its message loop until it ends, and tears it down before returning. A
// null template or a window that can't be created gives -1, with nothing recorded.
std::intptr_t RunDialog(Hinstance instance, const DialogTemplate* t, Hwnd owner, DlgProc proc,
                        Lparam initParam, const ResName* name) {
    if (t == nullptr) return -1;
    RegisterDialogClass();
    auto* s = new DialogState;
    s->proc = proc;
    s->font = DialogFont(t->pointSize);
    BaseUnitsOf(s->font, &s->baseX, &s->baseY);
    // The first default push button in the template sets the id that Enter triggers; without one
    // it stays 1.
    for (const DialogItem& item : t->items) {
        if (item.className != nullptr && std::string(item.className) == WC_BUTTON &&
            (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            s->defaultId = item.id;
            break;
        }
    }
    Rect frame{0, 0, MulDiv(t->cx, s->baseX, 4), MulDiv(t->cy, s->baseY, 8)};
    // The dialog is created hidden, whatever the template says, so that it appears only after its
    // controls exist and WM_INITDIALOG has run.
    const std::uint32_t style = (t->style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
    // The template gives the client size; this grows the rectangle by the border and caption. Its
    // corner may move, so only its width and height are used below.
    AdjustWindowRectEx(&frame, style, false, t->exStyle);
    Rect work = detail::WorkArea();
    int x = work.left + MulDiv(t->x, s->baseX, 4);
    int y = work.top + MulDiv(t->y, s->baseY, 8);
    if ((t->style & DS_CENTER) != 0) {
        x = work.left + (work.Width() - frame.Width()) / 2;
        y = work.top + (work.Height() - frame.Height()) / 2;
    }
    Hwnd top = owner;
    if (owner != nullptr) {
        // Climbs from a child control to its top-level window, since that whole window is to be
        // disabled, not just the control.
        for (Hwnd p = GetParent(owner); p != nullptr && (GetWindowStyle(top) & WS_CHILD) != 0;
             p = GetParent(p)) {
            top = p;
        }
    }
    Hwnd dialog =
        CreateWindowEx(t->exStyle, DialogClass, t->caption != nullptr ? t->caption : "", style, x,
                       y, frame.Width(), frame.Height(), top, 0, instance, nullptr);
    if (dialog == nullptr) {
        delete s;
        return -1;
    }
    // Attached before the font and the controls, so the program's procedure sees messages from
    // here on but not those sent during creation.
    detail::SetDialogData(dialog, s);
    SendMessage(dialog, WM_SETFONT, reinterpret_cast<Wparam>(s->font), 0);
    // Controls are made in template order, which is the order ChildrenOf returns and so the order
    // of Tab and arrow keys. One that can't be created is skipped.
    for (const DialogItem& item : t->items)
        CreateItem(instance, dialog, item, *s);
    Hwnd first = GetNextDlgTabItem(dialog, nullptr, false);
    if (DialogWndProc(dialog, WM_INITDIALOG, reinterpret_cast<Wparam>(first), initParam) != 0 &&
        first != nullptr && IsWindow(first)) {
        SetFocus(first);
    }
    // The procedure may have destroyed the dialog during WM_INITDIALOG, so the window is checked
    // again before use.
    if (IsWindow(dialog)) {
        Hwnd focus = GetFocus();
        if (focus != nullptr && IsChild(dialog, focus)) s->lastFocus = focus;
    }
    // Remembered so that an owner that was disabled beforehand, say by another dialog, isn't
    // enabled when this one closes.
    const bool ownerWasEnabled = top != nullptr && IsWindowEnabled(top);
    if (top != nullptr) EnableWindow(top, false);
    // Stays hidden if the procedure has already ended the dialog or hidden it itself, or if the
    // template isn't marked visible.
    if (IsWindow(dialog) && !s->ended && (t->style & WS_VISIBLE) != 0 &&
        !detail::HiddenByCall(dialog)) {
        ShowWindow(dialog, SW_SHOW);
        UpdateWindow(dialog);
    }
    bool quit = false;
    int quitCode = 0;
    Msg msg;
    while (!s->ended && IsWindow(dialog)) {
        // GetMessage has consumed the quit message here. The code is kept and posted again after
        // the cleanup, so that the message loop outside this one ends too.
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            quit = true;
            quitCode = static_cast<int>(msg.wParam);
            break;
        }
        // Messages for other windows of the thread come through here as well; IsDialogMessage
        // declines them and they are dispatched normally.
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    std::intptr_t result = quit ? 0 : s->result;
    // The owner comes back before the dialog goes, so that it is the one activated.
    if (top != nullptr && ownerWasEnabled) EnableWindow(top, true);
    // The window goes before its state, because messages sent during destruction still look that
    // state up.
    if (IsWindow(dialog)) DestroyWindow(dialog);
    delete s;
    if (quit) PostQuitMessage(quitCode);
    if (name != nullptr) RecordClose(name, result);
    return result;
}

}  // namespace

std::intptr_t DialogBoxIndirectParam(Hinstance instance, const DialogTemplate* dialogTemplate,
                                     Hwnd owner, DlgProc proc, Lparam initParam) {
    // Without a resource name there is nothing to identify the dialog by, so its close isn't
    // recorded.
    return RunDialog(instance, dialogTemplate, owner, proc, initParam, nullptr);
}

std::intptr_t DialogBoxParam(Hinstance instance, ResName templateName, Hwnd owner, DlgProc proc,
                             Lparam initParam) {
    const ResourceEntry* entry = FindEntry(instance, templateName, RT_DIALOG);
    if (entry == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return -1;
    }
    return RunDialog(instance, static_cast<const DialogTemplate*>(entry->data), owner, proc,
                     initParam, &templateName);
}

bool EndDialog(Hwnd dialog, std::intptr_t result) {
    DialogState* s = StateOf(dialog);
    if (s == nullptr) return false;
    // Only marks the dialog as ended; RunDialog destroys it once control is back in its loop. The
    // procedure may therefore go on using the window after this call, and a second call replaces
    // the result.
    s->ended = true;
    s->result = result;
    // Wakes the loop, which may be waiting in GetMessage and tests `ended` only between messages.
    PostMessage(dialog, WM_NULL, 0, 0);
    return true;
}

bool MapDialogRect(Hwnd dialog, Rect* rect) {
    if (rect == nullptr) return false;
    int baseX = 6;
    int baseY = 13;
    if (DialogState* s = StateOf(dialog)) {
        baseX = s->baseX;
        baseY = s->baseY;
    } else {
        // A window without dialog state is measured with the 8 point dialog font.
        BaseUnitsOf(DialogFont(8), &baseX, &baseY);
    }
    rect->left = MulDiv(rect->left, baseX, 4);
    rect->right = MulDiv(rect->right, baseX, 4);
    rect->top = MulDiv(rect->top, baseY, 8);
    rect->bottom = MulDiv(rect->bottom, baseY, 8);
    return true;
}

long GetDialogBaseUnits() {
    int x = 6;
    int y = 13;
    BaseUnitsOf(DialogFont(8), &x, &y);
    return static_cast<long>(MakeLparam(x, y));
}

Hwnd GetNextDlgTabItem(Hwnd dialog, Hwnd control, bool previous) {
    std::vector<Hwnd> children = detail::ChildrenOf(dialog);
    if (children.empty()) return nullptr;
    if (previous) std::reverse(children.begin(), children.end());
    auto at = std::find(children.begin(), children.end(), control);
    // A null or unknown control starts the search at the first child, or at the last when going
    // backwards. Otherwise it starts just after the control and wraps, so the control itself is
    // tried last and is returned if it is the only usable tab stop.
    std::size_t start =
        at == children.end() ? 0 : static_cast<std::size_t>(at - children.begin()) + 1;
    for (std::size_t k = 0; k < children.size(); ++k) {
        Hwnd c = children[(start + k) % children.size()];
        if ((GetWindowStyle(c) & WS_TABSTOP) != 0 && Usable(c)) return c;
    }
    return nullptr;
}

Hwnd GetNextDlgGroupItem(Hwnd dialog, Hwnd control, bool previous) {
    std::vector<Hwnd> children = detail::ChildrenOf(dialog);
    auto at = std::find(children.begin(), children.end(), control);
    if (at == children.end()) return nullptr;
    // The group: from the control that starts it (WS_GROUP, or the first) to before the next.
    std::size_t index = static_cast<std::size_t>(at - children.begin());
    std::size_t first = index;
    while (first > 0 && (GetWindowStyle(children[first]) & WS_GROUP) == 0)
        --first;
    std::size_t last = index + 1;
    while (last < children.size() && (GetWindowStyle(children[last]) & WS_GROUP) == 0)
        ++last;
    const std::size_t size = last - first;
    for (std::size_t k = 1; k < size; ++k) {
        // Steps round the group, wrapping at both ends: for a group at indexes 2 to 4, going back
        // from 2 gives 2 + (0 + 3 - 1) % 3 = 4, and going on from 4 gives 2. If no other member is
        // usable, the control itself is returned.
        std::size_t i = previous ? first + (index - first + size - k) % size
                                 : first + (index - first + k) % size;
        if (Usable(children[i])) return children[i];
    }
    return control;
}

// True means the message has been dealt with, dispatching included, so the caller must not
// dispatch it again. False leaves it to the caller.
bool IsDialogMessage(Hwnd dialog, Msg* msg) {
    if (msg == nullptr || !IsWindow(dialog)) return false;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return false;
    if (msg->message == WM_KEYDOWN) {
        Hwnd focus = GetFocus();
        Lresult code = 0;
        if (focus != nullptr && IsChild(dialog, focus)) {
            // The focused control says which keys it wants for itself; those leave the switch
            // below and are dispatched to it like other messages.
            code = SendMessage(focus, WM_GETDLGCODE, msg->wParam, reinterpret_cast<Lparam>(msg));
        }
        const int vk = static_cast<int>(msg->wParam);
        if ((code & DLGC_WANTALLKEYS) == 0) {
            switch (vk) {
                case VK_TAB:
                    if ((code & DLGC_WANTTAB) != 0) break;
                    {
                        bool back = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
                        Hwnd next = GetNextDlgTabItem(dialog, focus, back);
                        if (next != nullptr) {
                            SetFocus(next);
                            // A control that supports selection gets its whole content selected
                            // when Tab reaches it, so typing replaces it.
                            if ((SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
                                SendMessage(next, EM_SETSEL, 0, -1);
                            }
                        }
                    }
                    return true;
                case VK_LEFT:
                case VK_UP:
                case VK_RIGHT:
                case VK_DOWN:
                    if ((code & DLGC_WANTARROWS) != 0 || focus == nullptr) break;
                    {
                        Hwnd next =
                            GetNextDlgGroupItem(dialog, focus, vk == VK_LEFT || vk == VK_UP);
                        if (next != nullptr && next != focus) {
                            SetFocus(next);
                            Lresult nextCode = SendMessage(next, WM_GETDLGCODE, 0, 0);
                            // Arrow keys both move to an automatic radio button and click it, so
                            // the choice follows the focus.
                            if ((nextCode & DLGC_RADIOBUTTON) != 0 &&
                                (GetWindowStyle(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
                                SendMessage(next, BM_CLICK, 0, 0);
                            }
                        }
                    }
                    return true;
                case VK_RETURN: {
                    int id =
                        LoWord(static_cast<std::uintptr_t>(SendMessage(dialog, DM_GETDEFID, 0, 0)));
                    // A focused push button takes precedence over the default one.
                    if (IsPushButton(focus)) id = GetDlgCtrlID(focus);
                    Hwnd button = GetDlgItem(dialog, id);
                    // As with Escape, a disabled button swallows the key, while an id without a
                    // control still sends its command.
                    if (button == nullptr || IsWindowEnabled(button)) {
                        SendMessage(dialog, WM_COMMAND, static_cast<Wparam>(id) & 0xFFFF,
                                    reinterpret_cast<Lparam>(button));
                    }
                    return true;
                }
                case VK_ESCAPE: {
                    Hwnd cancel = GetDlgItem(dialog, 2);
                    if (cancel == nullptr || IsWindowEnabled(cancel)) {
                        SendMessage(dialog, WM_COMMAND, 2, reinterpret_cast<Lparam>(cancel));
                    }
                    return true;
                }
                default:
                    break;
            }
        }
    }
    // Reached by messages that aren't navigation keys and by keys the focused control claimed.
    TranslateMessage(msg);
    DispatchMessage(msg);
    return true;
}

namespace detail {

Rect WorkArea() {
    return Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace detail
}  // namespace plat
