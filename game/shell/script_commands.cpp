/*
 * Gives scripts four commands to step, repaint, alter and dump the running game. Tables of names,
 * member pointers and limits drive both directions: the setters search them to check and store a
 * value, and GameStateJson walks the same tables to write the fields out. A new table row
 * therefore becomes settable and appears in the dump at once. Handlers report a failure by filling
 * *error and returning false, and a refused value leaves the game state as it was.
 */
#include "game/shell/script_commands.h"

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "game/render/frame.h"
#include "game/shell/app.h"
#include "game/shell/game_thread.h"
#include "game/world/game_state.h"
#include "platform/core/system.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/whole_file.h"
#include "platform/windows/window.h"

namespace {

// What `set` may write: each field keeps to the values the game's code can hold, so that no
// script can put the game in a state that reads outside a table or overflows.
constexpr std::int32_t GridWidth = MapColumns * CellSize;  // 3200 units
// The last valid position, 2431, gives row 2431 / 64 = 37, the last of the 38.
constexpr std::int32_t GridHeight = MapRows * CellSize;    // 2432 units
// An actor's cell is its position / 64, truncated as the chase computes it: positions just
// left of or above the grid still fall in its first column or row.
constexpr std::int32_t ActorLow = -(CellSize - 1);
// A view extent is a bearing with half a sprite on either side, wrapped by at most a turn.
constexpr std::int32_t ViewExtentLow = -AngleUnits;
// The highest bearing, AngleUnits - 1, plus one full turn.
constexpr std::int32_t ViewExtentHigh = 2 * AngleUnits - 1;

// One settable 32-bit field. The member pointer lets a single loop serve fields of the same type,
// and both limits are inclusive.
struct IntField {
    const char* name;
    SharedWord<std::int32_t> GameState::*member;
    std::int32_t low;
    std::int32_t high;
};

// The row order is also the order of the keys in the JSON dump.
constexpr IntField IntFields[] = {
    {"energy", &GameState::energy, -2, 10},  // the end codes, then one status icon a point
    {"ammo", &GameState::ammo, 0, 50},       // one status icon per 5 shots, 10 icons
    {"keys", &GameState::keys, 0, 6},        // 6 key icons
    {"monsterSoundPending", &GameState::monsterSoundPending, 0, 1},
    {"mapOverlay", &GameState::mapOverlay, 0, 1},
    {"redrawRequested", &GameState::redrawRequested, 0, 1},
    {"inputFlags", &GameState::inputFlags, 0, 0x7F},
    {"quitRequested", &GameState::quitRequested, 0, 1},
    {"paused", &GameState::paused, 0, 1},
    // The rays start from the player's cell: inside the grid.
    {"playerX", &GameState::playerX, 0, GridWidth - 1},
    {"playerY", &GameState::playerY, 0, GridHeight - 1},
    {"playerAngle", &GameState::playerAngle, 0, AngleUnits - 1},
    {"actorCount", &GameState::actorCount, 0, MaxActors},
};

// Carries no limits because every 32-bit value is a valid tick: the game thread subtracts ticks
// unsigned, so a wrapped clock still works. With now = 100 and last = 4294966995 the difference is
// 401, just over the monsters' period of 400.
struct TickField {
    const char* name;
    SharedWord<std::uint32_t> GameState::*member;
};

constexpr TickField TickFields[] = {
    {"lastMonsterTick", &GameState::lastMonsterTick},
    {"lastEnergyTick", &GameState::lastEnergyTick},
};

// Like IntField, but the limits are doubles and the text goes through ParseDouble.
struct DoubleField {
    const char* name;
    SharedWord<double> GameState::*member;
    double low;
    double high;
};

// A step is the heading's cosine or sine times the step length of 15.
constexpr DoubleField DoubleFields[] = {
    {"stepX", &GameState::stepX, -15.0, 15.0},
    {"stepY", &GameState::stepY, -15.0, 15.0},
};

// The members belong to Actor, so a row needs an element of gameState.actors to act on.
struct ActorField {
    const char* name;
    SharedWord<std::int32_t> Actor::*member;
    std::int32_t low;
    std::int32_t high;
};

// The low limit of x and y rests on division truncating toward zero: -63 / 64 is 0, a valid cell,
// while -64 / 64 would be -1.
constexpr ActorField ActorFields[] = {
    {"x", &Actor::x, ActorLow, GridWidth - 1},
    {"y", &Actor::y, ActorLow, GridHeight - 1},
    {"type", &Actor::type, 0, PlainItem},         // monsters 0..5, then the four items
    {"state", &Actor::state, StrideA, Finished},  // the pictures of a monster
    {"hitPoints", &Actor::hitPoints, 0, 10},      // full health is 10
    {"zone", &Actor::zone, 0, 5},                 // the sixths of the map
    {"wanderX", &Actor::wanderX, -16, 16},
    {"wanderY", &Actor::wanderY, -16, 16},
    {"movedX", &Actor::movedX, 0, 1},
    {"movedY", &Actor::movedY, 0, 1},
    {"bearing", &Actor::bearing, 0, AngleUnits - 1},
    {"distance", &Actor::distance, 0, INT32_MAX},
    {"viewSize", &Actor::viewSize, 0, 499},
    {"viewLeftRaw", &Actor::viewLeftRaw, ViewExtentLow, ViewExtentHigh},
    {"viewRightRaw", &Actor::viewRightRaw, ViewExtentLow, ViewExtentHigh},
    {"viewLeft", &Actor::viewLeft, ViewExtentLow, ViewExtentHigh},
    {"viewRight", &Actor::viewRight, ViewExtentLow, ViewExtentHigh},
};

// Takes long long so that the tick limit 4294967295, too large for a signed 32-bit integer, prints
// correctly.
std::string IntegerRange(const std::string& field, long long low, long long high) {
    return field + " takes an integer from " + std::to_string(low) + " to " + std::to_string(high);
}

// Accepts a decimal integer only if it fills the whole text and lies within the inclusive limits;
// "12x" fails because parsing stops at the x. On failure *value keeps its old content.
bool ParseInteger(const std::string& text, long long low, long long high, long long* value) {
    if (text.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size() || v < low || v > high) return false;
    *value = v;
    return true;
}

// Checks the form only, and strtod also reads "nan" and "inf"; the caller has to apply the range.
bool ParseDouble(const std::string& text, double* value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size()) return false;
    *value = v;
    return true;
}

