/*
 * Builds the drawing objects at start-up and takes them down at the end. Data flows one way: the
 * bitmap resource is checked, its colours fill both the palette and pictureInfo, pictureInfo then
 * describes the two offscreen bitmaps, and the atlas pixels are copied into the layout and the
 * view background. InitRenderer runs these steps in that order because each needs the globals set
 * by the one before, starting with windowDC. A failed step reports its unit and number and returns
 * false, which ends the start-up.
 */
#include "game/render/renderer.h"

#include <cstring>
#include <new>

#include "game/render/status.h"
#include "game/render/tables.h"
#include "game/world/game_state.h"
#include "game/world/level.h"
#include "platform/core/resources.h"

RenderHost renderHost;
plat::Hwnd rendererWindow = nullptr;
plat::Hdc windowDC = nullptr;
const plat::BitmapInfoHeader* atlasHeader = nullptr;
const plat::RgbQuad* atlasColors = nullptr;
const uint8_t* atlasPixels = nullptr;
// LoadTextureAtlas fills the depth and colours once; CreatePictureBuffer overwrites width and
// height on each call, so those two describe only the picture made last.
plat::BitmapInfo pictureInfo;
plat::Hpalette gamePalette = nullptr;
plat::Hpalette previousWindowPalette = nullptr;
plat::Hpalette previousLayoutPalette = nullptr;
FrameBuffer viewFrame;
FrameBuffer ScreenLayout;
uint8_t ViewBackground[ViewHeight * ViewWidth];
plat::Hbrush RedBrush = nullptr;

namespace {

// Without a callback the failure goes unreported, but the calling step still returns false.
void ReportStepFailure(const char* unit, int line) {
    if (renderHost.reportFailure != nullptr) renderHost.reportFailure(unit, line);
}

constexpr int ViewFrameHeight = 200;
// Equal to AtlasHeight - LayoutFirstRow (576 - 320), so the layout copy in InitRenderer fills the
// bitmap exactly.
constexpr int LayoutHeight = 256;
constexpr int TablesLine = 470;  // our own step number: the tables could not be allocated

const int SoundIds[] = {101, 109, 108, 107, 105};

// Id 105 is served by the default case, so a new id in SoundIds needs a case of its own or it
// would replace the monster sound.
const void*& SoundSlot(int id) {
    switch (id) {
        case 101:
            return gameState.shotSound;
        case 109:
            return gameState.keySound;
        case 108:
            return gameState.energySound;
        case 107:
            return gameState.ammoSound;
        default:
            return gameState.monsterSound;
    }
}

// The renderer reads the atlas in place as 640-byte rows of 8-bit pixels.
bool AtlasShapeIsUsable(const plat::BitmapInfoHeader* header, std::uint32_t size, int colors) {
    if (size < sizeof(plat::BitmapInfoHeader) || header->size < sizeof(plat::BitmapInfoHeader)) {
        return false;
    }
    // Summed in 64 bits so that a huge header size cannot wrap round and pass. With a 40-byte
    // header and 256 colours the resource needs 40 + 1024 + 368640 = 369704 bytes.
    std::uint64_t needed = static_cast<std::uint64_t>(header->size) + 4ull * colors +
                           static_cast<std::uint64_t>(AtlasWidth) * AtlasHeight;
    return header->bitCount == 8 && header->width == AtlasWidth && header->height == AtlasHeight &&
           header->compression == 0 && needed <= size;
}

// The old bitmap goes back first because GDI does not delete a bitmap that is still selected. The
// device context is left to the caller, which may have a palette to take out of it.
void ReleaseBuffer(FrameBuffer& buffer) {
    if (buffer.dc != nullptr) plat::SelectObject(buffer.dc, buffer.previousBitmap);
    if (buffer.bitmap != nullptr) plat::DeleteObject(buffer.bitmap);
}

}  // namespace

