// "EDIT": a single-line field (caret, selection, horizontal scrolling, length limit) or a
// multi-line one (lines broken at CR LF and wrapped, a vertical scroll bar, the wheel and the
// keys scroll it). Read-only edits move the caret and select but never change their text.
#include <algorithm>
#include <climits>

#include "platform/core/text_units.h"
#include "platform/windows/controls/control_kit.h"
#include "platform/windows/controls/edit_text.h"

namespace plat::controls {

namespace {

constexpr int BarWidth = 16;
constexpr std::uintptr_t RepeatTimer = 0xED17;

// The part pressed, held in EditState::barPart until the button goes up. The arrows and page areas
// repeat on RepeatTimer, while Thumb follows the mouse.
enum class BarPart { None, Up, Down, PageUp, PageDown, Thumb };

// Lives with the window from the first State<EditState>() call until WM_DESTROY. The text is not
// kept here: methods fetch it with GetWindowText, so whatever changes the text must also bring
// caret and anchor back within its length.
struct EditState {
    std::size_t caret = 0;      // byte offset
    std::size_t anchor = 0;     // the other end of the selection
    // Counted in characters, unlike the byte offsets above, so ReplaceSelection converts before
    // comparing. It binds edits by the user; WM_SETTEXT and EM_REPLACESEL pass it by.
    std::size_t limit = 30000;  // characters the user may type
    int scrollX = 0;            // single-line: pixels scrolled to the left
    int firstLine = 0;          // multi-line: the top line shown
    // In pixels from the start of the line; -1 means unset, and the next vertical move measures it
    // afresh.
    int caretX = -1;            // multi-line: column kept while going up and down
    bool focused = false;
    bool selecting = false;  // the mouse drags a selection
    BarPart barPart = BarPart::None;
    int thumbGrab = 0;  // where on the thumb it was grabbed
};

bool Multi(Hwnd hwnd) {
    return (GetWindowStyle(hwnd) & ES_MULTILINE) != 0;
}

bool ReadOnly(Hwnd hwnd) {
    return (GetWindowStyle(hwnd) & ES_READONLY) != 0;
}

// Depends on the style alone, not on whether the text overflows. The wrapping width therefore does
// not hang on the line count, which itself comes from wrapping.
bool HasBar(Hwnd hwnd) {
    return Multi(hwnd) && (GetWindowStyle(hwnd) & WS_VSCROLL) != 0;
}

bool Bordered(Hwnd hwnd) {
    return (GetWindowStyle(hwnd) & WS_BORDER) != 0 ||
           (GetWindowExStyle(hwnd) & WS_EX_CLIENTEDGE) != 0;
}

// The control's areas: inside the border, the text, and the scroll bar.
struct Areas {
    Rect inner;
    Rect text;
    Rect bar;
};

// Works from the outside in: border, then bar, then the text's margins. A bordered multi-line
// control of 200 by 100 with a bar gets inner 2,2 to 198,98, bar 182 to 198 across, and text from
// 4,3 to 181,98. Without a bar, a.bar stays as constructed, and callers test it with Empty().
Areas AreasOf(Hwnd hwnd) {
    Rect client;
    GetClientRect(hwnd, &client);
    Areas a;
    int edge = Bordered(hwnd) ? 2 : 0;
    a.inner = Rect{edge, edge, client.right - edge, client.bottom - edge};
    a.text = a.inner;
    if (HasBar(hwnd)) {
        a.bar = Rect{a.inner.right - BarWidth, a.inner.top, a.inner.right, a.inner.bottom};
        a.text.right = a.bar.left;
    }
    a.text.left += 2;
    a.text.right -= 1;
    if (Multi(hwnd)) a.text.top += 1;
    return a;
}

// A context with the control's font, for measuring and drawing.
struct FontDc {
    Hwnd hwnd;
    Hdc dc;
    // The font is selected here, before an EditText is built on dc, so that measuring and painting
    // use the same glyph widths.
    explicit FontDc(Hwnd h) : hwnd(h), dc(GetDC(h)) { SelectObject(dc, FontOf(h)); }
    ~FontDc() { ReleaseDC(hwnd, dc); }
    // A copy would release the same context a second time.
    FontDc(const FontDc&) = delete;
    FontDc& operator=(const FontDc&) = delete;
};

// A single-line control is one line spanning the whole text, so callers can index lines the same
// way in both modes. A multi-line one wraps unless a horizontal scrolling style is set; width 0
// asks for no wrapping, which is why a very narrow control passes at least 1.
std::vector<EditLine> LinesOf(Hwnd hwnd, const EditText& measure, const std::string& text) {
    if (!Multi(hwnd)) return {EditLine{0, text.size(), text.size()}};
    bool wrap = (GetWindowStyle(hwnd) & (ES_AUTOHSCROLL | WS_HSCROLL)) == 0;
    return measure.Layout(text, wrap ? std::max(1, AreasOf(hwnd).text.Width()) : 0);
}

std::size_t LineOf(const std::vector<EditLine>& lines, std::size_t offset) {
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (offset < lines[i + 1].start) return i;
    }
    return lines.size() - 1;
}

// Counts whole lines: a height of 100 with lines of 16 gives 6, though Paint also draws the
// cut-off seventh. At least 1, so that paging and scrolling still move in a tiny control.
int VisibleLines(Hwnd hwnd, const EditText& measure) {
    return std::max(1, AreasOf(hwnd).text.Height() / std::max(1, measure.LineHeight()));
}

// The top line at which the last page is full: 40 lines with 10 visible give 30, and text that
// fits gives 0.
int MaxFirstLine(Hwnd hwnd, const EditText& measure, const std::vector<EditLine>& lines) {
    return std::max(0, static_cast<int>(lines.size()) - VisibleLines(hwnd, measure));
}

// Scrolls so that the caret shows.
void ShowCaret(Hwnd hwnd, EditState& s) {
    // Reads the caret and the stored text, so both must be up to date before the call. It changes
    // only scrollX or firstLine; repainting is left to the caller.
    FontDc font(hwnd);
    EditText measure(font.dc);
    std::string text = GetWindowText(hwnd);
    Areas a = AreasOf(hwnd);
    if (!Multi(hwnd)) {
        int x = measure.Width(text, 0, s.caret);
        int width = std::max(1, a.text.Width() - 1);
        // When the caret leaves the view, the text jumps by a further third of the width, so that
        // typing or moving on does not scroll at each character. With width 100 and scrollX 0, a
        // caret at 150 gives 150 - 100 + 33 = 83 and shows at 67.
        if (x < s.scrollX) s.scrollX = std::max(0, x - width / 3);
        if (x > s.scrollX + width) s.scrollX = x - width + width / 3;
        // Keeps the end of the text from being scrolled further in than the right edge. In the
        // example above, text just 150 wide limits scrollX to 50, which puts the caret at the
        // edge.
        s.scrollX = std::max(
            0, std::min(s.scrollX, std::max(0, measure.Width(text, 0, text.size()) - width)));
        s.scrollX = std::max(0, s.scrollX);
        return;
    }
    std::vector<EditLine> lines = LinesOf(hwnd, measure, text);
    int line = static_cast<int>(LineOf(lines, s.caret));
    int visible = VisibleLines(hwnd, measure);
    if (line < s.firstLine) s.firstLine = line;
    if (line >= s.firstLine + visible) s.firstLine = line - visible + 1;
    s.firstLine = std::clamp(s.firstLine, 0, MaxFirstLine(hwnd, measure, lines));
}

// Moves the view and leaves the caret where it is, even out of sight. A single-line control has
// one line and so a maximum of 0, which makes this do nothing there.
void ScrollLines(Hwnd hwnd, int delta) {
    EditState& s = State<EditState>(hwnd);
    FontDc font(hwnd);
    EditText measure(font.dc);
    std::vector<EditLine> lines = LinesOf(hwnd, measure, GetWindowText(hwnd));
    int next = std::clamp(s.firstLine + delta, 0, MaxFirstLine(hwnd, measure, lines));
    if (next == s.firstLine) return;
    s.firstLine = next;
    InvalidateRect(hwnd, nullptr, false);
}

// The scroll bar's thumb: top and height within the bar's track.
struct Thumb {
    int top = 0;
    int height = 0;
    int trackTop = 0;
    int trackHeight = 0;
    bool any = false;  // there is something to scroll
};

// Lays the text out again at each call, so the thumb matches the present text and size. With a
// track of 100, 10 visible lines of 40 and firstLine 15, the height is 25 and the top lies 75 * 15
// / 30 = 37 below the track's start.
Thumb ThumbOf(Hwnd hwnd, const EditState& s) {
    FontDc font(hwnd);
    EditText measure(font.dc);
    std::vector<EditLine> lines = LinesOf(hwnd, measure, GetWindowText(hwnd));
    Areas a = AreasOf(hwnd);
    Thumb t;
    t.trackTop = a.bar.top + BarWidth;
    t.trackHeight = std::max(0, a.bar.Height() - 2 * BarWidth);
    int total = static_cast<int>(lines.size());
    int visible = VisibleLines(hwnd, measure);
    int maxFirst = MaxFirstLine(hwnd, measure, lines);
    // Guards the arithmetic below: maxFirst is a divisor, and clamp needs a track no shorter than
    // the smallest thumb, 8. When false, top and height stay 0 and must not be used.
    t.any = maxFirst > 0 && t.trackHeight > 8;
    if (!t.any) return t;
    t.height = std::clamp(t.trackHeight * visible / total, 8, t.trackHeight);
    t.top = t.trackTop + (t.trackHeight - t.height) * s.firstLine / maxFirst;
    return t;
}

void DrawArrow(Hdc dc, const Rect& box, bool up, bool enabled) {
    Rect inner = look::Raised(dc, box);
    look::Fill(dc, inner, look::Face);
    int cx = box.left + box.Width() / 2;
    int cy = box.top + box.Height() / 2;
    ColorRef color = enabled ? look::Text : look::Shadow;
    for (int i = 0; i < 4; ++i) {
        // Row i is 2 * i + 1 pixels wide, from 1 at the tip to 7 at the base. The up arrow grows
        // downwards from cy - 2, the down arrow upwards from cy + 1.
        int row = up ? cy - 2 + i : cy + 1 - i;
        look::Fill(dc, Rect{cx - i, row, cx + i + 1, row + 1}, color);
    }
}

void PaintBar(Hwnd hwnd, Hdc dc, const EditState& s, const Areas& a) {
    Thumb t = ThumbOf(hwnd, s);
    DrawArrow(dc, Rect{a.bar.left, a.bar.top, a.bar.right, a.bar.top + BarWidth}, true, t.any);
    DrawArrow(dc, Rect{a.bar.left, a.bar.bottom - BarWidth, a.bar.right, a.bar.bottom}, false,
              t.any);
    Rect track{a.bar.left, t.trackTop, a.bar.right, t.trackTop + t.trackHeight};
    // The track's dither of face and white, as the originals drew it.
    for (int y = track.top; y < track.bottom; ++y) {
        for (int x = track.left; x < track.right; ++x) {
            look::Fill(dc, Rect{x, y, x + 1, y + 1},
                       ((x + y) & 1) != 0 ? look::Highlight : look::Face);
        }
    }
    if (t.any) {
        Rect thumb{a.bar.left, t.top, a.bar.right, t.top + t.height};
        look::Fill(dc, look::Raised(dc, thumb), look::Face);
    }
}

// Covers the whole control by itself, since CommonMessage answers WM_ERASEBKGND without erasing.
// The order matters: background, then each line, its selected part over it, the caret on top, and
// the bar last.
void Paint(Hwnd hwnd) {
    EditState& s = State<EditState>(hwnd);
    PaintStruct ps;
    Hdc dc = BeginPaint(hwnd, &ps);
    Rect client;
    GetClientRect(hwnd, &client);
    if (Bordered(hwnd)) look::Sunken(dc, client);
    Areas a = AreasOf(hwnd);
    const bool enabled = IsWindowEnabled(hwnd);
    const bool grey = !enabled || ReadOnly(hwnd);
    // Stops at the bar's left edge, as PaintBar fills the bar itself.
    look::Fill(
        dc,
        Rect{a.inner.left, a.inner.top, a.bar.Empty() ? a.inner.right : a.bar.left, a.inner.bottom},
        grey ? look::Face : look::Window);
    SelectObject(dc, FontOf(hwnd));
    SetBkMode(dc, TRANSPARENT);
    EditText measure(dc);
    std::string text = GetWindowText(hwnd);
    std::vector<EditLine> lines = LinesOf(hwnd, measure, text);
    const int lineHeight = measure.LineHeight();
    const std::size_t selFrom = std::min(s.caret, s.anchor);
    const std::size_t selTo = std::max(s.caret, s.anchor);
    const bool showSelection = s.focused && selFrom != selTo;
    int first = Multi(hwnd) ? s.firstLine : 0;
    // A single line is centred vertically; several lines start at the top of the text area.
    int y = Multi(hwnd) ? a.text.top : a.text.top + (a.text.Height() - lineHeight) / 2;
    int originX = a.text.left - (Multi(hwnd) ? 0 : s.scrollX);
    for (int i = first; i < static_cast<int>(lines.size()) && y < a.text.bottom; ++i) {
        const EditLine& line = lines[static_cast<std::size_t>(i)];
        SetTextColor(dc, enabled ? look::Text : look::GrayText);
        measure.Draw(text, line.start, line.end, originX, y, a.text);
        // Cuts the selection down to this line; from < to fails on lines it does not touch.
        std::size_t from = std::max(selFrom, line.start);
        std::size_t to = std::min(selTo, line.end);
        if (showSelection && from < to) {
            // left may lie outside the view when the line is scrolled. The band is clipped, but
            // the second drawing still starts at left, so its glyphs fall exactly on those drawn
            // before.
            int left = originX + measure.Width(text, line.start, from);
            int right = originX + measure.Width(text, line.start, to);
            Rect band{std::max(left, a.text.left), y, std::min(right, a.text.right),
                      std::min(y + lineHeight, a.text.bottom)};
            look::Fill(dc, band, look::Selection);
            SetTextColor(dc, look::SelectionText);
            measure.Draw(text, from, to, left, y, band);
        }
        // LineOf picks one line for each offset, so the caret is not drawn twice at a wrapping
        // point. Limiting it to line.end keeps it at the visible end when the offset lies within
        // the line break.
        if (s.focused && LineOf(lines, s.caret) == static_cast<std::size_t>(i)) {
            int x = originX + measure.Width(text, line.start, std::min(s.caret, line.end));
            if (x >= a.text.left - 1 && x < a.text.right + 1) {
                look::Fill(dc, Rect{x, y, x + 1, std::min(y + lineHeight, a.text.bottom)},
                           look::Text);
            }
        }
        y += lineHeight;
    }
    if (!a.bar.Empty()) PaintBar(hwnd, dc, s, a);
    EndPaint(hwnd, &ps);
}

// Goes straight to DefWindowProc, because a WM_SETTEXT sent through EditProc would put caret,
// selection and scrolling back to the start.
void SetTextKeepingCaret(Hwnd hwnd, const std::string& text) {
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<Lparam>(text.c_str()));
}

