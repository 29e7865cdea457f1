/*
 * Runs the game program with different arguments and input files and checks what it accepts and
 * refuses. Accepted runs end with status 0 and are judged by their output or by a state file that
 * the script writes. Refusals end with status 2 and an error text naming the cause, which several
 * tests also require to be exactly one line. The level tests start from a valid walled grid and
 * change only the part under test.
 */
#include "tests/game/shell/kelvorn_runs.h"

#include <cstdlib>
#include <utility>

using nlohmann::json;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

using CommandLineTest = KelvornRun;

// Joins the rows into file text. A non-empty end also follows the last row, so a caller that wants
// no final line end has to cut it off.
std::string Level(const std::vector<std::string>& rows, const std::string& end = "\n") {
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        text += rows[i];
        if (i + 1 < rows.size() || !end.empty()) text += end;
    }
    return text;
}

std::vector<std::string> WalledRows() {
    std::vector<std::string> rows(38, "1" + std::string(48, '.') + "1");
    rows.front() = rows.back() = std::string(50, '1');
    return rows;
}

TEST_F(CommandLineTest, HelpListsTheOptionsAndEndsWithZero) {
    auto run = testsupport::RunProgram(KELVORN_BIN, {"--help"}, dir_.path());
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"--level", "--pass-rate", "--device", "--headless", "--script",
                               "--transcript", "--clock-start"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
}

TEST_F(CommandLineTest, UnknownOptionIsOneLineAndStatusTwo) {
    auto run = testsupport::RunProgram(KELVORN_BIN, {"--bogus"}, dir_.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("--bogus"), std::string::npos) << run.err;
}

TEST_F(CommandLineTest, DeviceFolderThatCannotBeMadeIsRefused) {
    // A regular file stands where a parent folder is needed, so creating the device folder must
    // fail, whatever rights the user has.
    WriteFile(Path("plain-file"), "x");
    auto run = Run("quit\n", {"--device", (Path("plain-file") / "device").string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("plain-file"), std::string::npos) << run.err;
}

TEST_F(CommandLineTest, BrokenRegistryFileIsNamedAndLeftAlone) {
    std::filesystem::create_directories(Path("device"));
    std::string broken = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Apps\\Kelvorn\n";
    WriteFile(Path("device") / "registry.reg", broken);
    auto run = Run("quit\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("registry.reg"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("line 3"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(Path("device") / "registry.reg"), broken);
}

TEST_F(CommandLineTest, LevelFileWithDotsCrLfAndNoLastLineEndIsPlayed) {
    auto rows = WalledRows();
    // Both changed rows stay 50 characters long: 1 + 47 + 2 here and 1 + 46 + 3 in the next, which
    // puts K and z in column 48 and A in column 47, counted from 0.
    rows[36] = "1" + std::string(47, '.') + "K1";
    rows[35] = "1" + std::string(46, '.') + "Az1";
    // Cuts the two characters of the last CR LF, so the final row ends with the file.
    WriteFile(Path("level.txt"), Level(rows, "\r\n").substr(0, Level(rows, "\r\n").size() - 2));
    auto run = Run("state state.json\nquit\n", {"--level", "level.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    json state = State("state.json");
    EXPECT_EQ(state["actorCount"], 1);
    // Cells are 64 units wide and the actor stands in the middle of its cell: 47 * 64 + 32 = 3040.
    EXPECT_EQ(state["actors"][0]["x"], 47 * 64 + 32);
    // Letters that are not actors stay in the grid as walls.
    EXPECT_EQ(state["levels"][36].get<std::string>().substr(47, 3), " K1");
    // The A has become an actor and left an empty cell, while the z beside it remains.
    EXPECT_EQ(state["levels"][35].get<std::string>().substr(47, 3), " z1");
}

struct BadLevel {
    const char* name;
    int line;
    int column;  // 0: not named
};

class BadLevelTest : public KelvornRun, public ::testing::WithParamInterface<BadLevel> {};

TEST_P(BadLevelTest, IsRefusedNamingFileLineAndColumn) {
    auto rows = WalledRows();
    std::string name = GetParam().name;
    if (name == "short-line") rows[6] = rows[6].substr(0, 49);
    if (name == "long-line") rows[9] += "1";
    if (name == "hash") rows[20][17] = '#';
    if (name == "tab") rows[2][3] = '\t';
    if (name == "too-few-lines") rows.pop_back();
    if (name == "too-many-lines") rows.push_back(rows.back());
    WriteFile(Path("bad.txt"), Level(rows));
    auto run = Run("quit\n", {"--level", "bad.txt"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("bad.txt, line " + std::to_string(GetParam().line)), std::string::npos)
        << run.err;
    if (GetParam().column > 0) {
        EXPECT_NE(run.err.find("column " + std::to_string(GetParam().column)), std::string::npos)
            << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, BadLevelTest,
                         ::testing::Values(BadLevel{"short-line", 7, 50},
                                           BadLevel{"long-line", 10, 51}, BadLevel{"hash", 21, 18},
                                           BadLevel{"tab", 3, 4}, BadLevel{"too-few-lines", 38, 0},
                                           BadLevel{"too-many-lines", 39, 0}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // dashes are replaced.
                             std::string n = info.param.name;
                             for (char& c : n)
                                 c = c == '-' ? '_' : c;
                             return n;
                         });

TEST_F(CommandLineTest, MissingLevelFileIsRefused) {
    auto run = Run("quit\n", {"--level", "nowhere.txt"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("nowhere.txt"), std::string::npos) << run.err;
}

TEST_F(CommandLineTest, WithoutADisplayAWindowIsRefusedInOneLine) {
    // Nothing to show a window on: not X, not Wayland. The message is ours alone.
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : names) {
        // The value is copied into a string before unsetenv, which may invalidate the pointer from
        // getenv. Variables that were not set are not saved and so stay unset afterwards.
        if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
        unsetenv(name);
    }
    // The child inherits this process's environment, so the variables must be gone before it
    // starts. They are restored right after, before any check, so that later tests see them
    // unchanged.
    auto run = testsupport::RunProgram(KELVORN_BIN, {"--device", Device()}, dir_.path());
    for (const auto& [name, value] : saved)
        setenv(name.c_str(), value.c_str(), 1);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("kelvorn: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
}

}  // namespace
