// The text of an edit control laid out in lines: measuring with tab stops, wrapping at the
// width, and going between byte offsets, characters and pixels. Internal to the edit control.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/drawing/gdi.h"

namespace plat::controls {

// One line on screen: text[start, end) without its line break; `next` starts the next line.
struct EditLine {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t next = 0;
};

class EditText {
  public:
    // Measures with the font selected into `hdc`; tab stops every eight average characters.
    explicit EditText(Hdc hdc);

    // Lines of `text`: broken at CR LF, LF and CR, and where a word would pass `wrapWidth`
    // (no wrapping when it is 0 or less). Always at least one line.
    std::vector<EditLine> Layout(const std::string& text, int wrapWidth) const;
    // Width of text[from, to), tabs stopping from `from`.
    int Width(const std::string& text, std::size_t from, std::size_t to) const;
    // The character boundary of text[from, to) nearest to x pixels from `from`.
    std::size_t OffsetAt(const std::string& text, std::size_t from, std::size_t to, int x) const;
    // Draws text[from, to) at (x, y), clipped to `clip`, tabs expanded.
    void Draw(const std::string& text, std::size_t from, std::size_t to, int x, int y,
              const Rect& clip) const;
    int LineHeight() const { return lineHeight_; }

  private:
    template <class Run>
    int Runs(const std::string& text, std::size_t from, std::size_t to, Run run) const;

    Hdc hdc_;
    int tabWidth_ = 48;
    int lineHeight_ = 13;
};

// Character boundaries in UTF-8 text.
std::size_t NextChar(const std::string& text, std::size_t at);
std::size_t PreviousChar(const std::string& text, std::size_t at);
// Characters (code points) in text[0, at), and the byte offset of the n-th character.
std::size_t CharCount(const std::string& text, std::size_t at);
std::size_t OffsetOfChar(const std::string& text, std::size_t n);

}  // namespace plat::controls
