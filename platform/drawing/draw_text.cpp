// DrawText: lines, word breaks, tabs, alignment and the '&' mnemonic, on ExtTextOut.
#include <algorithm>
#include <vector>

#include "platform/core/text_units.h"
#include "platform/drawing/gdi.h"

namespace plat {

namespace {

constexpr std::size_t None = std::string::npos;

struct Line {
    std::string text;              // without the '&' prefixes; tabs kept
    std::size_t underline = None;  // byte index of the underlined character
};

// Measures and draws single lines for one context and format. Width and Draw step through tabs in
// the same way, and must go on doing so, or aligned and wrapped lines would not match what is
// drawn.
class Layout {
  public:
    Layout(Hdc hdc, std::uint32_t format) : hdc_(hdc), expandTabs_((format & DT_EXPANDTABS) != 0) {
        GetTextMetrics(hdc, &metrics_);
        // At least 1, since Width and Draw divide by it.
        tabWidth_ = std::max(1, 8 * metrics_.aveCharWidth);
    }

    const TextMetric& Metrics() const { return metrics_; }

    int Width(const std::string& text) const {
        int pen = 0;
        std::size_t start = 0;
        for (;;) {
            std::size_t tab = expandTabs_ ? text.find('\t', start) : None;
            pen += PartWidth(text.substr(start, tab == None ? None : tab - start));
            if (tab == None) return pen;
            // Moves to the next tab stop, always forward: with stops every 40 pixels, a pen at 35
            // goes to 40 and a pen at 40 goes to 80.
            pen = (pen / tabWidth_ + 1) * tabWidth_;
            start = tab + 1;
        }
    }

    void Draw(const Line& line, int x, int y, const Rect* clip) const {
        // Without a clip rectangle the text is still held inside the context's own clip by
        // ExtTextOut.
        const std::uint32_t options = clip != nullptr ? ETO_CLIPPED : 0;
        int pen = 0;
        std::size_t start = 0;
        for (;;) {
            std::size_t tab = expandTabs_ ? line.text.find('\t', start) : None;
            std::string part = line.text.substr(start, tab == None ? None : tab - start);
            if (!part.empty()) ExtTextOut(hdc_, x + pen, y, options, clip, part);
            // The underline belongs to just one part between tabs, so its byte index is made
            // relative to that part before measuring the text in front of it.
            if (line.underline != None && line.underline >= start &&
                (tab == None || line.underline < tab)) {
                std::size_t at = line.underline - start;
                Underline(x + pen + PartWidth(part.substr(0, at)),
                          PartWidth(part.substr(at, Utf8CharLength(part, at))), y, clip);
            }
            pen += PartWidth(part);
            if (tab == None) return;
            pen = (pen / tabWidth_ + 1) * tabWidth_;
            start = tab + 1;
        }
    }

  private:
    // An empty part is 0 wide without asking for a measurement, as happens between two tabs in a
    // row.
    int PartWidth(const std::string& part) const {
        int w = 0;
        int h = 0;
        if (!part.empty()) GetTextExtent(hdc_, part, &w, &h);
        return w;
    }

    void Underline(int x, int width, int y, const Rect* clip) const {
        // A bar one pixel high, just below the baseline. FillRect knows only the context's clip,
        // so the caller's rectangle is applied here by hand.
        Rect bar{x, y + metrics_.ascent + 1, x + width, y + metrics_.ascent + 2};
        if (clip != nullptr) {
            bar.left = std::max(bar.left, clip->left);
            bar.right = std::min(bar.right, clip->right);
            bar.top = std::max(bar.top, clip->top);
            bar.bottom = std::min(bar.bottom, clip->bottom);
        }
        if (bar.Empty()) return;
        Hbrush brush = CreateSolidBrush(GetTextColor(hdc_));
        FillRect(hdc_, &bar, brush);
        // The brush was never selected into the context, so it can be deleted at once.
        DeleteObject(brush);
    }

