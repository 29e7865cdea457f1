/*
 * Implements device contexts and the objects selected into them, on 8-bit indexed surfaces. A
 * drawing call takes ScreenMutex unless only memory contexts are involved, asks Resolve for the
 * surface, clip and origin, moves its coordinates by that origin, clips, writes colour indices and
 * reports the area through Drew, which has the screen shown or composed again. Colours become the
 * nearest entry in the surface's table. Contexts point at objects without owning them; the
 * selected count keeps DeleteObject from freeing one in use, so code that changes a slot must
 * adjust the count.
 */
#include "platform/drawing/gdi.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/drawing/bitmap_file.h"
#include "platform/drawing/gdi_objects.h"

namespace plat {

namespace {

using detail::Surface;

// Both fonts are made on the first call and never freed; the stock flag makes DeleteObject refuse
// them. LookOf goes by systemFont and ignores the first one's logFont, though GetObject still
// reports its height of -11.
GdiObj* StockFont(int index) {
    static GdiObj* fonts[2] = {};
    static std::once_flag once;
    std::call_once(once, [] {
        for (int i = 0; i < 2; ++i) {
            fonts[i] = new GdiObj;
            fonts[i]->kind = GdiObj::Kind::Font;
            fonts[i]->stock = true;
        }
        fonts[0]->systemFont = true;
        fonts[0]->logFont.height = -11;
        fonts[1]->logFont.height = -10;
        fonts[1]->logFont.faceName = "MS Sans Serif";
    });
    return index == SYSTEM_FONT ? fonts[0] : fonts[1];
}

GdiObj* StockObject(int index) {
    // Fonts are answered first, because the range test below lets only the six brushes through.
    if (index == SYSTEM_FONT || index == DEFAULT_GUI_FONT) return StockFont(index);
    static GdiObj* objects[6] = {};
    static std::once_flag once;
    std::call_once(once, [] {
        const ColorRef colors[6] = {Rgb(255, 255, 255), Rgb(192, 192, 192), Rgb(128, 128, 128),
                                    Rgb(64, 64, 64),    Rgb(0, 0, 0),       Rgb(0, 0, 0)};
        for (int i = 0; i < 6; ++i) {
            objects[i] = new GdiObj;
            objects[i]->kind = GdiObj::Kind::Brush;
            objects[i]->stock = true;
            objects[i]->color = colors[i];
            // A hollow brush has a colour too, but FillRect returns before it would use it.
            objects[i]->hollow = i == NULL_BRUSH;
        }
    });
    if (index < 0 || index >= 6) return nullptr;
    return objects[index];
}

// What a memory context draws into before a bitmap is selected: one black pixel.
GdiObj* DefaultBitmap() {
    static GdiObj* bitmap = [] {
        auto* b = new GdiObj;
        b->kind = GdiObj::Kind::Bitmap;
        b->stock = true;
        // One row of one pixel, padded to the stride of 4. surface.pixels points into this vector,
        // so it must not be resized later.
        b->bits.assign(4, 0);
        b->colors[1] = RgbQuad{255, 255, 255, 0};
        b->surface.pixels = b->bits.data();
        b->surface.width = 1;
        b->surface.height = 1;
        b->surface.stride = 4;
        b->surface.colors = b->colors;
        b->surface.colorCount = 2;
        b->surface.colorStamp = detail::NewColorStamp();
        return b;
    }();
    return bitmap;
}

// This palette has no entries, which RealizePalette takes as nothing to do, so a context that was
// given no palette leaves the screen's colours alone.
GdiObj* DefaultPalette() {
    static GdiObj* palette = [] {
        auto* p = new GdiObj;
        p->kind = GdiObj::Kind::Palette;
        p->stock = true;
        return p;
    }();
    return palette;
}

// Where a context draws: the surface, the clip rectangle and the origin, in surface
// coordinates. `locked` means ScreenMutex is held: the screen or a window's surface.
struct Target {
    Surface surface;
    Rect clip;
    int originX = 0;
    int originY = 0;
    bool screen = false;  // the screen itself: drawn over whatever is composed there
    bool window = false;  // a window's surface
    bool shown = false;   // that surface is part of the screen
    int screenX = 0;
    int screenY = 0;
};

// Memory contexts draw on bitmaps apart from the screen and go without the lock. So does a null
// context, which Resolve then turns down.
bool NeedsScreenLock(Hdc hdc) {
    return hdc != nullptr && hdc->kind != DcObj::Kind::Memory;
}

// Caller holds ScreenMutex for screen and window contexts.
bool Resolve(Hdc hdc, Target* target) {
    if (hdc == nullptr) return false;
    if (hdc->kind == DcObj::Kind::Memory) {
        GdiObj* bitmap = hdc->bitmap != nullptr ? hdc->bitmap : DefaultBitmap();
        target->surface = bitmap->surface;
        target->clip = Rect{0, 0, bitmap->surface.width, bitmap->surface.height};
        target->originX = target->originY = 0;
        return true;
    }
    detail::Screen& screen = detail::TheScreen();
    if (hdc->kind == DcObj::Kind::Screen) {
        // Pending window changes are composed first. Otherwise a copy from the screen would read
        // old pixels, and composing that area later would paint over what is drawn now.
        detail::ComposeStaleLocked();
        target->surface = screen.surface;
        target->screen = true;
        target->clip = Rect{0, 0, screen.width, screen.height};
        target->originX = target->originY = 0;
        return true;
    }
    detail::WindowTarget window;
    // The window is looked up on each drawing call, not kept in the context, so the surface, clip
    // and origin are the ones the window layer gives now. Once the handle names no window, drawing
    // fails.
    if (!detail::ResolveWindowTarget(hdc->hwnd, hdc->wholeWindow, &window)) return false;
    target->surface = window.surface;
    target->clip = window.clip;
    target->originX = window.originX;
    target->originY = window.originY;
    target->window = true;
    target->shown = window.shown;
    target->screenX = window.screenX;
    target->screenY = window.screenY;
    return true;
}

// After drawing `area` (surface coordinates) of a target.
void Drew(const Target& target, const Rect& area) {
    if (area.Empty()) return;
    // Pixels put on the screen itself only need showing again. A window's surface must first be
    // composed, so its area is moved to screen coordinates: left 10 on a surface with screenX 100
    // marks 110. Bitmaps and windows that are not shown change nothing on the screen.
    if (target.screen) {
        detail::MarkScreenDirty();
    } else if (target.window && target.shown) {
        detail::MarkScreenStale(Rect{area.left + target.screenX, area.top + target.screenY,
                                     area.right + target.screenX, area.bottom + target.screenY});
    }
}

// Rectangles that do not meet give right below left or bottom below top: 0..10 and 20..30 give
// left 20, right 10.
Rect Intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// An empty side is left out, or its coordinates would stretch the result. The answer is a bounding
// box and may take in pixels that neither side covers.
Rect UnionOf(const Rect& a, const Rect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Colour translation from one surface's colours to another's, cached per thread.
struct Mapping {
    // The key is the pair of colour stamps, not surface addresses. A surface whose colours change
    // gets a new stamp, so its old entries no longer match.
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    bool identity = false;
    std::uint8_t table[256];
};

// Searches this thread's eight slots and, on a miss, fills the next one in turn. Being per thread,
// the cache needs no lock. The returned reference holds its content until the eighth further miss
// on the same thread reuses the slot.
const Mapping& MappingBetween(const Surface& from, const Surface& to) {
    thread_local Mapping cache[8];
    thread_local int nextSlot = 0;
    for (const Mapping& m : cache) {
        if (m.from == from.colorStamp && m.to == to.colorStamp) return m;
    }
    Mapping& m = cache[nextSlot];
    nextSlot = (nextSlot + 1) % 8;
    m.from = from.colorStamp;
    m.to = to.colorStamp;
    m.identity = true;
    for (int i = 0; i < 256; ++i) {
        if (i >= from.colorCount) {
            m.table[i] = 0;
            continue;
        }
        const RgbQuad& c = from.colors[i];
        // The same index is kept where both tables agree on the colour. A nearest search could
        // settle on another entry of equal colour, and BitBlt would lose its plain copy of rows.
        if (i < to.colorCount) {
            const RgbQuad& d = to.colors[i];
            if (c.red == d.red && c.green == d.green && c.blue == d.blue) {
                m.table[i] = static_cast<std::uint8_t>(i);
                continue;
            }
        }
        m.table[i] = detail::NearestIndex(to, Rgb(c.red, c.green, c.blue));
        m.identity = false;
    }
    return m;
}

// Holds ScreenMutex to the end of the scope when asked to, else does nothing. The mutex is not
// recursive, so a function holding it must not call another drawing function that locks it.
struct MaybeLock {
    explicit MaybeLock(bool on) : lock_(detail::ScreenMutex(), std::defer_lock) {
        if (on) lock_.lock();
    }
    std::unique_lock<std::mutex> lock_;
};

// Turns a font object into the size and style the text layer needs. No font and the stock system
// font both give the defaults. The result is worked out anew on each call, which for a positive
// height means measuring sizes in a loop.
detail::FontLook LookOf(const GdiObj* font) {
    detail::FontLook look;  // the system font
    if (font == nullptr || font->systemFont) return look;
    const LogFont& lf = font->logFont;
    look.dpi = 75;
    look.bold = lf.weight >= 600;
    look.underline = lf.underline;
    // Height 0 asks for the default size and is handled as -10.
    int height = lf.height == 0 ? -10 : lf.height;
    if (height < 0) {
        // A negative height is the character size itself: -12 gives 12, and -500 is held to 400.
        look.pixelSize = std::min(-height, 400);
        return look;
    }
    // A line height: the largest size whose lines fit in it.
    look.pixelSize = 1;
    // Goes down from the height itself and stops at the first size that fits. An empty string is
    // enough, as only the line height matters. If nothing fits, or measuring fails, the size stays
    // 1.
    for (int size = std::min(height, 400); size > 1; --size) {
        detail::FontLook trial = look;
        trial.pixelSize = size;
        int lineHeight = 0;
        if (detail::MeasureText(trial, "", nullptr, &lineHeight) && lineHeight <= height) {
            look.pixelSize = size;
            break;
        }
    }
    return look;
}

}  // namespace

namespace detail {

namespace {
// Atomic, so the window layer can set it while another thread draws. Until it is set, no window
// handle resolves and drawing on windows fails.
std::atomic<WindowTargetHook> windowTargetHook{nullptr};
}

void SetWindowTargetHook(WindowTargetHook hook) {
    windowTargetHook.store(hook);
}

bool ResolveWindowTarget(Hwnd hwnd, bool whole, WindowTarget* target) {
    WindowTargetHook hook = windowTargetHook.load();
    return hook != nullptr && hook(hwnd, whole, target);
}

}  // namespace detail

namespace {

// Makes a context for the screen when hwnd is null, else for a window. The caller gives it back
// through ReleaseDC, which undoes the counts taken here.
Hdc NewWindowDc(Hwnd hwnd, bool whole) {
    auto* dc = new DcObj;
    if (hwnd == nullptr) {
        dc->kind = DcObj::Kind::Screen;
    } else {
        // The lookup only proves that the handle is a window. Its result is dropped, as Resolve
        // asks again at each drawing.
        detail::WindowTarget ignored;
        bool found;
        {
            // The hook has to run with ScreenMutex held; the block lets go of it as soon as the
            // answer is known.
            std::lock_guard lock(detail::ScreenMutex());
            found = detail::ResolveWindowTarget(hwnd, whole, &ignored);
        }
        if (!found) {
            delete dc;
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        dc->kind = DcObj::Kind::Window;
        dc->hwnd = hwnd;
        dc->wholeWindow = whole;
    }
    // No font is selected here; an empty font slot means the system font to both LookOf and
    // SelectObject.
    dc->brush = StockObject(WHITE_BRUSH);
    dc->palette = DefaultPalette();
    ++dc->brush->selected;
    ++dc->palette->selected;
    return dc;
}

}  // namespace

Hdc GetDC(Hwnd hwnd) {
    return NewWindowDc(hwnd, false);
}

Hdc GetWindowDC(Hwnd hwnd) {
    return NewWindowDc(hwnd, true);
}

// Takes back screen and window contexts only. There is no bitmap count to undo, because
// SelectObject refuses bitmaps for these kinds.
int ReleaseDC(Hwnd, Hdc hdc) {
    if (hdc == nullptr || hdc->kind == DcObj::Kind::Memory) return 0;
    if (hdc->palette != nullptr) --hdc->palette->selected;
    if (hdc->brush != nullptr) --hdc->brush->selected;
    if (hdc->font != nullptr) --hdc->font->selected;
    delete hdc;
    return 1;
}

Hdc CreateCompatibleDC(Hdc) {
    auto* dc = new DcObj;
    dc->kind = DcObj::Kind::Memory;
    // The stand-by bitmap is shared by new memory contexts, so a program must select its own
    // bitmap before drawing a picture.
    dc->bitmap = DefaultBitmap();
    dc->brush = StockObject(WHITE_BRUSH);
    dc->palette = DefaultPalette();
    ++dc->bitmap->selected;
    ++dc->brush->selected;
    ++dc->palette->selected;
    return dc;
}

// Lowers the counts of whatever is still selected, so those objects can be deleted afterwards. The
// objects themselves stay alive.
bool DeleteDC(Hdc hdc) {
    if (hdc == nullptr) return false;
    if (hdc->bitmap != nullptr) --hdc->bitmap->selected;
    if (hdc->brush != nullptr) --hdc->brush->selected;
    if (hdc->palette != nullptr) --hdc->palette->selected;
    if (hdc->font != nullptr) --hdc->font->selected;
    delete hdc;
    return true;
}

// Puts the object in the slot for its kind and returns the one it replaces, so that the caller can
// select that back later. Palettes and icons end in the default case; palettes go through
// SelectPalette.
Hgdiobj SelectObject(Hdc hdc, Hgdiobj object) {
    if (hdc == nullptr || object == nullptr) return nullptr;
    GdiObj** slot = nullptr;
    switch (object->kind) {
        case GdiObj::Kind::Bitmap:
            // A bitmap goes into one memory context at a time.
            if (hdc->kind != DcObj::Kind::Memory) return nullptr;
            // Stock bitmaps may be in several contexts at once. Selecting a bitmap again into the
            // context that already has it is allowed and leaves its count unchanged.
            if (!object->stock && object->selected > 0 && hdc->bitmap != object) return nullptr;
            slot = &hdc->bitmap;
            break;
        case GdiObj::Kind::Brush:
            slot = &hdc->brush;
            break;
        case GdiObj::Kind::Font:
            slot = &hdc->font;
            break;
        default:
            return nullptr;
    }
    GdiObj* previous = *slot;
    // An empty font slot is reported as the system font, so the caller gets a real handle to
    // restore.
    if (previous == nullptr && object->kind == GdiObj::Kind::Font)
        previous = StockFont(SYSTEM_FONT);
    if (previous != nullptr) --previous->selected;
    *slot = object;
    ++object->selected;
    return previous;
}

bool DeleteObject(Hgdiobj object) {
    if (object == nullptr || object->stock) return false;
    // An object still in a context is kept, because the context holds a bare pointer to it.
    // Deselect it or delete the context first.
    if (object->selected > 0) return false;
    delete object;
    return true;
}

Hgdiobj GetStockObject(int index) {
    return StockObject(index);
}

Hbrush CreateSolidBrush(ColorRef color) {
    auto* brush = new GdiObj;
    brush->kind = GdiObj::Kind::Brush;
    brush->color = color & 0xFFFFFF;
    return brush;
}

// Makes an 8-bit uncompressed bitmap whose pixels the program can write directly through *bits.
// *bits is cleared first, so it is null after any failure.
Hbitmap CreateDIBSection(Hdc, const BitmapInfo* info, std::uint32_t, void** bits, void* section,
                         std::uint32_t) {
    if (bits != nullptr) *bits = nullptr;
    if (info == nullptr || section != nullptr) return nullptr;
    const BitmapInfoHeader& h = info->header;
    if (h.bitCount != 8 || h.compression != 0 || h.width <= 0 || h.height == 0 || h.width > 8192 ||
        h.height > 8192 || h.height < -8192) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* bitmap = new GdiObj;
    bitmap->kind = GdiObj::Kind::Bitmap;
    int width = h.width;
    int height = h.height < 0 ? -h.height : h.height;
    // Rounds the row up to a multiple of 4 bytes: a width of 5 gives 8, a width of 8 stays 8.
    int stride = (width + 3) & ~3;
    bitmap->bits.assign(static_cast<std::size_t>(stride) * height, 0);
    int count = h.clrUsed != 0 ? static_cast<int>(std::min<std::uint32_t>(h.clrUsed, 256)) : 256;
    // The caller's info must hold this many colours after the header: clrUsed of them, at most
    // 256, or the full 256 when clrUsed is 0.
    std::memcpy(bitmap->colors, info->colors, sizeof(RgbQuad) * count);
    bitmap->surface.pixels = bitmap->bits.data();
    bitmap->surface.width = width;
    bitmap->surface.height = height;
    bitmap->surface.stride = stride;
    // A positive height means the first row in memory is the bottom one; Surface::Row does the
    // turning, so drawing code counts from the top either way.
    bitmap->surface.topDown = h.height < 0;
    bitmap->surface.colors = bitmap->colors;
    bitmap->surface.colorCount = count;
    bitmap->surface.colorStamp = detail::NewColorStamp();
    // The pointer belongs to the bitmap and ends with it at DeleteObject.
    if (bits != nullptr) *bits = bitmap->bits.data();
    return bitmap;
}

Hpalette CreatePalette(const LogPalette* palette) {
    // More than 256 entries are refused, since RealizePalette writes them by index into the
    // screen's 256 colours.
    if (palette == nullptr || palette->numEntries == 0 || palette->numEntries > 256) return nullptr;
    auto* p = new GdiObj;
    p->kind = GdiObj::Kind::Palette;
    p->entries.assign(palette->entries, palette->entries + palette->numEntries);
    return p;
}

Hpalette SelectPalette(Hdc hdc, Hpalette palette, bool) {
    if (hdc == nullptr || palette == nullptr || palette->kind != GdiObj::Kind::Palette) {
        return nullptr;
    }
    GdiObj* previous = hdc->palette;
    // The old palette's count drops before the new one's rises, so selecting the same palette
    // again changes nothing.
    if (previous != nullptr) --previous->selected;
    hdc->palette = palette;
    ++palette->selected;
    return previous;
}

// Copies the palette into the screen's colours from index 0 and returns how many entries differed.
// Screen colours past the palette's end stay. Pixels keep their indices, so a change recolours
// what is already on the screen.
unsigned RealizePalette(Hdc hdc) {
    if (hdc == nullptr || hdc->palette == nullptr || hdc->palette->entries.empty()) return 0;
    if (hdc->kind == DcObj::Kind::Memory) return 0;
    detail::Screen& screen = detail::TheScreen();
    unsigned changed = 0;
    std::lock_guard lock(detail::ScreenMutex());
    for (std::size_t i = 0; i < hdc->palette->entries.size(); ++i) {
        const PaletteEntry& e = hdc->palette->entries[i];
        RgbQuad& s = screen.palette[i];
        if (s.red != e.red || s.green != e.green || s.blue != e.blue) {
            s = RgbQuad{e.blue, e.green, e.red, 0};
            ++changed;
        }
    }
    if (changed > 0) {
        // The new stamp makes MappingBetween build fresh tables; with the old one, copies to and
        // from the screen would use the former colours.
        screen.surface.colorStamp = detail::NewColorStamp();
        detail::MarkScreenDirty();
    }
    return changed;
}

int FillRect(Hdc hdc, const Rect* rect, Hbrush brush) {
    if (rect == nullptr || brush == nullptr || brush->kind != GdiObj::Kind::Brush) return 0;
    MaybeLock lock(NeedsScreenLock(hdc));
    Target target;
    if (!Resolve(hdc, &target)) return 0;
    // A hollow brush succeeds without painting, but only on a context that resolves.
    if (brush->hollow) return 1;
    Rect area = Intersect(Rect{rect->left + target.originX, rect->top + target.originY,
                               rect->right + target.originX, rect->bottom + target.originY},
                          target.clip);
    // Being wholly clipped away is a success. It must end here, because the width below goes to
    // memset as a size and a negative one would turn huge.
    if (area.Empty()) return 1;
    std::uint8_t index = detail::NearestIndex(target.surface, brush->color);
    for (int y = area.top; y < area.bottom; ++y) {
        std::memset(target.surface.Row(y) + area.left, index, area.Width());
    }
    Drew(target, area);
    return 1;
}

bool BitBlt(Hdc dest, int x, int y, int width, int height, Hdc src, int srcX, int srcY,
            std::uint32_t rop) {
    if (rop != SRCCOPY) return false;
    // One lock covers both contexts. Locking for each in turn would hang when both are on the
    // screen or on windows.
    MaybeLock lock(NeedsScreenLock(dest) || NeedsScreenLock(src));
    Target to;
    Target from;
    if (!Resolve(dest, &to) || !Resolve(src, &from)) return false;
    if (width <= 0 || height <= 0) return true;
    // Source and destination rectangles in surface coordinates, clipped together.
    int sx = srcX + from.originX;
    int sy = srcY + from.originY;
    int dx = x + to.originX;
    int dy = y + to.originY;
    // One shift serves both sides, so each source pixel keeps its place in the destination. With
    // dx = -3, sx = 10, width 20 and both clips starting at 0, the shift is 3, giving dx 0, sx 13,
    // width 17.
    int shiftLeft = std::max({0, from.clip.left - sx, to.clip.left - dx});
    int shiftTop = std::max({0, from.clip.top - sy, to.clip.top - dy});
    sx += shiftLeft;
    dx += shiftLeft;
    sy += shiftTop;
    dy += shiftTop;
    width -= shiftLeft;
    height -= shiftTop;
    // The right and bottom edges only shorten the copy. Following on from sx 13, a source clip
    // ending at 25 leaves 12 pixels.
    width = std::min({width, from.clip.right - sx, to.clip.right - dx});
    height = std::min({height, from.clip.bottom - sy, to.clip.bottom - dy});
    if (width <= 0 || height <= 0) return true;

    const Mapping& mapping = MappingBetween(from.surface, to.surface);
    bool same = from.surface.pixels == to.surface.pixels;
    // Rows in an order that never reads a row already overwritten.
    bool upwards = same && dy > sy;
    for (int i = 0; i < height; ++i) {
        // Moving rows 0..9 down by 2 on one surface starts with row 9 going to 11; starting at the
        // top would overwrite row 2 before it was read.
        int row = upwards ? height - 1 - i : i;
        const std::uint8_t* in = from.surface.Row(sy + row) + sx;
        std::uint8_t* out = to.surface.Row(dy + row) + dx;
        if (mapping.identity) {
            // Source and destination can overlap within a row when a surface scrolls sideways, so
            // memcpy would not do here.
            std::memmove(out, in, width);
        } else {
            for (int k = 0; k < width; ++k)
                out[k] = mapping.table[in[k]];
        }
    }
    Drew(to, Rect{dx, dy, dx + width, dy + height});
    return true;
}

ColorRef SetTextColor(Hdc hdc, ColorRef color) {
    if (hdc == nullptr) return 0xFFFFFFFF;
    ColorRef previous = hdc->textColor;
    // Only 24 bits are kept, so a colour set here can never look like the failure value 0xFFFFFFFF
    // when it is returned later.
    hdc->textColor = color & 0xFFFFFF;
    return previous;
}

ColorRef GetTextColor(Hdc hdc) {
    return hdc != nullptr ? hdc->textColor : 0;
}

ColorRef SetBkColor(Hdc hdc, ColorRef color) {
    if (hdc == nullptr) return 0xFFFFFFFF;
    ColorRef previous = hdc->backColor;
    hdc->backColor = color & 0xFFFFFF;
    return previous;
}

int SetBkMode(Hdc hdc, int mode) {
    // Any other mode is refused and the current one stays. ExtTextOut reads the mode to decide
    // whether the text's background is painted.
    if (hdc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int previous = hdc->backMode;
    hdc->backMode = mode;
    return previous;
}

bool ExtTextOut(Hdc hdc, int x, int y, std::uint32_t options, const Rect* rect,
                const std::string& text) {
    MaybeLock lock(NeedsScreenLock(hdc));
    Target target;
    if (!Resolve(hdc, &target)) return false;
    Rect drawn;
    if (rect != nullptr && (options & ETO_OPAQUE) != 0) {
        Rect area = Intersect(Rect{rect->left + target.originX, rect->top + target.originY,
                                   rect->right + target.originX, rect->bottom + target.originY},
                              target.clip);
        std::uint8_t index = detail::NearestIndex(target.surface, hdc->backColor);
        for (int row = area.top; row < area.bottom; ++row) {
            std::memset(target.surface.Row(row) + area.left, index, area.Width());
        }
        // Kept for the report at the end, where the filled area and the text are joined into one.
        if (!area.Empty()) drawn = area;
    }
    Rect clip = target.clip;
    // The caller's rectangle can only narrow the context's clip, never widen it. It limits the
    // text, not the fill above.
    if (rect != nullptr && (options & ETO_CLIPPED) != 0) {
        clip = Intersect(clip, Rect{rect->left + target.originX, rect->top + target.originY,
                                    rect->right + target.originX, rect->bottom + target.originY});
    }
    int w = 0;
    int h = 0;
    bool ok = detail::DrawText(target.surface, clip, x + target.originX, y + target.originY, text,
                               LookOf(hdc->font), hdc->textColor, hdc->backColor,
                               hdc->backMode == OPAQUE, &w, &h);
    // The size comes back from drawing the text. It is clipped like the text, so that Drew marks
    // no more of the window than could have changed.
    Rect written = Intersect(Rect{x + target.originX, y + target.originY, x + target.originX + w,
                                  y + target.originY + h},
                             clip);
    Drew(target, UnionOf(drawn, written));
    return ok;
}

bool GetTextExtent(Hdc hdc, const std::string& text, int* width, int* height) {
    // Measuring touches no surface, so no lock is taken, and a null context measures with the
    // system font.
    return detail::MeasureText(LookOf(hdc != nullptr ? hdc->font : nullptr), text, width, height);
}

bool GetTextMetrics(Hdc hdc, TextMetric* metrics) {
    if (metrics == nullptr) return false;
    return detail::FontMetrics(LookOf(hdc != nullptr ? hdc->font : nullptr), metrics);
}

Hfont CreateFontIndirect(const LogFont* font) {
    if (font == nullptr) return nullptr;
    auto* f = new GdiObj;
    f->kind = GdiObj::Kind::Font;
    // The description is copied, so the caller's LogFont may go away. LookOf reads it when text is
    // drawn or measured.
    f->logFont = *font;
    return f;
}

// Describes a font or a bitmap and returns the bytes written. A buffer too small for the
// structure, or another kind of object, gives 0 and leaves the buffer alone.
int GetObject(Hgdiobj object, int size, void* out) {
    if (object == nullptr || out == nullptr) return 0;
    if (object->kind == GdiObj::Kind::Font && size >= static_cast<int>(sizeof(LogFont))) {
        *static_cast<LogFont*>(out) = object->logFont;
        return static_cast<int>(sizeof(LogFont));
    }
    if (object->kind == GdiObj::Kind::Bitmap && size >= static_cast<int>(sizeof(BitmapDesc))) {
        BitmapDesc desc;
        desc.width = object->surface.width;
        desc.height = object->surface.height;
        desc.widthBytes = object->surface.stride;
        desc.bitsPixel = 8;
        *static_cast<BitmapDesc*>(out) = desc;
        return static_cast<int>(sizeof(BitmapDesc));
    }
    return 0;
}

int GetDeviceCaps(Hdc, int index) {
    detail::Screen& screen = detail::TheScreen();
    switch (index) {
        case HORZRES:
            return screen.width;
        case VERTRES:
            return screen.height;
        case BITSPIXEL:
            return 8;
        case PLANES:
            return 1;
        case LOGPIXELSX:
        case LOGPIXELSY:
            // The same 75 that LookOf sets as the resolution of program fonts; sizes worked out
            // from this value rely on the two agreeing.
            return 75;
        default:
            return 0;
    }
}

bool DrawIcon(Hdc hdc, int x, int y, Hicon icon) {
    if (icon == nullptr || icon->kind != GdiObj::Kind::Icon) return false;
    Picture dib;
    // Decoding needs no surface, so it comes before the lock. Pictures above 8 bits are refused,
    // because the loop below reads one index byte per pixel.
    if (!DecodePackedBitmap(icon->iconData, icon->iconSize, &dib, nullptr) ||
        dib.bitsPerPixel > 8) {
        return false;
    }
    MaybeLock lock(NeedsScreenLock(hdc));
    Target target;
    if (!Resolve(hdc, &target)) return false;
    std::uint8_t map[256] = {};
    // Each colour is matched once here rather than once per pixel. Indices without a colour in the
    // icon keep 0.
    for (std::size_t i = 0; i < dib.colors.size(); ++i) {
        const RgbQuad& c = dib.colors[i];
        map[i] = detail::NearestIndex(target.surface, Rgb(c.red, c.green, c.blue));
    }
    const int left = x + target.originX;
    const int top = y + target.originY;
    Rect area = Intersect(Rect{left, top, left + dib.width, top + dib.height}, target.clip);
    for (int row = area.top; row < area.bottom; ++row) {
        std::uint8_t* out = target.surface.Row(row);
        // Counted from the icon's own top, as clipping may have dropped rows: with top at -5 and
        // area.top at 0, reading starts at icon row 5.
        const std::uint8_t* in =
            dib.pixels.data() + static_cast<std::size_t>(row - top) * dib.width;
        for (int col = area.left; col < area.right; ++col) {
            std::uint8_t index = in[col - left];
            // Index 0 is left out, so what lies under those pixels shows through, whatever colour
            // the table gives it.
            if (index != 0) out[col] = map[index];
        }
    }
    Drew(target, area);
    return true;
}

namespace detail {

// Gives layers above the same choice of size and style that ExtTextOut uses, so text they draw
// themselves matches.
FontLook FontOf(Hfont font) {
    return LookOf(font);
}

}  // namespace detail
}  // namespace plat
