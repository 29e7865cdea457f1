// The shells a program starts with: the handheld's desktop showing the wallpaper and its
// taskbar (each can be turned off), the desktop machine's backdrop.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/drawing/detail.h"
#include "tests/platform/bitmap_fixture.h"
#include "tests/platform/shell_runs.h"

using nlohmann::json;

namespace {

// Where a colour (0xRRGGBB) lands on the screen at power-on: the nearest of the system palette.
std::uint32_t OnScreen(std::uint32_t rgb) {
    plat::RgbQuad palette[256];
    plat::detail::DefaultPalette(palette);
    std::uint32_t best = 0;
    // Negative means no entry has been measured yet, so the first one is always taken.
    long bestDistance = -1;
    for (const plat::RgbQuad& c : palette) {
        // The channel is made signed before subtracting, so that a darker palette entry gives a
        // negative difference and not a huge unsigned one.
        long dr = c.red - static_cast<int>(rgb >> 16 & 0xFF);
        long dg = c.green - static_cast<int>(rgb >> 8 & 0xFF);
        long db = c.blue - static_cast<int>(rgb & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the earliest entry when two are equally near.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = static_cast<std::uint32_t>(c.red << 16 | c.green << 8 | c.blue);
        }
    }
    return best;
}

const std::uint32_t Desktop = 0x008080;
const std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, K = 0x000000, W = 0xFFFFFF;

// One wallpaper that must be drawn. `shown` holds the file's own colours; the test maps them
// through OnScreen before comparing.
struct Wallpaper {
    const char* name;
    const char* path;  // where the file lies
    std::vector<std::uint8_t> file;
    std::vector<std::vector<std::uint32_t>> shown;  // before the palette
    const char* value = nullptr;                    // the registry's value, when not `path`
};

class DesktopWallpaper : public ShellRun, public ::testing::WithParamInterface<Wallpaper> {
  protected:
    // The colours of the screen's 4 by 2 pixels at the centre of a 640 by 240 screen.
    std::vector<std::vector<std::uint32_t>> Centre(const std::string& png) const {
        std::vector<std::vector<std::uint32_t>> rows(2);
        for (int y = 0; y < 2; ++y) {
            // A 4 by 2 picture centred on 640 by 240 starts at (640 - 4) / 2 = 318 and (240 - 2) /
            // 2 = 119, so these are exactly its pixels.
            for (int x = 0; x < 4; ++x)
                rows[y].push_back(Pixel(png, 318 + x, 119 + y));
        }
        return rows;
    }
};

TEST_P(DesktopWallpaper, IsDrawnCentredOnTheDesktopColour) {
    const Wallpaper& w = GetParam();
    SetWallpaper(w.path, w.file);
    // Done after SetWallpaper so that this spelling of the path is the one the desktop reads,
    // while the file keeps the name it was written under.
    if (w.value != nullptr) SetWallpaperValue(w.value);
    auto run = Run("screenshot w.png\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // A copy, because the test parameter is const and its colours are changed to what the palette
    // can show.
    auto expected = w.shown;
    for (auto& row : expected) {
        for (auto& c : row)
            c = OnScreen(c);
    }
    EXPECT_EQ(Centre("w.png"), expected);
    // The pixels just left and just right of the picture, then one far away: a stretched, tiled or
    // shifted wallpaper would colour at least one of them or fail the comparison above.
    EXPECT_EQ(Pixel("w.png", 317, 119), OnScreen(Desktop));
    EXPECT_EQ(Pixel("w.png", 322, 120), OnScreen(Desktop));
    EXPECT_EQ(Pixel("w.png", 5, 5), OnScreen(Desktop));
}

// Five different colours, so the indexed cases that share it need at least 4 bits. Their rows 0,
// 1, 2, 3 and 4, 3, 0, 1 with the table R, G, B, W, K give just this picture.
const std::vector<std::vector<std::uint32_t>> Colourful{{R, G, B, W}, {K, W, R, G}};

// Every depth the decoder takes is tried through the whole path from registry value to screen. The
// last case stores mixed.bmp but names it \WINDOWS\Mixed.BMP, so the lookup has to ignore case in
// both the folder and the file name.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DesktopWallpaper,
    ::testing::Values(
        Wallpaper{"OneBit",
                  "\\Windows\\one.bmp",
                  BitmapFile(1, {{1, 0, 1, 1}, {0, 0, 1, 0}}, {K, W}),
                  {{W, K, W, W}, {K, K, W, K}}},
        Wallpaper{"TwoBitWithTable",
                  "\\Windows\\two.bmp",
                  BitmapFile(2, {{0, 1, 2, 3}, {3, 3, 0, 1}}, {R, G, B, W}),
                  {{R, G, B, W}, {W, W, R, G}}},
        Wallpaper{
            "TwoBpGreys",
            "\\Windows\\grey.2bp",
            BitmapFile(2, {{0, 1, 2, 3}, {3, 2, 1, 0}}, {}),
            {{0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF}, {0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000}}},
        Wallpaper{"FourBit", "\\Windows\\four.bmp",
                  BitmapFile(4, {{0, 1, 2, 3}, {4, 3, 0, 1}}, {R, G, B, W, K}), Colourful},
        Wallpaper{"EightBitTopDown", "\\Windows\\eight.bmp",
                  BitmapFile(8, {{0, 1, 2, 3}, {4, 3, 0, 1}}, {R, G, B, W, K}, true), Colourful},
        Wallpaper{"TwentyFourBit", "\\Windows\\true.bmp", BitmapFile(24, Colourful, {}), Colourful},
        Wallpaper{"FolderAndNameInAnyCase", "\\Windows\\mixed.bmp", BitmapFile(24, Colourful, {}),
                  Colourful, "\\WINDOWS\\Mixed.BMP"}),
    [](const auto& info) { return std::string(info.param.name); });

// One wallpaper value that must leave the desktop bare. `where` is a file name under
// device/Windows, except for two special words: "folder" makes only the directory, and "host"
// writes the file outside the device.
struct Plain {
    const char* name;
    const char* value;  // the wallpaper value
    std::vector<std::uint8_t> file;
    const char* where;  // where the file lies in the scratch folder ("" for nowhere)
};

class DesktopPlain : public ShellRun, public ::testing::WithParamInterface<Plain> {};

TEST_P(DesktopPlain, ShowsThePlainDesktop) {
    const Plain& p = GetParam();
    std::string value = p.value;
    if (std::string(p.where) == "folder") {
        std::filesystem::create_directories(Path("device/Windows"));
    } else if (std::string(p.where) == "host") {
        // A picture outside the device, named by its host path.
        testsupport::WriteFile(Path("outside.bmp"), std::string(p.file.begin(), p.file.end()));
        // Replaces the case's empty value, as the scratch folder's path is known only while the
        // test runs.
        value = Path("outside.bmp").string();
    } else if (*p.where != '\0') {
        std::filesystem::create_directories(Path("device/Windows"));
        testsupport::WriteFile(Path("device/Windows") / p.where,
                               std::string(p.file.begin(), p.file.end()));
    }
    // Sets only the registry value; the file, if there is one, was placed above, so the two can
    // disagree on purpose.
    SetWallpaperValue(value);
    auto run = Run("screenshot w.png\nquit\n");
    // A wallpaper that cannot be shown must not stop the program from starting or ending normally.
    ASSERT_EQ(run.status, 0) << run.err;
    // Covers the four columns a centred picture would fill, 318 to 321, and one more on each side.
    for (int x = 317; x < 323; ++x)
        EXPECT_EQ(Pixel("w.png", x, 119), OnScreen(Desktop)) << x;
}

// A picture that would be drawn if its path were acceptable, so the cases using it whole fail on
// the path alone.
const std::vector<std::uint8_t> Good = BitmapFile(24, Colourful, {});
std::vector<std::uint8_t> Truncated() {
    std::vector<std::uint8_t> bytes = Good;
    // Twelve bytes are one full row of four 24-bit pixels, so the headers promise two rows and
    // only one is there.
    bytes.resize(bytes.size() - 12);
    return bytes;
}

// RelativePath puts a good file where the value seems to point, but the value lacks the leading
// backslash. AFolder names something that exists but cannot be read as a picture.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopPlain,
    ::testing::Values(Plain{"NoValue", "", {}, ""},
                      Plain{"MissingFile", "\\Windows\\gone.bmp", {}, ""},
                      Plain{"DamagedFile", "\\Windows\\cut.bmp", Truncated(), "cut.bmp"},
                      Plain{"NotAPicture", "\\Windows\\text.bmp", {'h', 'i'}, "text.bmp"},
                      Plain{"AFolder", "\\Windows", {}, "folder"},
                      Plain{"HostPathOutsideTheDevice", "", Good, "host"},
                      Plain{"RelativePath", "Windows\\rel.bmp", Good, "rel.bmp"}),
    [](const auto& info) { return std::string(info.param.name); });