    Hdc hdc_;
    bool expandTabs_;
    int tabWidth_ = 8;
    TextMetric metrics_;
};

// The text split at line ends (one line when single), '&' prefixes taken out.
std::vector<Line> SplitLines(const std::string& text, std::uint32_t format) {
    const bool single = (format & DT_SINGLELINE) != 0;
    const bool prefixes = (format & DT_NOPREFIX) == 0;
    std::vector<Line> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            // A single line keeps a blank for each line end character, so "\r\n" gives two.
            if (single) {
                lines.back().text += ' ';
                continue;
            }
            // "\r\n" counts as one line end; a lone '\r' or '\n' counts too.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
            continue;
        }
        if (prefixes && c == '&') {
            // "&&" gives one '&'. Otherwise the '&' is dropped and the next character's place is
            // noted, a later one replacing an earlier: "&File" becomes "File" with underline 0. A
            // '&' at the very end just vanishes.
            if (i + 1 < text.size() && text[i + 1] == '&') {
                lines.back().text += '&';
                ++i;
            } else if (i + 1 < text.size()) {
                lines.back().underline = lines.back().text.size();
            }
            continue;
        }
        lines.back().text += c;
    }
    return lines;
}

// Breaks a line where a word would pass `width`; words longer than the width are cut.
std::vector<Line> WrapLine(const Layout& layout, const Line& line, int width) {
    std::vector<Line> out;
    std::size_t start = 0;
    const std::string& t = line.text;
    // The second condition lets an empty line through once, so blank lines keep their height.
    while (start < t.size() || out.empty()) {
        // Find the longest prefix from start that fits, ending at a blank when possible.
        std::size_t end = start;
        std::size_t lastBreak = None;
        while (end < t.size()) {
            std::size_t next = end + Utf8CharLength(t, end);
            // The first character is taken even when it is too wide, so every pass moves on. Steps
            // are whole UTF-8 characters, so a cut never splits one.
            if (layout.Width(t.substr(start, next - start)) > width && end > start) break;
            if (t[end] == ' ' || t[end] == '\t') lastBreak = end;
            end = next;
        }
        std::size_t cut = end;
        std::size_t resume = end;
        if (end < t.size() && lastBreak != None && lastBreak > start) {
            cut = lastBreak;
            resume = lastBreak;
        }
        // Blanks at the break belong to neither piece. A tab is not skipped and opens the next
        // piece.
        while (resume < t.size() && t[resume] == ' ')
            ++resume;
        Line piece;
        piece.text = t.substr(start, cut - start);
        if (line.underline != None && line.underline >= start && line.underline < cut) {
            piece.underline = line.underline - start;
        }
        out.push_back(piece);
        if (resume == start) break;
        start = resume;
        if (start >= t.size()) break;
    }
    return out;
}

}  // namespace

// Splits the text, wraps it if asked, then either measures or draws line by line. The result is
// the height of the lines in both cases, even where they run past the rectangle.
int DrawText(Hdc hdc, const std::string& text, Rect* rect, std::uint32_t format) {
    if (hdc == nullptr || rect == nullptr) return 0;
    Layout layout(hdc, format);
    std::vector<Line> lines = SplitLines(text, format);
    if ((format & DT_WORDBREAK) != 0 && (format & DT_SINGLELINE) == 0) {
        std::vector<Line> wrapped;
        for (const Line& line : lines) {
            // A rectangle with no width still wraps, at 1 pixel, which puts one character on a
            // line.
            for (Line& piece : WrapLine(layout, line, std::max(1, rect->Width())))
                wrapped.push_back(std::move(piece));
        }
        lines = std::move(wrapped);
    }
    const int lineHeight = layout.Metrics().height;
    const int total = lineHeight * static_cast<int>(lines.size());
    // Only right and bottom are set, from the top left corner the caller gave; nothing is drawn.
    // The width on entry still decides where lines wrap.
    if ((format & DT_CALCRECT) != 0) {
        int widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, layout.Width(line.text));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    int y = rect->top;
    if ((format & DT_SINGLELINE) != 0) {
        // Vertical placement needs DT_SINGLELINE. A rectangle 30 high and a line of 14 start the
        // text 8 below the top; DT_BOTTOM wins if both are given.
        if ((format & DT_VCENTER) != 0) y = rect->top + (rect->Height() - lineHeight) / 2;
        if ((format & DT_BOTTOM) != 0) y = rect->bottom - lineHeight;
    }
    const Rect* clip = (format & DT_NOCLIP) != 0 ? nullptr : rect;
    for (const Line& line : lines) {
        int width = layout.Width(line.text);
        int x = rect->left;
        if ((format & DT_CENTER) != 0) x = rect->left + (rect->Width() - width) / 2;
        // Tested after DT_CENTER, so right alignment wins when both flags are set.
        if ((format & DT_RIGHT) != 0) x = rect->right - width;
        layout.Draw(line, x, y, clip);
        y += lineHeight;
    }
    return total;
}

}  // namespace plat