// Seventeen significant digits are enough to read back exactly the same double, so a dumped value
// can be set again without loss; 0.1 comes out as 0.10000000000000001.
std::string Double17(double v) {
    char text[40];
    std::snprintf(text, sizeof(text), "%.17g", v);
    return text;
}

std::string JsonText(const char* text, std::size_t length) {
    std::string out = "\"";
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Blocks until the game thread has finished the passes or its loop has ended, so the next command
// sees their results. Passes made while the game is paused count too.
bool PassCommand(const std::vector<std::string>& words, const std::string&, std::string* error) {
    long long n = 0;
    if (words.size() != 1 || !ParseInteger(words[0], 0, 1000000000, &n)) {
        *error = "pass takes a number of passes";
        return false;
    }
    RunPasses(static_cast<std::uint32_t>(n));
    return true;
}

bool PaintCommand(const std::vector<std::string>& words, const std::string&, std::string* error) {
    if (!words.empty()) {
        *error = "paint takes no arguments";
        return false;
    }
    if (!plat::IsWindow(appWindow)) {
        *error = "the game window is gone";
        return false;
    }
    // Invalidation only marks the window; UpdateWindow then has WM_PAINT handled before it
    // returns, so the picture is complete when the next command runs.
    plat::InvalidateRect(appWindow, nullptr, false);
    plat::UpdateWindow(appWindow);
    return true;
}

// The number of words picks the form: `set ammo 50` has two, `set actor 3 hitPoints 10` has four.
bool SetCommand(const std::vector<std::string>& words, const std::string&, std::string* error) {
    if (words.size() == 2) return SetGameField(words[0], words[1], error);
    if (words.size() == 4 && words[0] == "actor") {
        return SetActorField(words[1], words[2], words[3], error);
    }
    *error = "set takes FIELD VALUE, or actor I FIELD VALUE";
    return false;
}

// Uses the unsplit rest of the line as the file name and ignores the word list.
bool StateCommand(const std::vector<std::string>&, const std::string& rest, std::string* error) {
    if (rest.empty()) {
        *error = "state takes a file name";
        return false;
    }
    const std::string json = GameStateJson() + '\n';
    std::string why;
    if (!plat::WriteWholeFile(rest, json.data(), json.size(), &why)) {
        *error = "cannot write " + why;
        return false;
    }
    return true;
}

}  // namespace