// `changes` tells whether sending `command` to the desktop must make it read the wallpaper value
// again.
struct Refresh {
    const char* name;
    int command;
    bool changes;
};

class DesktopRefresh : public ShellRun, public ::testing::WithParamInterface<Refresh> {};

TEST_P(DesktopRefresh, TakesUpTheNewWallpaperOnItsCommands) {
    const Refresh& r = GetParam();
    // The starting wallpaper is all red and the next one all blue, so a single pixel tells which
    // is on screen.
    SetWallpaper("\\Windows\\old.bmp", BitmapFile(24, {{R, R, R, R}, {R, R, R, R}}, {}));
    std::filesystem::create_directories(Path("device/Windows"));
    std::vector<std::uint8_t> next = BitmapFile(24, {{B, B, B, B}, {B, B, B, B}}, {});
    testsupport::WriteFile(Path("device/Windows/new.bmp"), std::string(next.begin(), next.end()));
    // The value changes first, then a picture is taken, then the command is sent. The first
    // picture proves that the new value alone changes nothing, so a change in the second must come
    // from the command.
    auto run = Run("wallpaper \\Windows\\new.bmp\nscreenshot before.png\ndesktop " +
                   std::to_string(r.command) + "\nscreenshot after.png\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // (320, 120) lies inside the centred 4 by 2 picture, which covers columns 318 to 321 and rows
    // 119 to 120.
    EXPECT_EQ(Pixel("before.png", 320, 120), OnScreen(R));
    EXPECT_EQ(Pixel("after.png", 320, 120), OnScreen(r.changes ? B : R));
}

// The third case is a command that must be ignored; without it, a desktop that reloaded on any
// command would pass.
INSTANTIATE_TEST_SUITE_P(Commands, DesktopRefresh,
                         ::testing::Values(Refresh{"Command1105", 1105, true},
                                           Refresh{"Command1001", 1001, true},
                                           Refresh{"OtherCommand", 1002, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- which shells there are

class ShellWindows : public ShellRun {
  protected:
    // The probe's "find" event for a class.
    json Found(const std::string& className) const {
        for (const json& e : Events("probe")) {
            // The call is tested first because indexing a const json object by a missing key is
            // not allowed, and other events may have no class.
            if (e.value("call", "") == "find" && e["class"] == className) return e;
        }
        // A null value rather than a "not found" event: its fields equal neither true nor false,
        // so a script whose find was never recorded fails the tests that expect false too.
        return json();
    }
};

TEST_F(ShellWindows, HandheldHasTheDesktopAndTheTaskbarAlongTheBottom) {
    auto run = Run("find DesktopExplorerWindow\nfind HHTaskBar\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    json desktop = Found("DesktopExplorerWindow");
    json taskbar = Found("HHTaskBar");
    EXPECT_EQ(desktop["found"], true);
    EXPECT_EQ(desktop["right"], 640);
    EXPECT_EQ(desktop["bottom"], 240);
    EXPECT_EQ(taskbar["found"], true);
    EXPECT_EQ(taskbar["title"], "");
    EXPECT_EQ(taskbar["left"], 0);
    EXPECT_EQ(taskbar["right"], 640);
    EXPECT_EQ(taskbar["bottom"], 240);
    // With the bottom at 240, this limits the taskbar to less than 40 pixels in height without
    // fixing its exact size.
    EXPECT_GT(taskbar["top"].get<int>(), 200);
}

// Extra command-line options, and whether each of the two shell windows must then still exist.
struct Without {
    const char* name;
    std::vector<std::string> options;
    bool desktop;
    bool taskbar;
};

class ShellOptions : public ShellWindows, public ::testing::WithParamInterface<Without> {};

// Both windows are looked up in every case, so an option that removed the wrong one, or both,
// would be noticed.
TEST_P(ShellOptions, EachShellWindowCanBeLeftOut) {
    const Without& w = GetParam();
    auto run = Run("find DesktopExplorerWindow\nfind HHTaskBar\nquit\n", w.options);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Found("DesktopExplorerWindow")["found"], w.desktop);
    EXPECT_EQ(Found("HHTaskBar")["found"], w.taskbar);
}

INSTANTIATE_TEST_SUITE_P(
    Options, ShellOptions,
    ::testing::Values(Without{"NoDesktop", {"--no-desktop"}, false, true},
                      Without{"NoTaskbar", {"--no-taskbar"}, true, false},
                      Without{"Neither", {"--no-desktop", "--no-taskbar"}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellWindows, DesktopMachineHasABackdropOnAnEightHundredBySixHundredScreen) {
    // The screenshot's far corner at (799, 599) is what checks the screen size, and both corners
    // must have the backdrop's colour although neither handheld window exists.
    auto run = Run("find DesktopExplorerWindow\nfind HHTaskBar\nscreenshot pc.png\nquit\n",
                   {"--pc", Path("pc").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Found("DesktopExplorerWindow")["found"], false);
    EXPECT_EQ(Found("HHTaskBar")["found"], false);
    EXPECT_EQ(Pixel("pc.png", 0, 0), OnScreen(Desktop));
    EXPECT_EQ(Pixel("pc.png", 799, 599), OnScreen(Desktop));
}

TEST_F(ShellWindows, HandheldOnlyOptionsAreRefusedOnTheDesktop) {
    auto run = Run("quit\n", {"--pc", Path("pc").string(), "--no-taskbar"});
    // Status 2 rather than just a failure, which tells a refused option from a run that broke
    // later.
    EXPECT_EQ(run.status, 2);
}

TEST_F(ShellWindows, CommandsGoToTheProgramsWindowNotTheShells) {
    // The probe's only window is hidden, the shells are shown: `command` still reaches it.
    auto run = Run("command 40001\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    bool received = false;
    // Events without a command count as 0, so they can never match; one match anywhere in the
    // transcript is enough.
    for (const json& e : Events("probe"))
        received = received || e.value("command", 0) == 40001;
    EXPECT_TRUE(received);
}

TEST_F(ShellWindows, AnotherProgramsShellsAreNotFound) {
    // A first program with its shells runs on the device, fed by a pipe it waits on; a second
    // one started without them must not find the first one's.
    std::filesystem::create_directories(Path("device"));
    // A named pipe in place of a script file keeps the first program alive: it waits for its next
    // line until the test writes one.
    ASSERT_EQ(::mkfifo(Path("feed").c_str(), 0600), 0);
    pid_t first = testsupport::StartProgram(
        SHELL_PROBE_BIN,
        {"--headless", "--device", Device(), "--script", "feed", "--transcript", "first.jsonl"},
        dir_.path(), "first");
    // Opening returns once the first program reads its script, after its shells are made.
    std::FILE* feed = std::fopen(Path("feed").c_str(), "w");
    ASSERT_NE(feed, nullptr);
    // Runs to its end while the first program is still waiting, so the other shells exist during
    // both finds.
    auto run =
        Run("find DesktopExplorerWindow\nfind HHTaskBar\nquit\n", {"--no-desktop", "--no-taskbar"});
    // The first program is told to quit and waited for before the second one's results are
    // asserted, since a failed assertion returns at once and would leave it running.
    std::fputs("quit\n", feed);
    std::fclose(feed);
    EXPECT_EQ(testsupport::WaitProgram(first, 30000), 0);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Found("DesktopExplorerWindow")["found"], false);
    EXPECT_EQ(Found("HHTaskBar")["found"], false);
}

}  // namespace
