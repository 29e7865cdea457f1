// A small world for the rules: an empty level, no actors, the player's counters at their
// start values, and helpers to put walls and actors into it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/world/game_state.h"

// Empties the level and the actor table and sets every counter and flag as at the start of
// a game that is running (not paused).
void ResetWorld();

// Writes `cells` into the level from (row, column) on: '1' (or any other character) is a
// wall, '.' and ' ' are floor.
void PutCells(int row, int column, std::string_view cells);

// Appends an actor of `type` at (x, y), zone 0, 10 hit points, StrideA. Returns its index.
int AddActor(int type, int32_t x, int32_t y);

// The view fields as the renderer leaves them for an actor at `bearing`, `distance` away,
// drawn `viewSize` pixels wide.
void SetView(int i, int32_t bearing, int32_t distance, int32_t viewSize);

// Points the five sound fields at small WAVE resources 101, 105, 107, 108 and 109 and
// starts keeping the transcript, so that SoundsPlayed() sees every sound.
void StartSoundCapture();
void StopSoundCapture();
// The resource numbers of the sounds played since the last call, in order.
std::vector<int> SoundsPlayed();

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWorld();
        StartSoundCapture();
    }
    void TearDown() override { StopSoundCapture(); }
};