bool LoadTextureAtlas() {
    plat::Hrsrc found = plat::FindResource(renderHost.instance, "TEXTURE", plat::RT_BITMAP);
    if (found == nullptr) {
        ReportStepFailure("RayCaster", 366);
        return false;
    }
    const void* data = plat::LoadResource(renderHost.instance, found);
    std::uint32_t size = plat::SizeofResource(renderHost.instance, found);
    if (data == nullptr) {
        ReportStepFailure("RayCaster", 373);
        return false;
    }
    atlasHeader = static_cast<const plat::BitmapInfoHeader*>(data);

    int colors = 0;
    // A count in the low 16 bits wins; zero there means the full table for the depth, 256 at 8
    // bits. The 1-bit and 4-bit counts end in refusal below, since only 8-bit atlases pass.
    if ((atlasHeader->clrUsed & 0xFFFF) != 0) {
        colors = static_cast<int>(atlasHeader->clrUsed & 0xFFFF);
    } else if (atlasHeader->bitCount == 1) {
        colors = 2;
    } else if (atlasHeader->bitCount == 4) {
        colors = 16;
    } else if (atlasHeader->bitCount == 8) {
        colors = 256;
    }
    if (colors > 256 || !AtlasShapeIsUsable(atlasHeader, size, colors)) {
        plat::SetLastError(plat::ERROR_INVALID_PARAMETER);
        ReportStepFailure("RayCaster", 373);
        return false;
    }

    plat::BitmapInfoHeader& info = pictureInfo.header;
    info.size = 40;
    info.width = ViewWidth;
    info.height = ViewFrameHeight;
    info.planes = 1;
    info.bitCount = atlasHeader->bitCount;
    info.compression = 0;
    info.sizeImage = 0;
    info.xPelsPerMeter = 0;
    info.yPelsPerMeter = 0;
    info.clrUsed = static_cast<std::uint32_t>(colors);
    info.clrImportant = static_cast<std::uint32_t>(colors);

    // The colour table is found by the header's own stated size, which may be larger than the
    // structure.
    atlasColors = reinterpret_cast<const plat::RgbQuad*>(static_cast<const uint8_t*>(data) +
                                                         atlasHeader->size);
    if (colors != 0) {
        auto* logical = new (std::nothrow) plat::LogPalette;
        if (logical == nullptr) {
            plat::SetLastError(plat::ERROR_NOT_ENOUGH_MEMORY);
            ReportStepFailure("RayCaster", 445);
            return false;
        }
        logical->version = 0x300;
        logical->numEntries = static_cast<std::uint16_t>(colors);
        for (int i = 0; i < colors; ++i) {
            // Palette and bitmap description get the same colours index for index, so atlas bytes
            // can be copied into the frame buffers without translation.
            logical->entries[i] = plat::PaletteEntry{atlasColors[i].red, atlasColors[i].green,
                                                     atlasColors[i].blue, 0};
            pictureInfo.colors[i] = atlasColors[i];
        }
        // CreatePalette copies the entries, so the description can be deleted at once. If it
        // fails, loading still succeeds and gamePalette stays null.
        gamePalette = plat::CreatePalette(logical);
        delete logical;
    }
    if (gamePalette != nullptr) {
        previousWindowPalette = plat::SelectPalette(windowDC, gamePalette, false);
        plat::RealizePalette(windowDC);
    }
    // With a 40-byte header and 256 colours the pixels begin at byte 1064.
    atlasPixels = static_cast<const uint8_t*>(data) + atlasHeader->size + 4 * colors;
    return true;
}

bool CreatePictureBuffer(int width, int height, plat::Hbitmap* bitmap, uint8_t** pixels) {
    pictureInfo.header.width = width;
    // A negative height makes the bitmap top-down, so row r starts at r * width. Bitmap rows are
    // padded to four bytes; widths of 320 and 640 need no padding.
    pictureInfo.header.height = -height;
    void* bits = nullptr;
    *bitmap =
        plat::CreateDIBSection(windowDC, &pictureInfo, plat::DIB_RGB_COLORS, &bits, nullptr, 0);
    *pixels = static_cast<uint8_t*>(bits);
    return *bitmap != nullptr;
}