// Searches the tables by exact name, and the first match decides: a bad value returns at once with
// that field's range in *error instead of trying further tables.
bool SetGameField(const std::string& field, const std::string& value, std::string* error) {
    long long n = 0;
    for (const IntField& f : IntFields) {
        if (field != f.name) continue;
        if (!ParseInteger(value, f.low, f.high, &n)) {
            *error = IntegerRange(field, f.low, f.high);
            return false;
        }
        // The cast loses nothing, since the row's 32-bit limits have already been enforced.
        gameState.*(f.member) = static_cast<std::int32_t>(n);
        return true;
    }
    for (const TickField& f : TickFields) {
        if (field != f.name) continue;
        if (!ParseInteger(value, 0, UINT32_MAX, &n)) {
            *error = IntegerRange(field, 0, UINT32_MAX);
            return false;
        }
        gameState.*(f.member) = static_cast<std::uint32_t>(n);
        return true;
    }
    for (const DoubleField& f : DoubleFields) {
        if (field != f.name) continue;
        double d = 0;
        // Written as a negated "inside the range" test so that NaN, for which both comparisons are
        // false, is refused as well.
        if (!ParseDouble(value, &d) || !(d >= f.low && d <= f.high)) {
            *error = field + " takes a decimal number from " + Double17(f.low) + " to " +
                     Double17(f.high);
            return false;
        }
        gameState.*(f.member) = d;
        return true;
    }
    // Handled apart from the tables because its stored type is narrower than theirs.
    if (field == "levelIndex") {
        // The program holds exactly one level.
        if (!ParseInteger(value, 0, MapLevels - 1, &n)) {
            *error = "levelIndex takes 0 (there is one level)";
            return false;
        }
        gameState.levelIndex = static_cast<std::uint8_t>(n);
        return true;
    }
    *error = "unknown field '" + field + "'";
    return false;
}

bool SetActorField(const std::string& index, const std::string& field, const std::string& value,
                   std::string* error) {
    long long i = 0;
    // The index is checked against the array's capacity, not actorCount, so a script can fill a
    // slot first and raise the count afterwards.
    if (!ParseInteger(index, 0, MaxActors - 1, &i)) {
        *error = "actor index " + index + " is outside 0..95";
        return false;
    }
    for (const ActorField& f : ActorFields) {
        if (field != f.name) continue;
        long long n = 0;
        if (!ParseInteger(value, f.low, f.high, &n)) {
            *error = "actor " + IntegerRange(field, f.low, f.high);
            return false;
        }
        gameState.actors[i].*(f.member) = static_cast<std::int32_t>(n);
        return true;
    }
    *error = "unknown actor field '" + field + "'";
    return false;
}

// Builds the dump in a fixed order. Fields are loaded one by one with no lock held here; in a
// scripted run the game thread waits between passes, so it changes nothing meanwhile.
std::string GameStateJson() {
    std::ostringstream out;
    out << '{';
    // Each of these entries may end in a comma because levelIndex always follows them.
    for (const IntField& f : IntFields)
        out << '"' << f.name << "\":" << (gameState.*(f.member)).Load() << ',';
    for (const DoubleField& f : DoubleFields) {
        out << '"' << f.name << "\":" << Double17((gameState.*(f.member)).Load()) << ',';
    }
    for (const TickField& f : TickFields)
        out << '"' << f.name << "\":" << (gameState.*(f.member)).Load() << ',';
    // Cast to int because a stream writes an 8-bit integer as a character, not as a number.
    out << "\"levelIndex\":" << static_cast<int>(gameState.levelIndex) << ",\"levels\":[";
    for (int r = 0; r < MapRows; ++r) {
        if (r > 0) out << ',';
        out << JsonText(gameState.levels[gameState.levelIndex][r], MapColumns);
    }
    out << "],\"actors\":[";
    // The count is read once so that the loop's limit stays fixed, and MaxActors keeps it within
    // the array.
    int count = gameState.actorCount;
    for (int i = 0; i < count && i < MaxActors; ++i) {
        if (i > 0) out << ',';
        out << '{';
        bool first = true;
        for (const ActorField& f : ActorFields) {
            if (!first) out << ',';
            first = false;
            out << '"' << f.name << "\":" << (gameState.actors[i].*(f.member)).Load();
        }
        out << '}';
    }
    out << "],\"columnDepth\":[";
    for (int c = 0; c < ViewWidth; ++c) {
        if (c > 0) out << ',';
        out << ColumnDepth[c];
    }
    out << "],\"tick\":" << plat::GetTickCount() << '}';
    return out.str();
}

// Must run before a script uses these commands; main calls it ahead of parsing the command line.
void RegisterGameScriptCommands() {
    plat::RegisterScriptCommand("pass", "pass N", "the game thread runs N passes of its loop",
                                PassCommand);
    plat::RegisterScriptCommand("paint", "paint", "repaints the whole window", PaintCommand);
    plat::RegisterScriptCommand("set", "set FIELD VALUE",
                                "overwrites a field of the game state (set actor I FIELD VALUE)",
                                SetCommand);
    plat::RegisterScriptCommand("state", "state FILE", "writes the game state as JSON",
                                StateCommand);
}
