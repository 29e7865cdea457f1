// Text in the system font: DejaVu Sans, drawn without smoothing as on the handheld.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "platform/drawing/detail.h"

namespace plat::detail {

namespace {

constexpr int FontPixels = 11;
const char* const FontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};

std::mutex& TextMutex() {
    static auto& mutex = *new std::mutex;  // outlives every thread
    return mutex;
}

// The font, opened on first use; nullptr when no font can be found (text is then skipped
// after one warning).
TTF_Font* Font() {
    static TTF_Font* font = [] {
        TTF_Font* f = nullptr;
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            std::fprintf(stderr, "text: cannot start the font engine: %s\n", TTF_GetError());
            return f;
        }
        if (const char* path = std::getenv("BUNDLE_FONT")) f = TTF_OpenFont(path, FontPixels);
        for (const char* path : FontPaths) {
            if (f == nullptr) f = TTF_OpenFont(path, FontPixels);
        }
        if (f == nullptr) {
            std::fprintf(stderr, "text: cannot open DejaVu Sans (install fonts-dejavu-core)\n");
            return f;
        }
        TTF_SetFontHinting(f, TTF_HINTING_MONO);
        return f;
    }();
    return font;
}

}  // namespace

bool MeasureText(const std::string& text, int* width, int* height) {
    std::lock_guard lock(TextMutex());
    TTF_Font* font = Font();
    if (font == nullptr) return false;
    int w = 0;
    int h = TTF_FontHeight(font);
    if (!text.empty() && TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return false;
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = TTF_FontHeight(font);
    return true;
}

bool DrawText(const Surface& target, const Rect& clip, int x, int y, const std::string& text,
              ColorRef textColor, ColorRef backColor, bool opaque, int* width, int* height) {
    std::lock_guard lock(TextMutex());
    TTF_Font* font = Font();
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
    int top = std::max(y, clip.top);
    int bottom = std::min(y + glyphs->h, clip.bottom);
    int left = std::max(x, clip.left);
    int right = std::min(x + glyphs->w, clip.right);
    SDL_LockSurface(glyphs);
    for (int row = top; row < bottom; ++row) {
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
    SDL_UnlockSurface(glyphs);
    SDL_FreeSurface(glyphs);
    return true;
}

}  // namespace plat::detail
