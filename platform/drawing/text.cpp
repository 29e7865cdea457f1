// Text: DejaVu Sans (bold: DejaVu Sans Bold), drawn without smoothing as on the handheld.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/drawing/detail.h"

namespace plat::detail {

namespace {

const char* const RegularPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};
const char* const BoldPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
};

// Taken by each public function here before it touches a font or the font table. The mutex is not
// recursive, so a function that holds it must not call MeasureText, FontMetrics or DrawText.
std::mutex& TextMutex() {
    static auto& mutex = *new std::mutex;  // outlives every thread
    return mutex;
}

// The lambda runs once, on the first call, and its answer is kept: a failed start is reported once
// and not tried again.
bool EngineReady() {
    static bool ready = [] {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            std::fprintf(stderr, "text: cannot start the font engine: %s\n", TTF_GetError());
            return false;
        }
        return true;
    }();
    return ready;
}

// The path from the environment is tried first, then the fixed list in order; the first font that
// opens wins, since later paths are skipped once f is set. SDL_ttf scales the size by dpi / 72, so
// size 12 at 96 dpi gives 16 pixels per em.
TTF_Font* OpenFont(const FontLook& look) {
    TTF_Font* f = nullptr;
    if (const char* path = std::getenv(look.bold ? "BUNDLE_BOLD_FONT" : "BUNDLE_FONT")) {
        f = TTF_OpenFontDPI(path, look.pixelSize, look.dpi, look.dpi);
    }
    for (const char* path : look.bold ? BoldPaths : RegularPaths) {
        if (f == nullptr) f = TTF_OpenFontDPI(path, look.pixelSize, look.dpi, look.dpi);
    }
    if (f == nullptr && look.bold) {
        // No bold face installed: the regular one, emboldened.
        FontLook regular = look;
        regular.bold = false;
        // One level deep at most, because the copy has bold cleared. The inner call has already
        // set the hinting, so the early return loses nothing.
        f = OpenFont(regular);
        if (f != nullptr) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        return f;
    }
    if (f != nullptr) TTF_SetFontHinting(f, TTF_HINTING_MONO);
    return f;
}

// Fonts opened on first use and kept; nullptr when none can be found (text is then skipped
// after one warning). Caller holds TextMutex.
TTF_Font* Font(const FontLook& look) {
    static auto& fonts = *new std::map<std::tuple<int, int, bool>, TTF_Font*>;
    if (!EngineReady()) return nullptr;
    // Underline is not part of the key: DrawText draws that line itself, so both looks share one
    // font.
    auto key = std::make_tuple(look.pixelSize, look.dpi, look.bold);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    TTF_Font* f = OpenFont(look);
    if (f == nullptr) {
        static bool warned = false;
        if (!warned)
            std::fprintf(stderr, "text: cannot open DejaVu Sans (install fonts-dejavu-core)\n");
        warned = true;
    }
    // A nullptr is stored as well, so a look that failed once is answered from the table and the
    // disk is not searched again.
    fonts.emplace(key, f);
    return f;
}

}  // namespace

// Empty text measures 0 wide and one line high. Either output may be null, and both stay untouched
// when the result is false.
bool MeasureText(const FontLook& look, const std::string& text, int* width, int* height) {
    std::lock_guard lock(TextMutex());
    TTF_Font* font = Font(look);
    if (font == nullptr) return false;
    int w = 0;
    int h = TTF_FontHeight(font);
    if (!text.empty() && TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return false;
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = TTF_FontHeight(font);
    return true;
}

// Takes no lock of its own; the overload it calls does, and locking twice would hang.
bool MeasureText(const std::string& text, int* width, int* height) {
    return MeasureText(FontLook{}, text, width, height);
}

bool FontMetrics(const FontLook& look, TextMetric* metrics) {
    std::lock_guard lock(TextMutex());
    TTF_Font* font = Font(look);
    if (font == nullptr) return false;
    *metrics = TextMetric{};
    metrics->ascent = TTF_FontAscent(font);
    // SDL_ttf gives the descent as a negative offset from the baseline, while the metric is a
    // positive distance: -3 becomes 3.
    metrics->descent = -TTF_FontDescent(font);
    metrics->height = TTF_FontHeight(font);
    metrics->externalLeading = std::max(0, TTF_FontLineSkip(font) - metrics->height);
    metrics->weight = look.bold ? FW_BOLD : FW_NORMAL;
    // The average of the letters, as dialog units are measured.
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &w, &h);
    // The string holds 52 letters: dividing by 26 gives twice the average, and adding 1 before
    // halving rounds it. A width of 390 gives 15, then 16 / 2 = 8.
    metrics->aveCharWidth = (w / 26 + 1) / 2;
    TTF_SizeUTF8(font, "W", &w, &h);
    metrics->maxCharWidth = w;
    return true;
}

// Draws one line with its top left corner at x, y. Width and height must not be null; they receive
// the full size of the text, however much the clip cuts off. The clip must lie inside the target,
// since rows and columns are checked against the clip alone.
bool DrawText(const Surface& target, const Rect& clip, int x, int y, const std::string& text,
              const FontLook& look, ColorRef textColor, ColorRef backColor, bool opaque, int* width,
              int* height) {
    std::lock_guard lock(TextMutex());
    TTF_Font* font = Font(look);
    if (font == nullptr) return false;
    *width = 0;
    *height = TTF_FontHeight(font);
    if (text.empty()) return true;
    SDL_Color white{255, 255, 255, 255};
    // An 8-bit surface: index 0 is the background, 1 the glyphs.
    SDL_Surface* glyphs = TTF_RenderUTF8_Solid(font, text.c_str(), white);
    if (glyphs == nullptr) return false;
    *width = glyphs->w;
    *height = glyphs->h;
    std::uint8_t fore = NearestIndex(target, textColor);
    std::uint8_t back = NearestIndex(target, backColor);
    // Right and bottom are exclusive. When text and clip do not meet, the loops below simply do
    // not run.
    int top = std::max(y, clip.top);
    int bottom = std::min(y + glyphs->h, clip.bottom);
    int left = std::max(x, clip.left);
    int right = std::min(x + glyphs->w, clip.right);
    SDL_LockSurface(glyphs);
    for (int row = top; row < bottom; ++row) {
        // Subtracting y turns a target row into a glyph row: with y = -3 and a clip top of 0, the
        // first row drawn reads glyph row 3. The pitch is used because SDL may pad rows beyond the
        // width.
        const auto* in =
            static_cast<const std::uint8_t*>(glyphs->pixels) + (row - y) * glyphs->pitch;
        std::uint8_t* out = target.Row(row);
        for (int col = left; col < right; ++col) {
            if (in[col - x] != 0) {
                out[col] = fore;
            } else if (opaque) {
                out[col] = back;
            }
        }
    }
    if (look.underline) {
        // The line lies one pixel below the baseline row: y = 10 with an ascent of 12 gives row
        // 23. It has its own clip test because that row may fall outside the clip while the text
        // does not.
        int row = y + TTF_FontAscent(font) + 1;
        if (row >= clip.top && row < clip.bottom) {
            std::uint8_t* out = target.Row(row);
            for (int col = left; col < right; ++col)
                out[col] = fore;
        }
    }
    SDL_UnlockSurface(glyphs);
    SDL_FreeSurface(glyphs);
    return true;
}

}  // namespace plat::detail
