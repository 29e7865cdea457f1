// Ornavel's start and end: the checks of the shell, a first start with no settings, the swap
// timer, and the exit that removes the tray icon before the program ends.
#include <string>
#include <vector>

#include "swapper/settings/strings.h"
#include "swapper/shell/entry.h"
#include "tests/swapper/shell/ornavel_run.h"

namespace {

using nlohmann::json;

class StartTest : public OrnavelRun {};

// The transcript as event names, with the dialog's or the icon's id where there is one.
std::vector<std::string> Outline(const std::vector<json>& events) {
    std::vector<std::string> outline;
    for (const json& e : events) {
        std::string line = e["event"];
        if (e.contains("action")) line += " " + e["action"].get<std::string>();
        if (e.contains("id")) line += " " + e["id"].dump();
        outline.push_back(line);
    }
    return outline;
}

TEST_F(StartTest, AFirstStartShowsString3ThenAddsTheIconAndRunsACycleInTheRootFolders) {
    // Without a HomeDirectory the folders are looked for at the root of the device.
    const Bytes picture = SampleBitmap(20000, 1);
    Put(Host("\\new\\a.bmp"), picture);
    std::filesystem::create_directories(Host("\\compressed"));
    std::filesystem::create_directories(WindowsFolder());

    auto run = Run("quit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Outline(Transcript()), (std::vector<std::string>{"msgbox", "tray add 1003",
                                                               "dialog 101", "tray remove 1003"}));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{HomeDirectoryMissingText});
    EXPECT_EQ(Events("tray")[0]["tip"], "Ornavel Desktop Bitmap Swapper");
    EXPECT_EQ(Events("dialog")[0]["result"], 1);

    EXPECT_TRUE(FolderNames(Host("\\new")).empty());
    EXPECT_EQ(FolderNames(Host("\\compressed")), std::vector<std::string>{"a.bmp.swp"});
    EXPECT_EQ(Get(Host("\\Windows\\a.bmp")), picture);
    EXPECT_EQ(Wallpaper(), "\\Windows\\a.bmp");
    EXPECT_EQ(LastFile(), "\\compressed\\a.bmp.swp");
    // Loading the settings never writes them: the defaults live in the program.
    for (const char* name : {"HomeDirectory", "TimedSwap", "SwapTime", "FastCompress", "Refresh"})
        EXPECT_FALSE(Text(false, name) || Number(name)) << name;
}

// The timer: SwapTime minutes, or 10 when SwapTime is missing or outside 1..999; none when
// TimedSwap is cleared. Each tick runs one more cycle after the one at start.
struct TimerCase {
    const char* name;
    std::vector<std::pair<const char*, std::uint32_t>> stored;
    const char* waits;
    int cycles;
};

class TimerTest : public OrnavelRun, public testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTest, RunsACycleOnEveryTick) {
    StoreHome();
    for (const auto& [name, value] : GetParam().stored)
        StoreNumber(name, value);
    auto run = Run(std::string(GetParam().waits) + "quit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Cycles(), GetParam().cycles);
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, TimerTest,
    testing::Values(TimerCase{"DefaultJustBefore", {}, "wait 599999\n", 1},
                    TimerCase{"DefaultAtTenMinutes", {}, "wait 600000\n", 2},
                    TimerCase{"DefaultTwice", {}, "wait 600000\nwait 600000\n", 3},
                    TimerCase{"ThreeMinutes", {{"SwapTime", 3}}, "wait 179999\nwait 1\n", 2},
                    TimerCase{"ZeroMinutesTakesTen", {{"SwapTime", 0}}, "wait 599999\n", 1},
                    TimerCase{"ZeroMinutesAtTen", {{"SwapTime", 0}}, "wait 600000\n", 2},
                    TimerCase{"ThousandMinutesTakesTen", {{"SwapTime", 1000}}, "wait 600000\n", 2},
                    TimerCase{"ManualSwappingHasNoTimer",
                              {{"TimedSwap", 0}, {"SwapTime", 1}},
                              "wait 60000\nwait 6000000\n",
                              1}),
    [](const testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

// Without the shell's desktop or taskbar the program says so and ends at once.
struct MissingShell {
    const char* option;
    const char* text;
};

class MissingShellTest : public OrnavelRun, public testing::WithParamInterface<MissingShell> {};

TEST_P(MissingShellTest, EndsWithItsMessageAndNoIcon) {
    StoreHome();
    auto run = Run("quit\n", {GetParam().option});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{GetParam().text});
    EXPECT_TRUE(Events("tray").empty());
    EXPECT_TRUE(Events("dialog").empty());
}

INSTANTIATE_TEST_SUITE_P(Shells, MissingShellTest,
                         testing::Values(MissingShell{"--no-desktop", NoDesktopText},
                                         MissingShell{"--no-taskbar", NoTaskbarText}),
                         [](const testing::TestParamInfo<MissingShell>& info) {
                             return std::string(info.param.option).substr(5);
                         });

TEST_F(StartTest, ExitFromTheMenuRemovesTheIconLastAndEndsTheRun) {
    StoreHome();
    // Nothing after the exit is read: the program has ended.
    auto run = Run("tray lbuttondown\nmenu 40003\ncommand 40004\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Outline(Transcript()),
              (std::vector<std::string>{"tray add 1003", "dialog 101", "menu shown",
                                        "menu chosen 40003", "tray remove 1003"}));
}

TEST_F(StartTest, HelpTellsWhatItDoesAndEndsAtOnce) {
    auto run = testsupport::RunProgram(ORNAVEL_BIN, {"--help"}, dir_.path());
    EXPECT_EQ(run.status, 0);
    for (const char* said : {"--device DIR", "HomeDirectory", "compressed", "tray lbuttondblclk"})
        EXPECT_NE(run.out.find(said), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(Path("device/registry.reg")));
}

}  // namespace
