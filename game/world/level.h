// The level text: the shipped level, levels read from a file, and the placement of the
// actors marked in it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "game/world/game_state.h"

// Writes the shipped level into level 0 of gameState.levels.
void LoadShippedLevel();

// A level file: 38 lines of 50 characters, '.' standing for a space, LF or CR LF line
// ends (the last one optional). Allowed: space, '.', digits and letters.
struct LevelProblem {
    int line = 0;    // 1-based; 0 when the problem is the file as a whole
    int column = 0;  // 1-based; 0 when the problem is the line as a whole
    std::string what;
};
// Parses `text` into level 0 of `grid`; on failure leaves `grid` alone and says why.
bool ParseLevelText(std::string_view text, MapGrid& grid, LevelProblem* problem);
// A level is 38 lines of 50 characters and their line ends, under 2 KB: a file far larger
// is refused by its size before it is read.
constexpr std::size_t MaxLevelFileBytes = 64 * 1024;
// Reads and parses a level file into gameState.levels. On failure *message is one line
// naming the file and either why it cannot be read (not a regular file, too large, a read
// error) or the line and column of the first fault.
bool LoadLevelFile(const std::string& path, std::string* message);

// The zone of an actor placed at (row, column): by the sixth of the map.
int ZoneOf(int row, int column);

// Lifts the letters 'A'..'J' of level levelIndex out of the grid into the actor table, in
// row-major order, at most 96; the cells become floor. Sets actorCount. Returns true.
bool PlaceActors();
