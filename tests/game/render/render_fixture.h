// A renderer without a window: lookup tables, a synthetic atlas whose pixels make the
// expected picture obvious, a view buffer of our own and an empty level.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "game/render/renderer.h"
#include "game/world/game_state.h"

class RenderFixture : public ::testing::Test {
  public:
    // Background of the view: every pixel that nothing drew keeps it.
    static constexpr uint8_t Sky = 250;

    void SetUp() override;
    void TearDown() override;

    uint8_t Pixel(int column, int row) const { return view_[row * ViewWidth + column]; }
    // Counts the view rows 0..151 of a column that differ from the background.
    int DrawnRows(int column) const;

    // Atlas painting. Wall texture t: columns 64t..64t+63 of rows 0..63.
    void FillAtlas(int x, int y, int width, int height,
                   const std::function<uint8_t(int u, int r)>& texel);
    void FillWall(int texture, const std::function<uint8_t(int u, int r)>& texel) {
        FillAtlas(64 * texture, 0, 64, 64, texel);
    }
    // The picture of monster type t in frame f, or of item type t (frame ignored).
    void FillPicture(int type, int frame, const std::function<uint8_t(int u, int r)>& texel);
    void FillWeapon(const std::function<uint8_t(int u, int r)>& texel) {
        FillAtlas(576, 64, 64, 64, texel);
    }

    // The level: all floor, the grid's border (outside) counting as wall '1'.
    static void SetCell(int row, int column, char c);
    static void PlacePlayer(int x, int y, int angle);
    // Appends an actor in zone 0 and returns its index.
    static int AddActor(int x, int y, int type, int state = StrideA);
    // Writes view fields by hand, as a frame's actor pass would have.
    static void SetView(int i, int size, int left, int right, int leftRaw, int rightRaw);

    std::vector<uint8_t> atlas_ = std::vector<uint8_t>(AtlasWidth * AtlasHeight, 0);
    std::vector<uint8_t> view_ = std::vector<uint8_t>(ViewWidth * 200, 0);
};
