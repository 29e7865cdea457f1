// Drawing: device contexts, 8-bit bitmap sections, palettes, brushes, fills, block copies
// and text.
//
// The screen is an 8-bit palettised surface of GetSystemMetrics(SM_CXSCREEN) by
// GetSystemMetrics(SM_CYSCREEN) pixels with a system palette; a presenter shows it. A
// window's device context draws on the screen inside the window's rectangle; a memory
// device context draws into the bitmap selected into it. Block copies between pictures
// with the same colours copy bytes; otherwise every colour is mapped to the nearest one
// of the destination. Drawing calls may come from any thread; each call is atomic.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/resources.h"
#include "platform/core/types.h"

namespace plat {

#pragma pack(push, 1)
// The 40-byte header of a device-independent bitmap.
struct BitmapInfoHeader {
    std::uint32_t size = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: rows stored top row first
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 8;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
};
struct RgbQuad {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
};
#pragma pack(pop)
static_assert(sizeof(BitmapInfoHeader) == 40);

struct BitmapInfo {
    BitmapInfoHeader header;
    RgbQuad colors[256];
};

struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
};

struct LogPalette {
    std::uint16_t version = 0x300;
    std::uint16_t numEntries = 0;
    PaletteEntry entries[256];
};

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int SYSTEM_FONT = 13;       // the handheld's system font: DejaVu Sans 11 pixels
constexpr int DEFAULT_GUI_FONT = 17;  // the dialog font (see platform/windows/dialog.h)

// Raster operation of BitBlt.
constexpr std::uint32_t SRCCOPY = 0x00CC0020;

// CreateDIBSection colour usage.
constexpr std::uint32_t DIB_RGB_COLORS = 0;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// ExtTextOut options.
constexpr std::uint32_t ETO_OPAQUE = 0x0002;
constexpr std::uint32_t ETO_CLIPPED = 0x0004;

// Fonts: DejaVu Sans (and DejaVu Sans Bold) stands for every face name. A negative height is
// the size of the letters' em in logical units, a positive one the height of a line; logical
// units draw at 75/72 of a pixel. The dialog font is height -10: its average character is 6
// pixels wide and its lines 13 pixels high.
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
struct LogFont {
    int height = 0;  // 0: the dialog font's height
    int width = 0;   // ignored
    int weight = FW_NORMAL;
    bool italic = false;  // ignored
    bool underline = false;
    std::string faceName;
};
struct TextMetric {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = FW_NORMAL;
};
Hfont CreateFontIndirect(const LogFont* font);

// GetObject() :
//  Describes a font (into a LogFont; size sizeof(LogFont)) or a bitmap (into a BitmapDesc).
//  Returns the size written, 0 for an unknown object or a size that does not fit.
struct BitmapDesc {
    int width = 0;
    int height = 0;
    int widthBytes = 0;
    int bitsPixel = 8;
};
int GetObject(Hgdiobj object, int size, void* out);

// Device contexts. GetDC(nullptr) is the whole screen.
Hdc GetDC(Hwnd hwnd);
// A context of the whole window, frame and caption included.
Hdc GetWindowDC(Hwnd hwnd);
int ReleaseDC(Hwnd hwnd, Hdc hdc);
Hdc CreateCompatibleDC(Hdc hdc);
bool DeleteDC(Hdc hdc);

// Selects a bitmap, brush or font and returns the one it replaces (nullptr on failure).
Hgdiobj SelectObject(Hdc hdc, Hgdiobj object);
// Stock objects are never deleted; deleting one that is selected somewhere fails.
bool DeleteObject(Hgdiobj object);
Hgdiobj GetStockObject(int index);
Hbrush CreateSolidBrush(ColorRef color);

// An 8-bit bitmap section: `bits` receives the pixel pointer (rows of width bytes rounded
// up to 4). A negative height gives a top-down picture. Only 8 bits per pixel.
Hbitmap CreateDIBSection(Hdc hdc, const BitmapInfo* info, std::uint32_t usage, void** bits,
                         void* section, std::uint32_t offset);

Hpalette CreatePalette(const LogPalette* palette);
// Selects the palette into the context and returns the previous one.
Hpalette SelectPalette(Hdc hdc, Hpalette palette, bool forceBackground);
// Maps the context's palette into the system palette (foreground) and returns the number
// of entries that changed.
unsigned RealizePalette(Hdc hdc);

int FillRect(Hdc hdc, const Rect* rect, Hbrush brush);
bool BitBlt(Hdc dest, int x, int y, int width, int height, Hdc src, int srcX, int srcY,
            std::uint32_t rop);

ColorRef SetTextColor(Hdc hdc, ColorRef color);
ColorRef GetTextColor(Hdc hdc);
ColorRef SetBkColor(Hdc hdc, ColorRef color);
int SetBkMode(Hdc hdc, int mode);
// Text in the context's font (the system font until one is selected), top-left corner at
// (x, y). UTF-8.
bool ExtTextOut(Hdc hdc, int x, int y, std::uint32_t options, const Rect* rect,
                const std::string& text);
bool GetTextExtent(Hdc hdc, const std::string& text, int* width, int* height);
bool GetTextMetrics(Hdc hdc, TextMetric* metrics);

// DrawText formats.
constexpr std::uint32_t DT_LEFT = 0x0000;
constexpr std::uint32_t DT_CENTER = 0x0001;
constexpr std::uint32_t DT_RIGHT = 0x0002;
constexpr std::uint32_t DT_VCENTER = 0x0004;
constexpr std::uint32_t DT_BOTTOM = 0x0008;
constexpr std::uint32_t DT_WORDBREAK = 0x0010;
constexpr std::uint32_t DT_SINGLELINE = 0x0020;
constexpr std::uint32_t DT_EXPANDTABS = 0x0040;
constexpr std::uint32_t DT_NOCLIP = 0x0100;
constexpr std::uint32_t DT_CALCRECT = 0x0400;
constexpr std::uint32_t DT_NOPREFIX = 0x0800;

// DrawText() :
//  Draws `text` in `rect` with the context's font and colours: lines end at CR LF, LF or CR,
//  and with DT_WORDBREAK also where a word would pass the right edge; '&' underlines the next
//  character ("&&" is one '&') unless DT_NOPREFIX; tabs with DT_EXPANDTABS stop every eight
//  average characters. DT_VCENTER and DT_BOTTOM apply to DT_SINGLELINE. With DT_CALCRECT
//  nothing is drawn and *rect gets the size the text needs. Returns the text's height.
int DrawText(Hdc hdc, const std::string& text, Rect* rect, std::uint32_t format);

// GetDeviceCaps indices.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
int GetDeviceCaps(Hdc hdc, int index);

// An icon of the program's resources (RT_GROUP_ICON or RT_ICON); nullptr when there is none.
// Icons are 8-bit packed bitmaps whose colour 0 is transparent.
// With no instance, the system's icons IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK.
Hicon LoadIcon(Hinstance instance, ResName name);
constexpr int IDI_HAND = 32513;
constexpr int IDI_QUESTION = 32514;
constexpr int IDI_EXCLAMATION = 32515;
constexpr int IDI_ASTERISK = 32516;
Hicon StockIcon(int id);
// Draws the icon with its top-left corner at (x, y), its transparent pixels left alone.
bool DrawIcon(Hdc hdc, int x, int y, Hicon icon);
// The icon's size; false for no icon.
bool GetIconSize(Hicon icon, int* width, int* height);
bool DestroyIcon(Hicon icon);

}  // namespace plat