// Replaces the selection with `insert` as the user does; false when nothing changed.
bool ReplaceSelection(Hwnd hwnd, const std::string& insert, bool byUser) {
    // Typing and deleting both end here. A program's EM_REPLACESEL comes with byUser false, which
    // skips the limit and the EN_CHANGE notice.
    EditState& s = State<EditState>(hwnd);
    std::string text = GetWindowText(hwnd);
    std::size_t from = std::min(s.caret, s.anchor);
    std::size_t to = std::max(s.caret, s.anchor);
    std::string fitting = insert;
    if (byUser) {
        // The selected characters are about to go, so they do not count. With a limit of 10 and 9
        // characters of which 2 are selected, 7 are kept and 3 may come in; a longer insert is cut
        // to its first 3.
        std::size_t kept =
            CharCount(text, text.size()) - (CharCount(text, to) - CharCount(text, from));
        // A program can set text longer than the limit, and the unsigned subtraction would then
        // wrap round to a huge room.
        std::size_t room = s.limit > kept ? s.limit - kept : 0;
        fitting = insert.substr(0, OffsetOfChar(insert, room));
        // Nothing to put in and nothing to remove, so the parent gets no EN_CHANGE. With a
        // selection, an empty insert still deletes it.
        if (fitting.empty() && from == to) return false;
    }
    text.replace(from, to - from, fitting);
    // The text is stored before ShowCaret, which reads it back to measure the new caret position.
    SetTextKeepingCaret(hwnd, text);
    s.caret = s.anchor = from + fitting.size();
    s.caretX = -1;
    ShowCaret(hwnd, s);
    InvalidateRect(hwnd, nullptr, false);
    // Sent last, when text, caret and scrolling agree, because the parent's handler may query the
    // control at once.
    if (byUser) Notify(hwnd, EN_CHANGE);
    return true;
}

