// The system's own icons for message boxes: stop, question, exclamation and information,
// drawn here as 32 by 32 icons of a few colours.
#include <cstring>
#include <vector>

#include "platform/drawing/gdi.h"
#include "platform/drawing/gdi_objects.h"

namespace plat {

namespace {

constexpr int Side = 32;

// The values index the colour table in Pack, so both must keep the same order. Clear has to stay
// 0, the index that icons treat as transparent.
enum Color : std::uint8_t { Clear, Black, White, Red, DarkRed, Yellow, Blue, Grey, ColorCount };

struct Canvas {
    // Starts as all Clear, so whatever no shape covers stays transparent.
    std::uint8_t pixels[Side][Side] = {};
    void Set(int x, int y, std::uint8_t c) {
        if (x >= 0 && y >= 0 && x < Side && y < Side) pixels[y][x] = c;
    }
    void Disc(double cx, double cy, double r, std::uint8_t fill, std::uint8_t edge) {
        for (int y = 0; y < Side; ++y) {
            for (int x = 0; x < Side; ++x) {
                // Distances are measured from pixel centres, hence the 0.5. With centre 16 and
                // radius 14.5, column 16 is outside at row 1 (210.5 against 210.25), edge at row 2
                // (182.5, above 13.3 squared, 176.89) and fill at row 3 (156.5).
                double dx = x + 0.5 - cx;
                double dy = y + 0.5 - cy;
                double d = dx * dx + dy * dy;
                if (d <= r * r) Set(x, y, d >= (r - 1.2) * (r - 1.2) ? edge : fill);
            }
        }
    }
    // Rows of '#' set to `c`, each pixel as a `scale` square, from (x, y).
    void Glyph(int x, int y, const char* const* rows, int count, int scale, std::uint8_t c) {
        for (int r = 0; r < count; ++r) {
            for (int k = 0; rows[r][k] != '\0'; ++k) {
                if (rows[r][k] != '#') continue;
                for (int dy = 0; dy < scale; ++dy) {
                    for (int dx = 0; dx < scale; ++dx)
                        Set(x + k * scale + dx, y + r * scale + dy, c);
                }
            }
        }
    }
};

constexpr const char* Cross[] = {
    "##.....##", "###...###", ".###.###.", "..#####..", "...###...",
    "..#####..", ".###.###.", "###...###", "##.....##",
};
constexpr const char* Bang[] = {"##", "##", "##", "##", "##", "##", "..", "##", "##"};
constexpr const char* Info[] = {"##", "##", "..", "##", "##", "##", "##", "##", "##"};
constexpr const char* Ask[] = {
    ".####.", "##..##", "....##", "...##.", "..##..", "..##..", "......", "..##..", "..##..",
};

void Draw(int id, Canvas* c) {
    switch (id) {
        case IDI_HAND:
            // The disc goes first because later pixels overwrite earlier ones. The 9 by 9 cross at
            // scale 2 covers 7 to 24 both ways, which centres it.
            c->Disc(16, 16, 14.5, Red, DarkRed);
            c->Glyph(7, 7, Cross, 9, 2, White);
            break;
        case IDI_EXCLAMATION:
            for (int y = 2; y < 30; ++y) {
                // The triangle widens by half a pixel on each side per row: row 2 is empty, row 3
                // has columns 15 and 16, and row 29 spans columns 2 to 29.
                double half = (y - 2) * 14.0 / 28.0;
                for (int x = 0; x < Side; ++x) {
                    double dx = x + 0.5 - 16;
                    if (dx >= -half && dx <= half) {
                        c->Set(x, y,
                               (dx < -half + 1.5 || dx > half - 1.5 || y == 29) ? Black : Yellow);
                    }
                }
            }
            c->Glyph(14, 10, Bang, 9, 2, Black);
            c->pixels[26][14] = c->pixels[26][15] = Yellow;
            break;
        case IDI_ASTERISK:
            c->Disc(16, 16, 14.5, Blue, Black);
            c->Glyph(14, 6, Info, 9, 2, White);
            break;
        default:  // IDI_QUESTION
            c->Disc(16, 16, 14.5, White, Blue);
            c->Glyph(10, 7, Ask, 9, 2, Blue);
            break;
    }
}

// A packed 8-bit icon: the header, the colour table, the rows top first.
std::vector<std::uint8_t> Pack(const Canvas& c) {
    // Clear and Black share a colour but not an index, so black outlines are drawn while Clear
    // pixels are left out.
    static const std::uint8_t colors[ColorCount][3] = {{0, 0, 0},   {0, 0, 0},      {255, 255, 255},
                                                       {255, 0, 0}, {128, 0, 0},    {255, 255, 0},
                                                       {0, 0, 255}, {128, 128, 128}};
    BitmapInfoHeader h;
    h.width = Side;
    // Negative height marks the top row as first, matching the canvas, so the pixels can be copied
    // in one block. A side of 32 is a multiple of 4, so rows need no padding.
    h.height = -Side;
    h.bitCount = 8;
    h.clrUsed = ColorCount;
    // 40 bytes of header, 32 of colours and 1024 of pixels make 1096. The vector starts zeroed,
    // which leaves the fourth byte of each colour 0.
    std::vector<std::uint8_t> out(sizeof h + ColorCount * 4 + Side * Side);
    std::memcpy(out.data(), &h, sizeof h);
    for (int i = 0; i < ColorCount; ++i) {
        std::uint8_t* q = out.data() + sizeof h + i * 4;
        // The table above is red, green, blue; the bitmap stores blue first.
        q[0] = colors[i][2];
        q[1] = colors[i][1];
        q[2] = colors[i][0];
    }
    std::memcpy(out.data() + sizeof h + ColorCount * 4, c.pixels, Side * Side);
    return out;
}

}  // namespace

Hicon StockIcon(int id) {
    static const int ids[] = {IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK};
    static Hicon icons[4] = {};
    static std::vector<std::uint8_t>* data[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (ids[i] != id) continue;
        // Each icon is drawn on its first request and the same handle is returned afterwards. An
        // id outside the list never reaches Draw, whose default case would otherwise give it the
        // question mark.
        if (icons[i] == nullptr) {
            Canvas canvas;
            Draw(id, &canvas);
            // The icon only points into these bytes, so the vector is kept on the heap for as long
            // as the handle can be used.
            data[i] = new std::vector<std::uint8_t>(Pack(canvas));
            auto* icon = new GdiObj;
            icon->kind = GdiObj::Kind::Icon;
            icon->stock = true;
            icon->iconData = data[i]->data();
            icon->iconSize = data[i]->size();
            icons[i] = icon;
        }
        return icons[i];
    }
    return nullptr;
}

}  // namespace plat
