// Status panel, map overlay and painting: drawn straight onto the window, recomputed
// from the game state on every call.
#include "game/render/status.h"

#include <string>

#include "game/render/frame.h"
#include "game/render/renderer.h"
#include "game/world/frame_results.h"
#include "game/world/game_state.h"
#include "platform/drawing/gdi.h"
#include "platform/windows/window.h"

namespace {

// One row of status icons.
struct StatusRow {
    int slots;
    int firstX;
    int y;
    int step;
    int width;
    int height;
    int iconX;  // bright icon in ScreenLayout's strip, at row 240
};
constexpr int IconStripRow = 240;
constexpr StatusRow EnergyRow = {10, 398, 151, 13, 13, 16, 0};
constexpr StatusRow AmmoRow = {10, 399, 168, 13, 13, 15, 13};
constexpr StatusRow KeysRow = {6, 398, 185, 22, 22, 15, 26};
constexpr int ShotsPerIcon = 5;

// map overlay geometry
constexpr plat::Rect MapBackground = {397, 39, 598, 192};
constexpr int MapLeft = 398;
constexpr int MapTop = 40;
constexpr int MapCellPixels = 4;  // a 3 by 3 square and a one-pixel gap

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 240;
constexpr int EndTextX = 100;
constexpr int EndTextY = 100;

// Bright icons for the first `filled` slots, the layout's own pixels for the others.
void DrawStatusRow(const StatusRow& row, int filled) {
    for (int i = 0; i < filled; ++i) {
        plat::BitBlt(windowDC, row.firstX + i * row.step, row.y, row.width, row.height,
                     ScreenLayout.dc, row.iconX, IconStripRow, plat::SRCCOPY);
    }
    const int end = row.firstX + row.slots * row.step;
    for (int x = row.firstX + filled * row.step; x < end; x += row.step) {
        plat::BitBlt(windowDC, x, row.y, row.width, row.height, ScreenLayout.dc, x, row.y,
                     plat::SRCCOPY);
    }
}

// Fills the overlay square of the cell that holds world position (x, y).
void FillMapCell(int x, int y, plat::Hbrush brush) {
    const int column = x >> 6;
    const int row = y >> 6;
    const plat::Rect square = {MapLeft + MapCellPixels * column, MapTop + MapCellPixels * row,
                               MapLeft + MapCellPixels * column + 3,
                               MapTop + MapCellPixels * row + 3};
    plat::FillRect(windowDC, &square, brush);
}

// The texts as the platform takes them, made once rather than on every paint.
const std::string& BannerString() {
    static const std::string text = BannerLine;
    return text;
}
const std::string& LostString() {
    static const std::string text = LostText;
    return text;
}

plat::Hbrush StockBrush(int index) {
    return static_cast<plat::Hbrush>(plat::GetStockObject(index));
}

}  // namespace

// Reads: energy, ammo, keys, ScreenLayout. Draws on windowDC.
void DrawStatusIcons(int rows) {
    RenderGuard guard(RenderLock());
    const int energy = gameState.energy;
    if (energy <= 0) return;
    if (rows & StatusEnergy) DrawStatusRow(EnergyRow, energy);
    if (rows & StatusAmmo) DrawStatusRow(AmmoRow, gameState.ammo / ShotsPerIcon);
    if (rows & StatusKeys) DrawStatusRow(KeysRow, gameState.keys);
}

// Reads: the grid of the current level. Draws on windowDC.
void DrawMapWalls() {
    RenderGuard guard(RenderLock());
    plat::FillRect(windowDC, &MapBackground, StockBrush(plat::LTGRAY_BRUSH));
    const plat::Hbrush wall = StockBrush(plat::DKGRAY_BRUSH);
    for (int r = 0; r < MapRows; ++r) {
        for (int c = 0; c < MapColumns; ++c) {
            if (CellAt(r, c) != ' ') FillMapCell(c * CellSize, r * CellSize, wall);
        }
    }
}

// Reads: the actors' positions. Draws on windowDC.
void DrawMapActors(plat::Hbrush brush) {
    RenderGuard guard(RenderLock());
    const int count = gameState.actorCount;
    for (int i = 0; i < count; ++i) {
        FillMapCell(gameState.actors[i].x, gameState.actors[i].y, brush);
    }
}

// Reads: the player's and the actors' positions. Draws on windowDC.
void DrawMapPlayer(plat::Hbrush brush) {
    RenderGuard guard(RenderLock());
    FillMapCell(gameState.playerX, gameState.playerY, brush);
    DrawMapActors(RedBrush);
}

// Reads: energy, mapOverlay and everything a frame reads. Draws on windowDC.
void PaintWindow(plat::Hwnd window) {
    RenderGuard guard(RenderLock());
    plat::PaintStruct paint;
    plat::BeginPaint(window, &paint);
    plat::EndPaint(window, &paint);
    const plat::Rect area = paint.paint;

    const int energy = gameState.energy;
    if (energy == 0) {
        plat::FillRect(windowDC, &area, RedBrush);
        plat::ExtTextOut(windowDC, EndTextX, EndTextY, 0, nullptr, LostString());
    }
    if (energy < 0) {
        const plat::Hbrush blue = plat::CreateSolidBrush(plat::Rgb(0, 0, 255));
        plat::FillRect(windowDC, &area, blue);
        plat::DeleteObject(blue);
        if (energy == -1) {
            plat::ExtTextOut(windowDC, EndTextX, EndTextY, 0, nullptr, BannerString());
        }
    }
    if (energy > 0) {
        plat::BitBlt(windowDC, 0, 0, ScreenWidth, ScreenHeight, ScreenLayout.dc, 0, 0,
                     plat::SRCCOPY);
        DrawStatusIcons(StatusEnergy | StatusAmmo | StatusKeys);
        plat::ExtTextOut(windowDC, 0, 0, 0, nullptr, BannerString());
        if (gameState.mapOverlay) {
            DrawMapWalls();
            DrawMapPlayer(StockBrush(plat::BLACK_BRUSH));
        }
        RenderFrame();
    }
}

void ConnectDisplay() {
    displayHooks.statusRows = DrawStatusIcons;
    displayHooks.mapActors = [](bool lit) {
        DrawMapActors(lit ? RedBrush : plat::GetStockObject(plat::LTGRAY_BRUSH));
    };
    displayHooks.mapPlayer = [](bool lit) {
        DrawMapPlayer(plat::GetStockObject(lit ? plat::BLACK_BRUSH : plat::LTGRAY_BRUSH));
    };
}