// `to` is a byte offset within the text. Without `extend` the anchor comes along and the selection
// collapses. caretX is left alone, so callers that move sideways must reset it themselves.
void MoveCaret(Hwnd hwnd, std::size_t to, bool extend) {
    EditState& s = State<EditState>(hwnd);
    s.caret = to;
    if (!extend) s.anchor = to;
    ShowCaret(hwnd, s);
    InvalidateRect(hwnd, nullptr, false);
}

// Up and down by `lines` lines, keeping the column.
void MoveVertically(Hwnd hwnd, int lines, bool extend) {
    EditState& s = State<EditState>(hwnd);
    FontDc font(hwnd);
    EditText measure(font.dc);
    std::string text = GetWindowText(hwnd);
    std::vector<EditLine> layout = LinesOf(hwnd, measure, text);
    std::size_t line = LineOf(layout, s.caret);
    if (s.caretX < 0) s.caretX = measure.Width(text, layout[line].start, s.caret);
    // Steps past either end stop at the first or last line, so a page near the end still moves as
    // far as it can.
    int target = std::clamp(static_cast<int>(line) + lines, 0, static_cast<int>(layout.size()) - 1);
    const EditLine& t = layout[static_cast<std::size_t>(target)];
    int keep = s.caretX;
    MoveCaret(hwnd, measure.OffsetAt(text, t.start, t.end, keep), extend);
    s.caretX = keep;
}

