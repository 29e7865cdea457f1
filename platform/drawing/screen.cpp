/*
 * Keeps the one 8-bit screen that the program draws on: its pixels, its palette and a surface that
 * points at both. Code here that reads or changes the pixels of the finished screen holds
 * ScreenMutex, while colour stamps and the dirty flag are atomics that need no lock. Drawing turns
 * a colour into an index with NearestIndex, and ScreenToRgb goes the other way through the
 * palette.
 */
#include <algorithm>
#include <atomic>
#include <climits>

#include "platform/drawing/detail.h"

namespace plat::detail {

namespace {

std::atomic<std::uint64_t> stampCounter{1};
std::atomic<bool> screenDirty{true};

}  // namespace

// The system palette at power-on: 3 bits of red, 3 of green, 2 of blue.
void DefaultPalette(RgbQuad* palette) {
    // Even steps of 255/7 and 255/3, rounded down. Index 227 is binary 111 000 11, so it gives red
    // 255, green 0, blue 255.
    static const std::uint8_t l8[8] = {0, 36, 72, 109, 145, 182, 218, 255};
    static const std::uint8_t l4[4] = {0, 85, 170, 255};
    for (int i = 0; i < 256; ++i) {
        palette[i].red = l8[(i >> 5) & 7];
        palette[i].green = l8[(i >> 2) & 7];
        palette[i].blue = l4[i & 3];
        palette[i].reserved = 0;
    }
}

std::uint64_t NewColorStamp() {
    return stampCounter.fetch_add(1);
}

Screen& TheScreen() {
    // Built once on first use and never deleted, so references and the surface's pointers into it
    // stay good while threads are still ending.
    static Screen* screen = [] {
        auto* s = new Screen;
        s->pixels.assign(static_cast<std::size_t>(s->width) * s->height, 0);
        DefaultPalette(s->palette);
        s->surface.pixels = s->pixels.data();
        s->surface.width = s->width;
        s->surface.height = s->height;
        s->surface.stride = s->width;
        s->surface.topDown = true;
        s->surface.colors = s->palette;
        s->surface.colorCount = 256;
        s->surface.colorStamp = NewColorStamp();
        return s;
    }();
    return *screen;
}

std::mutex& ScreenMutex() {
    static auto& mutex = *new std::mutex;  // outlives every thread
    return mutex;
}

void SetScreenSize(int width, int height) {
    Screen& s = TheScreen();
    {
        std::lock_guard lock(ScreenMutex());
        s.width = width;
        s.height = height;
        // The assignment may move the buffer, so the surface must get the new pointer, size and
        // stride under the same lock. The picture is cleared to index 0; the palette stays.
        s.pixels.assign(static_cast<std::size_t>(width) * height, 0);
        s.surface.pixels = s.pixels.data();
        s.surface.width = width;
        s.surface.height = height;
        s.surface.stride = width;
    }
    MarkScreenDirty();
}

void MarkScreenDirty() {
    screenDirty.store(true, std::memory_order_release);
}
bool TakeScreenDirty() {
    // Reading and clearing are one step, so a mark made by another thread meanwhile is kept for
    // the next call. Several marks before a call count as one.
    return screenDirty.exchange(false, std::memory_order_acq_rel);
}

void ScreenToRgb(std::vector<std::uint8_t>* rgb) {
    Screen& screen = TheScreen();
    std::lock_guard lock(ScreenMutex());
    rgb->resize(static_cast<std::size_t>(screen.width) * screen.height * 3);
    std::uint8_t* out = rgb->data();
    for (std::uint8_t index : screen.pixels) {
        const RgbQuad& c = screen.palette[index];
        *out++ = c.red;
        *out++ = c.green;
        *out++ = c.blue;
    }
}

std::uint8_t NearestIndex(const Surface& surface, ColorRef color) {
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < surface.colorCount; ++i) {
        const RgbQuad& c = surface.colors[i];
        int dr = c.red - RedOf(color);
        int dg = c.green - GreenOf(color);
        int db = c.blue - BlueOf(color);
        int distance = dr * dr + dg * dg + db * db;
        // Strictly less, so the lowest index wins a tie. An empty colour table gives 0.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
            if (distance == 0) break;
        }
    }
    return static_cast<std::uint8_t>(best);
}

}  // namespace plat::detail

#include "platform/core/testing.h"

namespace plat::testing {

ColorRef ScreenColor(int x, int y) {
    detail::Screen& screen = detail::TheScreen();
    std::lock_guard lock(detail::ScreenMutex());
    if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return 0;
    const RgbQuad& c = screen.palette[screen.pixels[y * screen.width + x]];
    return Rgb(c.red, c.green, c.blue);
}

std::uint8_t ScreenIndex(int x, int y) {
    detail::Screen& screen = detail::TheScreen();
    std::lock_guard lock(detail::ScreenMutex());
    if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return 0;
    return screen.pixels[y * screen.width + x];
}

void ResetScreen() {
    detail::Screen& screen = detail::TheScreen();
    std::lock_guard lock(detail::ScreenMutex());
    std::fill(screen.pixels.begin(), screen.pixels.end(), 0);
    detail::DefaultPalette(screen.palette);
    // The palette was rewritten behind an unchanged pointer, so only a new stamp shows that the
    // colours may differ.
    screen.surface.colorStamp = detail::NewColorStamp();
}

}  // namespace plat::testing
