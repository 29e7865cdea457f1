// The objects behind drawing handles.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/drawing/detail.h"
#include "platform/drawing/gdi.h"

namespace plat {

struct GdiObj {
    enum class Kind { Bitmap, Brush, Palette, Icon, Cursor, Font };
    Kind kind = Kind::Brush;
    bool stock = false;
    // Device contexts holding it; contexts of several threads may select stock objects at once.
    std::atomic<int> selected{0};

    // bitmap
    std::vector<std::uint8_t> bits;
    RgbQuad colors[256];
    detail::Surface surface;

    // brush
    ColorRef color = 0;
    bool hollow = false;

    // palette
    std::vector<PaletteEntry> entries;

    // icon: an 8-bit packed bitmap, top row first, index 0 transparent
    const std::uint8_t* iconData = nullptr;
    std::size_t iconSize = 0;

    // cursor
    int cursorId = 0;

    // font
    LogFont logFont;
    bool systemFont = false;  // the handheld's system font, whatever logFont says
};

struct DcObj {
    enum class Kind { Screen, Window, Memory };
    Kind kind = Kind::Memory;
    Hwnd hwnd = nullptr;
    bool wholeWindow = false;  // a window context that reaches the frame too
    GdiObj* bitmap = nullptr;
    GdiObj* font = nullptr;
    GdiObj* brush = nullptr;
    GdiObj* palette = nullptr;
    ColorRef textColor = Rgb(0, 0, 0);
    ColorRef backColor = Rgb(255, 255, 255);
    int backMode = OPAQUE;
};

}  // namespace plat
