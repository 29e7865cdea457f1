/*
 * Measures, wraps and draws the text of an edit control, working in byte offsets into UTF-8
 * strings. Width, OffsetAt and Draw all walk the text through Runs, so tabs land on the same
 * pixels whether text is measured, hit-tested or painted. Layout cuts the text into lines by
 * asking Width how much fits. Tab stops count from the `from` offset of a call, so positions agree
 * between calls only when they pass the same line start. The text is handed in each time; the
 * object keeps just the device context and two font metrics.
 */
#include "platform/windows/controls/edit_text.h"

#include <algorithm>

namespace plat::controls {

namespace {

bool IsBreak(char c) {
    return c == '\r' || c == '\n';
}

// Offset after the line break at `at` (CR LF counts as one).
std::size_t AfterBreak(const std::string& text, std::size_t at) {
    // The size check comes before the look at the next byte, so a CR that ends the text counts as
    // a break of one byte.
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') return at + 2;
    return at + 1;
}

}  // namespace

std::size_t NextChar(const std::string& text, std::size_t at) {
    if (at >= text.size()) return text.size();
    ++at;
    // UTF-8 continuation bytes have the form 10xxxxxx. For the bytes C3 A9, a start at 0 steps to
    // 1, skips A9 and returns 2.
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        ++at;
    return at;
}

std::size_t PreviousChar(const std::string& text, std::size_t at) {
    if (at == 0) return 0;
    --at;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

std::size_t CharCount(const std::string& text, std::size_t at) {
    std::size_t n = 0;
    // An offset inside a character counts that character too: with the two bytes C3 A9, `at` = 1
    // gives 1.
    for (std::size_t i = 0; i < std::min(at, text.size()); i = NextChar(text, i))
        ++n;
    return n;
}

std::size_t OffsetOfChar(const std::string& text, std::size_t n) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < n && at < text.size(); ++i)
        at = NextChar(text, at);
    return at;
}

EditText::EditText(Hdc hdc) : hdc_(hdc) {
    TextMetric tm;
    if (GetTextMetrics(hdc, &tm)) {
        // At least 1, because Runs divides by the tab width. If the metrics can't be read, the
        // defaults in the class stay in force.
        tabWidth_ = std::max(1, 8 * tm.aveCharWidth);
        lineHeight_ = tm.height;
    }
}

// Walks text[from, to) in runs between tabs: `run` gets each run's text and the pen position
// where it starts; tabs move the pen to the next stop. Returns the pen at the end.
template <class Run>
int EditText::Runs(const std::string& text, std::size_t from, std::size_t to, Run run) const {
    int pen = 0;
    std::size_t start = from;
    while (start < to) {
        std::size_t tab = text.find('\t', start);
        std::size_t stop = tab == std::string::npos || tab >= to ? to : tab;
        if (stop > start) {
            const std::string part = text.substr(start, stop - start);
            run(part, pen);
            int w = 0;
            int h = 0;
            GetTextExtent(hdc_, part, &w, &h);
            pen += w;
        }
        if (stop == to) break;
        // A tab moves the pen even when it already sits on a stop: with stops every 48 pixels, 47
        // goes to 48 and 48 goes to 96.
        pen = (pen / tabWidth_ + 1) * tabWidth_;
        start = stop + 1;
    }
    return pen;
}

int EditText::Width(const std::string& text, std::size_t from, std::size_t to) const {
    return Runs(text, from, to, [](const std::string&, int) {});
}

std::size_t EditText::OffsetAt(const std::string& text, std::size_t from, std::size_t to,
                               int x) const {
    int left = 0;
    for (std::size_t at = from; at < to;) {
        std::size_t next = NextChar(text, at);
        int right = Width(text, from, next);
        // The middle of the character decides: for one spanning 10 to 16, x = 12 gives the offset
        // before it, while 13 goes on to the next.
        if (x < (left + right) / 2) return at;
        left = right;
        at = next;
    }
    return to;
}

void EditText::Draw(const std::string& text, std::size_t from, std::size_t to, int x, int y,
                    const Rect& clip) const {
    Runs(text, from, to, [&](const std::string& part, int pen) {
        ExtTextOut(hdc_, x + pen, y, ETO_CLIPPED, &clip, part);
    });
}

std::vector<EditLine> EditText::Layout(const std::string& text, int wrapWidth) const {
    std::vector<EditLine> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t brk = start;
        while (brk < text.size() && !IsBreak(text[brk]))
            ++brk;
        // The paragraph text[start, brk), wrapped.
        std::size_t lineStart = start;
        while (wrapWidth > 0 && Width(text, lineStart, brk) > wrapWidth) {
            // The longest run of whole words that fits; a word longer than the width is cut.
            std::size_t fit = lineStart;
            std::size_t lastSpace = std::string::npos;
            for (std::size_t at = lineStart; at < brk;) {
                std::size_t next = NextChar(text, at);
                if (Width(text, lineStart, next) > wrapWidth) break;
                if (text[at] == ' ' || text[at] == '\t') lastSpace = at;
                fit = next;
                at = next;
            }
            // Takes one character even if it is wider than the line; otherwise lineStart would not
            // advance and the loop would not end.
            if (fit == lineStart) fit = NextChar(text, lineStart);
            std::size_t end = fit;
            std::size_t next = fit;
            // The cut fell inside a word, so go back to the last blank. If "one two t" fits of
            // "one two three", fit is 9 and lastSpace 7: the line ends at 7 and the next starts at
            // 8.
            if (lastSpace != std::string::npos && fit < brk && text[fit] != ' ') {
                end = lastSpace;
                next = lastSpace + 1;
            }
            // Spaces at the wrap belong to neither line; they lie between `end` and `next`.
            while (next < brk && text[next] == ' ')
                ++next;
            lines.push_back(EditLine{lineStart, end, next});
            lineStart = next;
        }
        // Text ending in a break gets an empty last line: "a\n" yields [0, 1) and [2, 2).
        if (brk >= text.size()) {
            lines.push_back(EditLine{lineStart, brk, brk});
            return lines;
        }
        std::size_t after = AfterBreak(text, brk);
        lines.push_back(EditLine{lineStart, brk, after});
        start = after;
    }
}

}  // namespace plat::controls