// Text and layout are taken once, before any movement; `line` is the caret's line at the time of
// the key press. Horizontal keys clear caretX afterwards, while the vertical ones keep it.
void KeyDown(Hwnd hwnd, int vk) {
    EditState& s = State<EditState>(hwnd);
    const bool shift = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool ctrl = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
    std::string text = GetWindowText(hwnd);
    FontDc font(hwnd);
    EditText measure(font.dc);
    std::vector<EditLine> lines = LinesOf(hwnd, measure, text);
    const EditLine& line = lines[LineOf(lines, s.caret)];
    switch (vk) {
        case VK_LEFT:
            // Without Shift, an arrow first collapses a selection to its edge on that side and
            // goes no further.
            if (!shift && s.caret != s.anchor) {
                MoveCaret(hwnd, std::min(s.caret, s.anchor), false);
            } else {
                MoveCaret(hwnd, PreviousChar(text, s.caret), shift);
            }
            s.caretX = -1;
            break;
        case VK_RIGHT:
            if (!shift && s.caret != s.anchor) {
                MoveCaret(hwnd, std::max(s.caret, s.anchor), false);
            } else {
                std::size_t next = s.caret;
                // Over a line break in one step.
                if (next < text.size() && text[next] == '\r' && next + 1 < text.size() &&
                    text[next + 1] == '\n') {
                    next += 2;
                } else {
                    next = NextChar(text, next);
                }
                MoveCaret(hwnd, next, shift);
            }
            s.caretX = -1;
            break;
        case VK_HOME:
            MoveCaret(hwnd, ctrl ? 0 : line.start, shift);
            s.caretX = -1;
            break;
        case VK_END:
            MoveCaret(hwnd, ctrl ? text.size() : line.end, shift);
            s.caretX = -1;
            break;
        case VK_UP:
            if (Multi(hwnd)) MoveVertically(hwnd, -1, shift);
            break;
        case VK_DOWN:
            if (Multi(hwnd)) MoveVertically(hwnd, 1, shift);
            break;
        case VK_PRIOR:
            if (Multi(hwnd)) {
                int page = VisibleLines(hwnd, measure);
                // View and caret move by the same number of lines, so away from the ends the caret
                // keeps its row on the screen. Moving the caret alone would scroll just enough to
                // bring it in at the edge.
                ScrollLines(hwnd, -page);
                MoveVertically(hwnd, -page, shift);
            }
            break;
        case VK_NEXT:
            if (Multi(hwnd)) {
                int page = VisibleLines(hwnd, measure);
                ScrollLines(hwnd, page);
                MoveVertically(hwnd, page, shift);
            }
            break;
        case VK_DELETE:
            if (ReadOnly(hwnd)) break;
            // Turns the next character into a selection, so one path serves both cases. At the end
            // of the text the selection stays empty and ReplaceSelection changes nothing.
            if (s.caret == s.anchor) s.anchor = NextChar(text, s.caret);
            ReplaceSelection(hwnd, "", true);
            break;
        default:
            break;
    }
}

