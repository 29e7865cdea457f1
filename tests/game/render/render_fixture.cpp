/*
 * Puts the renderer's global state into a known condition before each test and offers helpers to
 * paint the atlas, shape the level and place actors. The globals point straight into the fixture's
 * own buffers, so pixels painted through the helpers are what the renderer reads, and what it
 * draws can be read back from view_.
 */
#include "tests/game/render/render_fixture.h"

#include <cstring>

#include "game/render/tables.h"

void RenderFixture::SetUp() {
    ASSERT_TRUE(BuildLookupTables());
    atlasPixels = atlas_.data();
    viewFrame = {};
    viewFrame.pixels = view_.data();
    viewFrame.width = ViewWidth;
    viewFrame.height = 200;
    windowDC = nullptr;
    // Background and view share one value, so DrawnRows can tell drawn pixels apart; a texel of
    // that same value would go uncounted.
    std::memset(ViewBackground, Sky, sizeof ViewBackground);
    std::memset(view_.data(), Sky, view_.size());

    for (auto& row : gameState.levels[0]) {
        std::memset(row, ' ', MapColumns);
        row[MapColumns] = '\0';
    }
    gameState.levelIndex = 0;
    gameState.actorCount = 0;
    gameState.keys = 0;
    gameState.energy = 10;
    gameState.ammo = 50;
    gameState.mapOverlay = 0;
    PlacePlayer(StartX, StartY, StartAngle);
}

void RenderFixture::TearDown() {
    // The buffers die with the fixture, so the globals must not keep pointing at them.
    atlasPixels = nullptr;
    viewFrame = {};
}

int RenderFixture::DrawnRows(int column) const {
    int n = 0;
    for (int r = 0; r < ViewHeight; ++r)
        n += Pixel(column, r) != Sky;
    return n;
}

void RenderFixture::FillAtlas(int x, int y, int width, int height,
                              const std::function<uint8_t(int u, int r)>& texel) {
    for (int r = 0; r < height; ++r) {
        for (int u = 0; u < width; ++u)
            atlas_[(y + r) * AtlasWidth + x + u] = texel(u, r);
    }
}

void RenderFixture::FillPicture(int type, int frame,
                                const std::function<uint8_t(int u, int r)>& texel) {
    if (type >= FirstItemType) {
        FillAtlas(64 * type, 64, 64, 64, texel);
    } else {
        // Two monster types share each 64-row band, the odd one 320 columns to the right: type 3,
        // frame 2 starts at (448, 192).
        FillAtlas(320 * (type & 1) + 64 * frame, 128 + 64 * (type >> 1), 64, 64, texel);
    }
}

void RenderFixture::SetCell(int row, int column, char c) {
    gameState.levels[0][row][column] = c;
}

void RenderFixture::PlacePlayer(int x, int y, int angle) {
    gameState.playerX = x;
    gameState.playerY = y;
    gameState.playerAngle = angle;
}

// The view fields are not set here: a reused slot keeps its old ones until ComputeActorView or
// SetView writes them.
int RenderFixture::AddActor(int x, int y, int type, int state) {
    const int i = gameState.actorCount;
    Actor& a = gameState.actors[i];
    a.x = x;
    a.y = y;
    a.type = type;
    a.state = state;
    a.hitPoints = 10;
    a.zone = 0;
    a.wanderX = 0;
    a.wanderY = 0;
    a.movedX = 0;
    a.movedY = 0;
    gameState.actorCount = i + 1;
    return i;
}

void RenderFixture::SetView(int i, int size, int left, int right, int leftRaw, int rightRaw) {
    Actor& a = gameState.actors[i];
    a.viewSize = size;
    a.viewLeft = left;
    a.viewRight = right;
    a.viewLeftRaw = leftRaw;
    a.viewRightRaw = rightRaw;
}