bool CreateFrameBuffers() {
    if (!CreatePictureBuffer(ViewWidth, ViewFrameHeight, &viewFrame.bitmap, &viewFrame.pixels)) {
        ReportStepFailure("RayCaster", 546);
        return false;
    }
    viewFrame.width = ViewWidth;
    viewFrame.height = ViewFrameHeight;
    viewFrame.dc = plat::CreateCompatibleDC(windowDC);
    if (viewFrame.dc == nullptr) {
        ReportStepFailure("RayCaster", 552);
        return false;
    }
    viewFrame.previousBitmap = plat::SelectObject(viewFrame.dc, viewFrame.bitmap);

    ScreenLayout.dc = plat::CreateCompatibleDC(windowDC);
    if (ScreenLayout.dc == nullptr) {
        ReportStepFailure("RayCaster", 567);
        return false;
    }
    if (!CreatePictureBuffer(AtlasWidth, LayoutHeight, &ScreenLayout.bitmap,
                             &ScreenLayout.pixels)) {
        ReportStepFailure("RayCaster", 574);
        return false;
    }
    ScreenLayout.width = AtlasWidth;
    ScreenLayout.height = LayoutHeight;
    ScreenLayout.previousBitmap = plat::SelectObject(ScreenLayout.dc, ScreenLayout.bitmap);
    return true;
}

bool InitRenderer(plat::Hwnd window) {
    rendererWindow = window;
    windowDC = plat::GetDC(window);
    if (!LoadTextureAtlas()) return false;
    if (!CreateFrameBuffers()) return false;
    previousLayoutPalette = plat::SelectPalette(ScreenLayout.dc, gamePalette, false);
    std::memcpy(ScreenLayout.pixels, atlasPixels + LayoutFirstRow * AtlasWidth,
                static_cast<std::size_t>(AtlasHeight - LayoutFirstRow) * AtlasWidth);
    // Copied row by row because atlas rows lie 640 bytes apart and background rows ViewWidth. Row
    // 0 comes from atlas row 320 + 40 = 360, starting at column 40.
    for (int r = 0; r < ViewHeight; ++r) {
        std::memcpy(ViewBackground + r * ViewWidth,
                    atlasPixels + (LayoutFirstRow + ViewTop + r) * AtlasWidth + ViewLeft,
                    ViewWidth);
    }
    gameState.levelIndex = 0;
    if (!PlaceActors()) return false;
    if (!BuildLookupTables()) {
        plat::SetLastError(plat::ERROR_NOT_ENOUGH_MEMORY);
        ReportStepFailure("RayCaster", TablesLine);
        return false;
    }
    gameState.playerX = StartX;
    gameState.playerY = StartY;
    gameState.keys = 0;
    gameState.playerAngle = StartAngle;
    // Made before ConnectDisplay, whose hooks draw with this brush.
    RedBrush = plat::CreateSolidBrush(plat::Rgb(255, 0, 0));
    ConnectDisplay();
    for (int id : SoundIds) {
        plat::Hrsrc found = plat::FindResource(renderHost.instance, id, "WAVE");
        // A missing sound leaves its slot null and does not fail the start-up.
        SoundSlot(id) = found != nullptr ? plat::LoadResource(renderHost.instance, found) : nullptr;
    }
    return true;
}

// The order matters: the game palette must be out of both device contexts before it is deleted,
// and windowDC is released only after its old palette is back.
void ReleaseRenderer() {
    ReleaseBuffer(viewFrame);
    plat::DeleteDC(viewFrame.dc);
    // Resetting also clears the pixel pointer, whose memory went with the bitmap.
    viewFrame = FrameBuffer{};

    ReleaseBuffer(ScreenLayout);
    if (ScreenLayout.dc != nullptr && previousLayoutPalette != nullptr) {
        plat::SelectPalette(ScreenLayout.dc, previousLayoutPalette, false);
    }
    plat::DeleteDC(ScreenLayout.dc);
    ScreenLayout = FrameBuffer{};

    if (gamePalette != nullptr) {
        plat::SelectPalette(windowDC, previousWindowPalette, false);
        plat::DeleteObject(gamePalette);
        gamePalette = nullptr;
    }
    plat::ReleaseDC(rendererWindow, windowDC);
    windowDC = nullptr;
    plat::DeleteObject(RedBrush);
    RedBrush = nullptr;
}