// Takes a whole code point. Backspace and Enter arrive as characters too and must be dealt with
// before the filter that drops control characters.
void Char(Hwnd hwnd, std::uint32_t c) {
    if (ReadOnly(hwnd)) return;
    EditState& s = State<EditState>(hwnd);
    if (c == VK_BACK) {
        std::string text = GetWindowText(hwnd);
        if (s.caret == s.anchor) {
            if (s.caret == 0) return;
            s.anchor = PreviousChar(text, s.caret);
            // Takes CR and LF together: in "a\r\nb" with the caret at 3, the anchor goes to 2 and
            // then to 1, which leaves "ab".
            if (s.anchor > 0 && text[s.anchor] == '\n' && text[s.anchor - 1] == '\r') --s.anchor;
        }
        ReplaceSelection(hwnd, "", true);
        return;
    }
    if (c == '\r') {
        // Enter starts a new line only with ES_WANTRETURN; GetDialogCode claims the key from the
        // dialog under the same style.
        if (Multi(hwnd) && (GetWindowStyle(hwnd) & ES_WANTRETURN) != 0) {
            ReplaceSelection(hwnd, "\r\n", true);
        }
        return;
    }
    // Drops control characters, Tab among them, and values that are not Unicode scalar values and
    // so have no UTF-8 form.
    if (c < 0x20 || c == 0x7F || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return;
    // Filters typed characters only; text set by the program may hold anything.
    if ((GetWindowStyle(hwnd) & ES_NUMBER) != 0 && (c < '0' || c > '9')) return;
    ReplaceSelection(hwnd, Utf8Of(c), true);
}

// Turns client coordinates into a byte offset, also for points outside the control, which occur
// while a drag holds the capture.
std::size_t OffsetAtPoint(Hwnd hwnd, int x, int y) {
    EditState& s = State<EditState>(hwnd);
    FontDc font(hwnd);
    EditText measure(font.dc);
    std::string text = GetWindowText(hwnd);
    std::vector<EditLine> lines = LinesOf(hwnd, measure, text);
    Areas a = AreasOf(hwnd);
    int index = 0;
    if (Multi(hwnd)) {
        index = s.firstLine + (y - a.text.top) / std::max(1, measure.LineHeight());
        index = std::clamp(index, 0, static_cast<int>(lines.size()) - 1);
    }
    const EditLine& line = lines[static_cast<std::size_t>(index)];
    int originX = a.text.left - (Multi(hwnd) ? 0 : s.scrollX);
    return measure.OffsetAt(text, line.start, line.end, x - originX);
}

BarPart BarPartAt(Hwnd hwnd, int x, int y) {
    Areas a = AreasOf(hwnd);
    if (a.bar.Empty() || x < a.bar.left || x >= a.bar.right || y < a.bar.top || y >= a.bar.bottom) {
        return BarPart::None;
    }
    // The arrows are tested before the thumb is worked out, so they are hit even when there is
    // nothing to scroll.
    if (y < a.bar.top + BarWidth) return BarPart::Up;
    if (y >= a.bar.bottom - BarWidth) return BarPart::Down;
    Thumb t = ThumbOf(hwnd, State<EditState>(hwnd));
    if (!t.any) return BarPart::None;
    if (y < t.top) return BarPart::PageUp;
    if (y >= t.top + t.height) return BarPart::PageDown;
    return BarPart::Thumb;
}

void DoBarPart(Hwnd hwnd, BarPart part) {
    FontDc font(hwnd);
    EditText measure(font.dc);
    // One line less than fits, so that a line of the old page stays in view for orientation.
    int page = std::max(1, VisibleLines(hwnd, measure) - 1);
    switch (part) {
        case BarPart::Up:
            ScrollLines(hwnd, -1);
            break;
        case BarPart::Down:
            ScrollLines(hwnd, 1);
            break;
        case BarPart::PageUp:
            ScrollLines(hwnd, -page);
            break;
        case BarPart::PageDown:
            ScrollLines(hwnd, page);
            break;
        default:
            break;
    }
}

void DragThumb(Hwnd hwnd, int y) {
    EditState& s = State<EditState>(hwnd);
    Thumb t = ThumbOf(hwnd, s);
    // Rules out a zero divisor below, which a thumb as tall as the track would give.
    if (!t.any || t.trackHeight <= t.height) return;
    FontDc font(hwnd);
    EditText measure(font.dc);
    std::vector<EditLine> lines = LinesOf(hwnd, measure, GetWindowText(hwnd));
    int maxFirst = MaxFirstLine(hwnd, measure, lines);
    int top = std::clamp(y - s.thumbGrab, t.trackTop, t.trackTop + t.trackHeight - t.height);
    // The reverse of ThumbOf, with half the divisor added to round to the nearest line. A thumb 37
    // below the track's start, with 75 pixels of travel and a maximum of 30, gives (1110 + 37) /
    // 75 = 15.
    int first = ((top - t.trackTop) * maxFirst + (t.trackHeight - t.height) / 2) /
                (t.trackHeight - t.height);
    if (first != s.firstLine) {
        s.firstLine = first;
        InvalidateRect(hwnd, nullptr, false);
    }
}

// The bar is tried before `twice` is looked at, so quick clicks on an arrow count as separate
// presses and not as a word selection.
void MouseDown(Hwnd hwnd, Lparam lParam, bool twice) {
    EditState& s = State<EditState>(hwnd);
    int x = XOfLparam(lParam);
    int y = YOfLparam(lParam);
    SetFocus(hwnd);
    BarPart part = BarPartAt(hwnd, x, y);
    if (part != BarPart::None) {
        s.barPart = part;
        // With the capture, the release reaches this window even when the mouse has left it, so
        // MouseUp can end the press.
        SetCapture(hwnd);
        if (part == BarPart::Thumb) {
            // Remembers the distance from the thumb's top so that it does not jump to the mouse:
            // grabbed 8 pixels down, it stays 8 pixels above the pointer.
            s.thumbGrab = y - ThumbOf(hwnd, s).top;
        } else {
            DoBarPart(hwnd, part);
            // Acts at once, then waits 400 ms before repeating; WM_TIMER shortens the interval to
            // 60 ms.
            SetTimer(hwnd, RepeatTimer, 400, nullptr);
        }
        return;
    }
    if (twice) {
        // A double click takes the word under the mouse.
        std::string text = GetWindowText(hwnd);
        std::size_t at = OffsetAtPoint(hwnd, x, y);
        auto word = [&](std::size_t i) {
            return i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' &&
                   text[i] != '\n';
        };
        // Extends both ways to the nearest blank or line break: in "ab cd", offset 4 gives 3 to 5.
        // Between two blanks both ends stay put and the selection is empty.
        std::size_t from = at;
        while (from > 0 && word(from - 1))
            --from;
        std::size_t to = at;
        while (word(to))
            ++to;
        // The anchor is set first because MoveCaret with `extend` leaves it as it is.
        s.anchor = from;
        MoveCaret(hwnd, to, true);
        return;
    }
    const bool shift = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    // With Shift the old anchor stays, so the click extends the selection; otherwise it is the new
    // anchor for the drag that may follow.
    MoveCaret(hwnd, OffsetAtPoint(hwnd, x, y), shift);
    s.caretX = -1;
    s.selecting = true;
    SetCapture(hwnd);
}

void MouseMove(Hwnd hwnd, Lparam lParam) {
    EditState& s = State<EditState>(hwnd);
    if (s.barPart == BarPart::Thumb) {
        DragThumb(hwnd, YOfLparam(lParam));
    } else if (s.selecting) {
        MoveCaret(hwnd, OffsetAtPoint(hwnd, XOfLparam(lParam), YOfLparam(lParam)), true);
    }
}

// Ends a text drag or a press on the bar, whichever is under way. WM_KILLFOCUS calls it as well,
// so it must do no harm when neither is. The fields are cleared last because the tests above need
// them.
void MouseUp(Hwnd hwnd) {
    EditState& s = State<EditState>(hwnd);
    if (s.barPart != BarPart::None) KillTimer(hwnd, RepeatTimer);
    if (s.selecting || s.barPart != BarPart::None) ReleaseCapture();
    s.selecting = false;
    s.barPart = BarPart::None;
}

// EM_SETSEL with character positions; -1 as the end (or a start of -1) selects to the end.
void SetSelection(Hwnd hwnd, Wparam start, Lparam end) {
    EditState& s = State<EditState>(hwnd);
    std::string text = GetWindowText(hwnd);
    auto offset = [&](std::intptr_t chars) {
        return chars < 0 ? text.size() : OffsetOfChar(text, static_cast<std::size_t>(chars));
    };
    // The anchor takes the start and the caret the end, so 0 and -1 select everything with the
    // caret, and hence the view, at the end of the text.
    s.anchor = offset(static_cast<std::intptr_t>(start));
    s.caret = offset(static_cast<std::intptr_t>(end));
    ShowCaret(hwnd, s);
    InvalidateRect(hwnd, nullptr, false);
}

// Tells the dialog which keys to leave to the control: characters and arrows, but not Tab, which
// goes on moving the focus. DLGC_HASSETSEL marks a control that takes EM_SETSEL; a read-only
// multi-line edit does not report it.
Lresult GetDialogCode(Hwnd hwnd, Lparam lParam) {
    Lresult code = DLGC_WANTCHARS | DLGC_WANTARROWS;
    if (!Multi(hwnd)) return code | DLGC_HASSETSEL;
    const Msg* msg = reinterpret_cast<const Msg*>(lParam);
    // lParam is null when the question is not about a particular message. Enter is claimed only
    // for its own key press; otherwise it stays with the dialog's default button.
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN &&
        (GetWindowStyle(hwnd) & ES_WANTRETURN) != 0) {
        code |= DLGC_WANTALLKEYS;
    }
    if (!ReadOnly(hwnd)) code |= DLGC_HASSETSEL;
    return code;
}

