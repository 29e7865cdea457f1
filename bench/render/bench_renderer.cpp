/*
 * Fills the renderer's global state so that frames can be drawn without the game's own start-up.
 * PrepareRenderer takes palette and pixels from the embedded atlas, gives the view an 8-bit
 * picture from MakeBenchPicture, then loads the level and builds the tables. Callers set windowDC
 * themselves afterwards.
 */
#include "bench/render/bench_renderer.h"

#include <cstring>

#include "game/assets/embedded.h"
#include "game/render/frame.h"
#include "game/render/renderer.h"
#include "game/render/tables.h"
#include "game/world/game_state.h"
#include "game/world/level.h"

const plat::RgbQuad* AtlasColours() {
    const plat::EmbeddedBytes atlas = EmbeddedTextureAtlas();
    if (atlas.data == nullptr) return nullptr;
    // The colours follow a 40-byte info header at the very start of the data. The result points
    // into the atlas and is not a copy.
    return reinterpret_cast<const plat::RgbQuad*>(atlas.data + 40);
}

BenchPicture MakeBenchPicture(int width, int height, const plat::RgbQuad* colours) {
    plat::BitmapInfo info;
    info.header.width = width;
    // Negative height puts the top row first in memory.
    info.header.height = -height;
    info.header.clrUsed = 256;
    std::memcpy(info.colors, colours, sizeof info.colors);
    void* bits = nullptr;
    plat::Hbitmap bitmap =
        plat::CreateDIBSection(nullptr, &info, plat::DIB_RGB_COLORS, &bits, nullptr, 0);
    BenchPicture p;
    p.dc = plat::CreateCompatibleDC(nullptr);
    plat::SelectObject(p.dc, bitmap);
    p.pixels = static_cast<std::uint8_t*>(bits);
    return p;
}

bool PrepareRenderer() {
    // Runs once; a failure is remembered too and not retried.
    static const bool ready = [] {
        const plat::RgbQuad* colours = AtlasColours();
        if (colours == nullptr) return false;
        // The pixels follow 256 colours of 4 bytes.
        atlasPixels = reinterpret_cast<const std::uint8_t*>(colours) + 1024;
        const BenchPicture view = MakeBenchPicture(ViewWidth, 200, colours);
        viewFrame.dc = view.dc;
        viewFrame.pixels = view.pixels;
        viewFrame.width = ViewWidth;
        viewFrame.height = 200;
        for (int r = 0; r < ViewHeight; ++r) {
            // Copies a view-sized area from the 640-wide atlas, starting at column 40 of row 360,
            // which is byte 360 * 640 + 40 = 230440.
            std::memcpy(ViewBackground + r * ViewWidth, atlasPixels + (360 + r) * 640 + 40,
                        ViewWidth);
        }
        LoadShippedLevel();
        gameState.levelIndex = 0;
        PlaceActors();
        return BuildLookupTables();
    }();
    return ready;
}
