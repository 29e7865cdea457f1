/*
 * Fills level 0 of the grid, from the built-in rows or from a file, and then lifts the actors out
 * of it. LoadLevelFile passes the file's text to ParseLevelText, which checks all of it in a
 * buffer of its own before touching the grid. PlaceActors has to run after loading, because it
 * reads the letters from the grid and replaces them with floor.
 */
#include "game/world/level.h"

#include <cstring>
#include <sstream>

#include "platform/storage/whole_file.h"

namespace {

// Rows 29..37, columns 25..49; every other cell of the shipped level is floor.
constexpr int ShippedFirstRow = 29;
constexpr int ShippedFirstColumn = 25;
constexpr const char* ShippedRows[] = {
    "1111111..................",  // 29
    "1....H1...111111111111111",  // 30
    "1...D.1...1..BI1.....E..1",  // 31
    "1...1111111....1........1",  // 32
    "1...1..........1.....1..1",  // 33
    "1..11.......1111.A...1..1",  // 34
    "1......11............1..1",  // 35
    "1......A1...........G1..1",  // 36
    "1111111111111111111111111",  // 37
};

// Letters outside 'A'..'J' pass too; PlaceActors leaves them in the grid, where they block like
// walls.
bool IsLevelCharacter(char ch) {
    return ch == ' ' || ch == '.' || (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') ||
           (ch >= 'a' && ch <= 'z');
}

}  // namespace

void LoadShippedLevel() {
    auto& level = gameState.levels[0];
    for (auto& row : level) {
        std::memset(row, ' ', MapColumns);
        row[MapColumns] = '\0';
    }
    for (int r = 0; r < 9; ++r) {
        const char* text = ShippedRows[r];
        for (int c = 0; text[c] != '\0'; ++c) {
            // For example, the H at index 5 of the second string lands at row 30, column 30.
            level[ShippedFirstRow + r][ShippedFirstColumn + c] = text[c] == '.' ? ' ' : text[c];
        }
    }
}

bool ParseLevelText(std::string_view text, MapGrid& grid, LevelProblem* problem) {
    char parsed[MapRows][MapRowBytes];
    auto fail = [&](int line, int column, std::string what) {
        *problem = LevelProblem{line, column, std::move(what)};
        return false;
    };
    std::size_t pos = 0;
    int line = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // A final line end moves pos to the end of the text, so it does not count as an empty 39th
        // line.
        std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view row =
            text.substr(pos, (end == std::string_view::npos ? text.size() : end) - pos);
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        ++line;
        if (line > MapRows) return fail(line, 0, "more than 38 lines");
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c >= static_cast<std::size_t>(MapColumns)) {
                return fail(line, MapColumns + 1, "line longer than 50 characters");
            }
            if (!IsLevelCharacter(row[c])) {
                // Without the cast a char above 0x7F could be negative and print as a huge number.
                // A tab is reported as 0x9.
                unsigned code = static_cast<unsigned char>(row[c]);
                std::ostringstream what;
                what << "character ";
                if (code >= 0x21 && code < 0x7F) {
                    what << "'" << row[c] << "'";
                } else {
                    what << "0x" << std::hex << code;
                }
                what << " is not floor, wall or actor";
                return fail(line, static_cast<int>(c) + 1, what.str());
            }
            parsed[line - 1][c] = row[c] == '.' ? ' ' : row[c];
        }
        if (row.size() < static_cast<std::size_t>(MapColumns)) {
            // Names the first missing column: a row of 47 characters is reported at column 48.
            return fail(line, static_cast<int>(row.size()) + 1, "line shorter than 50 characters");
        }
        parsed[line - 1][MapColumns] = '\0';
        pos = next;
    }
    if (line < MapRows) return fail(line + 1, 0, "fewer than 38 lines");
    // By now 38 rows of exactly 50 cells have been checked, so no byte of the buffer is unset.
    std::memcpy(grid[0], parsed, sizeof(parsed));
    return true;
}

bool LoadLevelFile(const std::string& path, std::string* message) {
    std::string text;
    std::string why;
    if (!plat::ReadWholeFile(path, MaxLevelFileBytes, &text, &why)) {
        *message = path + ": cannot read the level file: " + why;
        return false;
    }
    LevelProblem problem;
    if (!ParseLevelText(text, gameState.levels, &problem)) {
        std::ostringstream out;
        out << path;
        if (problem.line > 0) out << ", line " << problem.line;
        if (problem.column > 0) out << ", column " << problem.column;
        out << ": " << problem.what;
        *message = out.str();
        return false;
    }
    return true;
}

// Splits the rows after 12 and 24 and the columns after 24. The numbers run counter-clockwise from
// 0 at the bottom right to 5 at the bottom left; an actor takes part once the player holds that
// many keys.
int ZoneOf(int row, int column) {
    bool left = column <= 24;
    if (row <= 12) return left ? 3 : 2;
    if (row <= 24) return left ? 4 : 1;
    return left ? 5 : 0;
}

// Stops at 96 actors; letters after that stay in the grid and block. A second run finds only such
// leftovers and overwrites the table from entry 0.
bool PlaceActors() {
    auto& level = gameState.levels[gameState.levelIndex];
    int n = 0;
    for (int row = 0; row < MapRows && n < MaxActors; ++row) {
        for (int column = 0; column < MapColumns && n < MaxActors; ++column) {
            char ch = level[row][column];
            if (ch < 'A' || ch > 'J') continue;
            Actor& actor = gameState.actors[n];
            // The middle of the cell: column 30 gives 64 * 30 + 32 = 1952.
            actor.x = CellSize * column + CellSize / 2;
            actor.y = CellSize * row + CellSize / 2;
            actor.state = StrideA;
            actor.hitPoints = 10;
            actor.wanderX = 0;
            actor.wanderY = 0;
            actor.movedX = 0;
            actor.movedY = 0;
            actor.type = ch - 'A';
            actor.zone = ZoneOf(row, column);
            level[row][column] = ' ';
            ++n;
        }
    }
    gameState.actorCount = n;
    return true;
}