Lresult EditProc(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam) {
    // WM_SETTEXT is held back because CommonMessage would answer it and return before the caret
    // and scrolling below are reset.
    if (msg != WM_SETTEXT) {
        if (Lresult result = 0; CommonMessage(hwnd, msg, wParam, lParam, &result)) return result;
    }
    switch (msg) {
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case WM_SETTEXT: {
            Lresult done = DefWindowProc(hwnd, msg, wParam, lParam);
            EditState& s = State<EditState>(hwnd);
            // Old offsets may lie beyond the end of the new text. Limit and focus do not depend on
            // the text and stay.
            s.caret = s.anchor = 0;
            s.scrollX = 0;
            s.firstLine = 0;
            s.caretX = -1;
            InvalidateRect(hwnd, nullptr, false);
            return done;
        }
        case WM_SIZE:
            InvalidateRect(hwnd, nullptr, false);
            return 0;
        case WM_SETFOCUS:
            State<EditState>(hwnd).focused = true;
            InvalidateRect(hwnd, nullptr, false);
            return 0;
        case WM_KILLFOCUS:
            State<EditState>(hwnd).focused = false;
            // A drag or repeat must not go on once the focus is elsewhere.
            MouseUp(hwnd);
            InvalidateRect(hwnd, nullptr, false);
            return 0;
        case WM_KEYDOWN:
            KeyDown(hwnd, static_cast<int>(wParam));
            return 0;
        case WM_CHAR:
            Char(hwnd, static_cast<std::uint32_t>(wParam));
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            MouseDown(hwnd, lParam, msg == WM_LBUTTONDBLCLK);
            return 0;
        case WM_MOUSEMOVE:
            MouseMove(hwnd, lParam);
            return 0;
        case WM_LBUTTONUP:
            MouseUp(hwnd);
            return 0;
        case WM_TIMER:
            if (wParam == RepeatTimer) {
                EditState& s = State<EditState>(hwnd);
                // A tick may still arrive after the press has ended, and the thumb needs no
                // repeating.
                if (s.barPart == BarPart::None || s.barPart == BarPart::Thumb) {
                    KillTimer(hwnd, RepeatTimer);
                } else {
                    DoBarPart(hwnd, s.barPart);
                    // Setting a timer with the same id replaces the running one, so the first 400
                    // ms wait turns into 60 ms steps.
                    SetTimer(hwnd, RepeatTimer, 60, nullptr);
                }
            }
            return 0;
        case WM_MOUSEWHEEL:
            if (!Multi(hwnd)) return DefWindowProc(hwnd, msg, wParam, lParam);
            // The signed high word is positive when the wheel turns away from the user: one notch
            // of 120 gives -3, three lines up. Multiplying before dividing keeps smaller turns, so
            // 40 still gives -1.
            ScrollLines(hwnd, -3 * static_cast<std::int16_t>(HiWord(wParam)) / WHEEL_DELTA);
            return 0;
        case WM_VSCROLL:
        case EM_SCROLL:
            switch (LoWord(wParam)) {
                case SB_LINEUP:
                    DoBarPart(hwnd, BarPart::Up);
                    break;
                case SB_LINEDOWN:
                    DoBarPart(hwnd, BarPart::Down);
                    break;
                case SB_PAGEUP:
                    DoBarPart(hwnd, BarPart::PageUp);
                    break;
                case SB_PAGEDOWN:
                    DoBarPart(hwnd, BarPart::PageDown);
                    break;
                case SB_TOP:
                    // Far beyond any line count, yet halved so that adding firstLine cannot
                    // overflow; ScrollLines clamps the sum.
                    ScrollLines(hwnd, INT_MIN / 2);
                    break;
                case SB_BOTTOM:
                    ScrollLines(hwnd, INT_MAX / 2);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_GETDLGCODE:
            return GetDialogCode(hwnd, lParam);
        case EM_SETSEL:
            SetSelection(hwnd, wParam, lParam);
            return 0;
        case EM_GETSEL: {
            const EditState& s = State<EditState>(hwnd);
            std::string text = GetWindowText(hwnd);
            std::size_t from = CharCount(text, std::min(s.caret, s.anchor));
            std::size_t to = CharCount(text, std::max(s.caret, s.anchor));
            // Start in the low word and end in the high word, in characters: a selection from 3 to
            // 10 gives 0x000A0003.
            return static_cast<Lresult>((from & 0xFFFF) | ((to & 0xFFFF) << 16));
        }
        case EM_REPLACESEL:
            if (lParam != 0) ReplaceSelection(hwnd, reinterpret_cast<const char*>(lParam), false);
            return 0;
        case EM_LIMITTEXT:
            // Zero does not forbid typing but sets this large limit. Text already longer is not
            // cut.
            State<EditState>(hwnd).limit = wParam == 0 ? 0x7FFFFFFE : wParam;
            return 0;
        case EM_GETLIMITTEXT:
            return static_cast<Lresult>(State<EditState>(hwnd).limit);
        case EM_SETREADONLY:
            // The style bit is the only record of the mode; ReadOnly() reads it each time, and the
            // repaint changes the background.
            SetWindowStyle(hwnd, wParam != 0 ? GetWindowStyle(hwnd) | ES_READONLY
                                             : GetWindowStyle(hwnd) & ~ES_READONLY);
            InvalidateRect(hwnd, nullptr, false);
            return 1;
        case EM_GETLINECOUNT: {
            FontDc font(hwnd);
            EditText measure(font.dc);
            return static_cast<Lresult>(LinesOf(hwnd, measure, GetWindowText(hwnd)).size());
        }
        case EM_GETFIRSTVISIBLELINE:
            return State<EditState>(hwnd).firstLine;
        case EM_LINESCROLL:
            ScrollLines(hwnd, static_cast<int>(lParam));
            return 1;
        case EM_SCROLLCARET:
            ShowCaret(hwnd, State<EditState>(hwnd));
            InvalidateRect(hwnd, nullptr, false);
            return 1;
        case WM_DESTROY:
            KillTimer(hwnd, RepeatTimer);
            // Frees the state, so nothing may use a reference to it afterwards, and a later
            // State() call would allocate a new one. The timer is stopped first, as its handler
            // asks for the state.
            ForgetState<EditState>(hwnd);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

void RegisterEdit() {
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and selecting a word would not
    // work.
    RegisterControlClass(WC_EDIT, EditProc, CS_DBLCLKS);
}

}  // namespace plat::controls
