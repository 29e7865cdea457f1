// Level files: any bytes either parse into a grid of floor, walls and actor letters, or are
// refused with a line and column inside the text; placing the actors of a parsed level
// never goes past the actor table.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "game/world/level.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MapGrid grid;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelProblem problem;
    if (!ParseLevelText(text, grid, &problem)) {
        if (problem.line < 1 || problem.line > MapRows + 1 || problem.column < 0 ||
            problem.column > MapColumns + 1 || problem.what.empty()) {
            std::abort();
        }
        return 0;
    }
    for (int r = 0; r < MapRows; ++r) {
        if (grid[0][r][MapColumns] != '\0') std::abort();
        for (int c = 0; c < MapColumns; ++c) {
            char ch = grid[0][r][c];
            bool ok = ch == ' ' || (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') ||
                      (ch >= 'a' && ch <= 'z');
            if (!ok) std::abort();
        }
    }
    std::memcpy(gameState.levels, grid, sizeof(grid));
    gameState.levelIndex = 0;
    PlaceActors();
    if (gameState.actorCount < 0 || gameState.actorCount > MaxActors) std::abort();
    return 0;
}
