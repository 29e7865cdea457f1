/*
 * Tests how the swap settings pass between SwapConfig and the registry, and how they set the swap
 * timer. The tests built on SettingsTest get a folder and registry file of their own: values are
 * stored there through separate keys, LoadSwapConfig reads them, and the test compares the struct,
 * the file's text and the message boxes kept in the transcript. appKey, desktopKey and liveConfig
 * outlive a fixture, so TearDown closes the keys and resets the struct before the next test. The
 * timer tests add a window and a virtual clock, so that minutes pass by a call and not by waiting.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/detail.h"
#include "platform/core/testing.h"
#include "platform/storage/file.h"
#include "platform/storage/registry.h"
#include "platform/storage/registry_internal.h"
#include "platform/windows/msgbox.h"
#include "platform/windows/window.h"
#include "swapper/settings/strings.h"
#include "swapper/settings/swap_config.h"

namespace fs = std::filesystem;

namespace {

// A device folder with its registry file; message boxes answer at once (headless).
class SettingsTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps tests apart. A
        // parameterized test's name contains a slash, as in
        // TakeTheirDefaultWhenUnreadable/RefreshOne, which adds a folder level; create_directories
        // makes both.
        dir = fs::temp_directory_path() /
              ("settings_test_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        // An interrupted run with the same process id could have left a registry file whose values
        // would be read here.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The root, the registry file and the machine are set before a test opens its first key,
        // so that the key comes from this test's folder.
        plat::SetDeviceRoot(dir.string());
        plat::SetRegistryFile((dir / "registry.reg").string());
        plat::SetRegistryMachine(plat::Machine::Handheld);
        plat::detail::SetRunMode(true, false);
        // MessageTexts depends on this: it finds the boxes in the captured transcript.
        plat::testing::CaptureTranscript(true);
    }
    void TearDown() override {
        // LoadSwapConfig leaves its keys open and a later load reuses them. Without this call the
        // next test would start with handles opened on this test's registry file.
        CloseSwapKeys();
        liveConfig = SwapConfig{};
        plat::testing::CaptureTranscript(false);
        fs::remove_all(dir);
    }

    // Values stored as a test wants them, through a key of its own.
    plat::Hkey Key(plat::Hkey root, const char* path) {
        // RegCreateKeyEx opens a key that exists and creates one that does not, so a test can
        // store values before the first load as well as after it.
        plat::Hkey key = nullptr;
        EXPECT_EQ(plat::RegCreateKeyEx(root, path, 0, "", 0, 0, nullptr, &key, nullptr),
                  plat::ERROR_SUCCESS);
        keys.push_back(key);
        return key;
    }
    void StoreNumber(const char* name, std::uint32_t value) {
        // A REG_DWORD is four bytes with the lowest first: 5000 is 0x1388 and is stored as 88 13
        // 00 00.
        const std::uint8_t bytes[4] = {
            static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
        plat::RegSetValueEx(Key(plat::HKEY_LOCAL_MACHINE, AppKeyPath), name, 0, plat::REG_DWORD,
                            bytes, 4);
    }
    void StoreText(const char* name, const std::string& text) {
        // This overload takes raw bytes, so the size is the UTF-8 length plus the terminator:
        // "\Ornavel" is passed as 9. The overload with a std::string counts UTF-16 bytes instead.
        plat::RegSetValueEx(Key(plat::HKEY_LOCAL_MACHINE, AppKeyPath), name, 0, plat::REG_SZ,
                            reinterpret_cast<const std::uint8_t*>(text.c_str()),
                            static_cast<std::uint32_t>(text.size() + 1));
    }
    // Reads the file from disk on every call. Tests call it while keys are still open, so they
    // also rely on changes reaching the file without a close.
    std::string RegistryText() {
        std::ifstream in(dir / "registry.reg");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The message boxes shown since the last call, as their texts.
    std::vector<std::string> MessageTexts() {
        std::vector<std::string> texts;
        // Taking the transcript empties it. Tests therefore also call this method just to drop the
        // boxes of a preparing load, so that later checks count new ones alone.
        for (const std::string& line : plat::testing::TakeTranscript()) {
            if (line.find("\"event\":\"msgbox\"") == std::string::npos) continue;
            // Caption and icon are checked here for every box a test collects, so the tests
            // themselves need to look at the text only.
            EXPECT_NE(line.find("\"caption\":\"Ornavel\""), std::string::npos) << line;
            EXPECT_NE(line.find("\"icon\":\"error\""), std::string::npos) << line;
            // The whole transcript line is kept, not the bare text; Shows searches it for the text
            // field.
            texts.push_back(line);
        }
        return texts;
    }
    // Escapes the text as the transcript does and looks for it with both quotes around it, so a
    // box that merely begins with the text does not match. "\Ornavel" is searched for as
    // "\\Ornavel". Only line breaks and backslashes are escaped, so the text passed must hold no
    // quotes or other control characters.
    static bool Shows(const std::string& line, const char* text) {
        std::string escaped;
        for (const char* c = text; *c != '\0'; ++c) {
            if (*c == '\n') {
                escaped += "\\n";
            } else if (*c == '\\') {
                escaped += "\\\\";
            } else {
                escaped += *c;
            }
        }
        return line.find("\"text\":\"" + escaped + "\"") != std::string::npos;
    }

    // Runs after TearDown. The test's own handles stay open until then, apart from the keys that
    // CloseSwapKeys closes.
    ~SettingsTest() override {
        for (plat::Hkey key : keys)
            plat::RegCloseKey(key);
    }

    fs::path dir;
    std::vector<plat::Hkey> keys;
};

TEST_F(SettingsTest, FirstLoadCreatesBothKeysShowsString3OnceAndTakesTheDefaults) {
    SwapConfig config;
    // A missing value must clear the field; this text would show up below if the load left the
    // field as it was.
    config.HomeDirectory = "left over";
    ASSERT_EQ(LoadSwapConfig(&config), 0);
    EXPECT_EQ(config.TimedSwap, 1u);
    EXPECT_EQ(config.SwapTime, 10u);
    EXPECT_EQ(config.FastCompress, 1u);
    EXPECT_EQ(config.Refresh, 0u);
    EXPECT_EQ(config.HomeDirectory, "");

    const std::vector<std::string> boxes = MessageTexts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(Shows(boxes[0], HomeDirectoryMissingText)) << boxes[0];
    // Backslashes are doubled in the transcript. The closing quote in the pattern shows that the
    // example path ends the text.
    EXPECT_NE(boxes[0].find("Example: \\\\Program Files\\\\Ornavel\""), std::string::npos);

    const std::string text = RegistryText();
    // The keys appear although the test created none, so the load itself made them.
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Software\\Apps\\Ornavel]"), std::string::npos);
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\ControlPanel\\Desktop]"), std::string::npos);
    // Loading never writes a value.
    EXPECT_EQ(text.find('='), std::string::npos) << text;
}

TEST_F(SettingsTest, StoredValuesAreReadAndTheKeysStayOpen) {
    StoreText("HomeDirectory", "\\Program Files\\Ornavel");
    StoreNumber("TimedSwap", 0);
    StoreNumber("SwapTime", 5000);  // no range check on reading
    StoreNumber("FastCompress", 0);
    StoreNumber("Refresh", 1);
    SwapConfig config;
    ASSERT_EQ(LoadSwapConfig(&config), 0);
    EXPECT_EQ(config.HomeDirectory, "\\Program Files\\Ornavel");
    EXPECT_EQ(config.TimedSwap, 0u);
    EXPECT_EQ(config.SwapTime, 5000u);
    EXPECT_EQ(config.FastCompress, 0u);
    EXPECT_EQ(config.Refresh, 1u);
    EXPECT_TRUE(MessageTexts().empty());

    // The second load must find the key open and keep the handle; opening it again would put
    // another one in appKey.
    const plat::Hkey opened = appKey;
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(desktopKey, nullptr);
    ASSERT_EQ(LoadSwapConfig(&config), 0);
    EXPECT_EQ(appKey, opened);
}

// HomeDirectory is read with a limit of 520 bytes as the handheld counts them: 259 UTF-16
// units and the terminator, whatever the text's UTF-8 length.
struct HomeCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and made of
    // letters, digits or underscores.
    const char* name;
    std::string stored;
    // False means that the load gives an empty directory and shows string 3.
    bool readable;
};

class HomeDirectoryLimit : public SettingsTest, public testing::WithParamInterface<HomeCase> {};

// The string constructor repeats a single char only, while a character of several UTF-8 bytes has
// to be repeated as a whole.
std::string Repeat(const std::string& piece, int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += piece;
    return text;
}

TEST_P(HomeDirectoryLimit, ValuesPastTheLimitCountAsMissing) {
    StoreText("HomeDirectory", GetParam().stored);
    SwapConfig config;
    ASSERT_EQ(LoadSwapConfig(&config), 0);
    const std::vector<std::string> boxes = MessageTexts();
    if (GetParam().readable) {
        EXPECT_EQ(config.HomeDirectory, GetParam().stored);
        EXPECT_TRUE(boxes.empty());
    } else {
        EXPECT_EQ(config.HomeDirectory, "");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(Shows(boxes[0], HomeDirectoryMissingText));
    }
}

// A unit takes two bytes. Ascii259 needs (259 + 1) * 2 = 520 and just fits; Ascii260 needs 522 and
// counts as missing. Empty differs from missing: the value exists, so no box is shown.
INSTANTIATE_TEST_SUITE_P(
    Units, HomeDirectoryLimit,
    testing::Values(HomeCase{"Ascii259", "\\" + std::string(258, 'h'), true},
                    HomeCase{"Ascii260", "\\" + std::string(259, 'h'), false},
                    // Two UTF-8 bytes, one unit each: 518 bytes still fit.
                    HomeCase{"Accented259", "\\" + Repeat("\xC3\xA9", 258), true},
                    // Four UTF-8 bytes, two units each: 129 of them and "\" are 259 units.
                    HomeCase{"Astral259", "\\" + Repeat("\xF0\x9F\x98\x80", 129), true},
                    HomeCase{"Astral261", "\\" + Repeat("\xF0\x9F\x98\x80", 130), false},
                    HomeCase{"Empty", "", true}),
    [](const testing::TestParamInfo<HomeCase>& info) { return std::string(info.param.name); });

// A 32-bit value that is missing, of another type or longer than four bytes takes its default.
struct NumberCase {
    const char* name;
    // Names the registry value to store and also selects the SwapConfig field to compare.
    const char* value;
    // True stores the number as decimal digits in a REG_SZ value, which gives it the wrong type.
    bool asText;
    std::uint32_t stored;
    std::uint32_t expected;
};

class NumberValues : public SettingsTest, public testing::WithParamInterface<NumberCase> {};

TEST_P(NumberValues, TakeTheirDefaultWhenUnreadable) {
    const NumberCase& c = GetParam();
    // With a directory stored, the number under test is what decides the outcome, and string 3
    // stays away.
    StoreText("HomeDirectory", "\\Ornavel");
    if (c.asText) {
        StoreText(c.value, std::to_string(c.stored));
    } else {
        StoreNumber(c.value, c.stored);
    }
    SwapConfig config;
    ASSERT_EQ(LoadSwapConfig(&config), 0);
    const std::string field = c.value;
    // A name other than the first three falls through to Refresh, so a new case for another value
    // needs its own branch.
    const std::uint32_t got = field == "TimedSwap"      ? config.TimedSwap
                              : field == "SwapTime"     ? config.SwapTime
                              : field == "FastCompress" ? config.FastCompress
                                                        : config.Refresh;
    EXPECT_EQ(got, c.expected);
}

// In the text cases the stored number differs from the default, so parsing the digits would be
// noticed: SwapTime "5" must give 10, not 5. Zero and 0xFFFFFFFF are ordinary values and do not
// stand for missing.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberValues,
    testing::Values(NumberCase{"TimedSwapZero", "TimedSwap", false, 0, 0},
                    NumberCase{"SwapTimeLarge", "SwapTime", false, 0xFFFFFFFF, 0xFFFFFFFF},
                    NumberCase{"FastCompressZero", "FastCompress", false, 0, 0},
                    NumberCase{"RefreshOne", "Refresh", false, 1, 1},
                    NumberCase{"SwapTimeAsText", "SwapTime", true, 5, 10},
                    NumberCase{"TimedSwapAsText", "TimedSwap", true, 0, 1},
                    NumberCase{"RefreshAsText", "Refresh", true, 1, 0}),
    [](const testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, SaveWritesAllFiveInOrderAndALoadGivesThemBack) {
    // A value that is not part of SwapConfig; it must survive the save.
    StoreText("LastFile", "\\Ornavel\\compressed\\a.bmp.swp");
    ASSERT_EQ(LoadSwapConfig(&liveConfig), 0);
    // No directory is stored yet, so the load above showed string 3. Dropping it here lets the
    // last check of the test expect no box at all.
    MessageTexts();

    SwapConfig saved;
    saved.HomeDirectory = "\\Program Files\\Orn\xC3\xA4vel";
    saved.TimedSwap = 0;
    saved.SwapTime = 999;
    saved.FastCompress = 0;
    saved.Refresh = 1;
    EXPECT_EQ(SaveSwapConfig(saved), 0);

    const std::string text = RegistryText();
    // The position of each line in the file, in the order expected. Numbers are written as eight
    // hexadecimal digits: 999 is 000003e7.
    const std::size_t at[] = {
        text.find("\"HomeDirectory\"=\"\\\\Program Files\\\\Orn\xC3\xA4vel\""),
        text.find("\"TimedSwap\"=dword:00000000"), text.find("\"SwapTime\"=dword:000003e7"),
        text.find("\"FastCompress\"=dword:00000000"), text.find("\"Refresh\"=dword:00000001")};
    for (std::size_t i = 0; i < 5; ++i) {
        // This check has to come before the comparison: npos is the largest size_t, so a missing
        // value would pass as the one written last.
        ASSERT_NE(at[i], std::string::npos) << i << "\n" << text;
        if (i > 0) {
            EXPECT_LT(at[i - 1], at[i]) << "written in order";
        }
    }
    EXPECT_NE(text.find("\"LastFile\""), std::string::npos) << "other values stay";

    SwapConfig loaded;
    ASSERT_EQ(LoadSwapConfig(&loaded), 0);
    EXPECT_EQ(loaded.HomeDirectory, saved.HomeDirectory);
    EXPECT_EQ(loaded.TimedSwap, 0u);
    EXPECT_EQ(loaded.SwapTime, 999u);
    EXPECT_EQ(loaded.FastCompress, 0u);
    EXPECT_EQ(loaded.Refresh, 1u);
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(SettingsTest, ALongHomeDirectoryIsSavedButCannotBeReadBack) {
    ASSERT_EQ(LoadSwapConfig(&liveConfig), 0);
    MessageTexts();
    SwapConfig saved = liveConfig;
    // With the terminator this makes 261 units or 522 bytes, two more than the load accepts.
    saved.HomeDirectory = "\\" + std::string(259, 'd');  // 260 units: the dialog takes 519
    EXPECT_EQ(SaveSwapConfig(saved), 0);
    // The file doubles the backslash, yet the plain text is still found: the match starts at the
    // second of the two.
    EXPECT_NE(RegistryText().find(saved.HomeDirectory), std::string::npos);
    ASSERT_EQ(LoadSwapConfig(&liveConfig), 0);
    EXPECT_EQ(liveConfig.HomeDirectory, "");
    ASSERT_EQ(MessageTexts().size(), 1u);
}

TEST_F(SettingsTest, AKeyThatCannotBeOpenedShowsString2AndReturnsTheError) {
    // Put in place before the test opens a key, so the load is the first to meet the unreadable
    // file.
    std::ofstream(dir / "registry.reg") << "this is no registry file\n";
    SwapConfig config;
    EXPECT_EQ(LoadSwapConfig(&config), static_cast<long>(plat::ERROR_BADDB));
    const std::vector<std::string> boxes = MessageTexts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(Shows(boxes[0], RegistryKeyFailedText)) << boxes[0];
    // A failed open must leave no handle behind that a later load could take for an open key.
    EXPECT_EQ(appKey, nullptr);
}

TEST_F(SettingsTest, TextValuesAreSizedInUtf16UnitsWithTheirTerminator) {
    plat::Hkey key = Key(plat::HKEY_LOCAL_MACHINE, AppKeyPath);
    const std::string text = "a\xC3\xA9\xF0\x9F\x98\x80";  // 1 + 1 + 2 units
    // Four units and the terminator make five, at two bytes each.
    EXPECT_EQ(plat::RegTextSize(text), 10u);
    ASSERT_EQ(plat::RegSetValueEx(key, "T", 0, plat::REG_SZ, text, 10), plat::ERROR_SUCCESS);

    std::string read = "unchanged";
    std::uint32_t type = 0;
    // Two bytes too few: the query must report the size needed and leave the target text alone.
    std::uint32_t size = 8;
    EXPECT_EQ(plat::RegQueryValueEx(key, "T", nullptr, &type, &read, &size), plat::ERROR_MORE_DATA);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(read, "unchanged");
    // The size is both input and output, so it has to be set again before each query.
    size = 10;
    EXPECT_EQ(plat::RegQueryValueEx(key, "T", nullptr, &type, &read, &size), plat::ERROR_SUCCESS);
    EXPECT_EQ(read, text);
    EXPECT_EQ(type, plat::REG_SZ);

    // A size short of the whole text stores the part that fits.
    ASSERT_EQ(plat::RegSetValueEx(key, "T", 0, plat::REG_SZ, text, 6), plat::ERROR_SUCCESS);
    // Six bytes are three units. The first two characters use two of them, and the last character
    // needs a pair, so it is dropped whole. The large size here shows that the text was cut when
    // stored, not when read.
    size = 520;
    EXPECT_EQ(plat::RegQueryValueEx(key, "T", nullptr, &type, &read, &size), plat::ERROR_SUCCESS);
    EXPECT_EQ(read, "a\xC3\xA9");
}

struct IntervalCase {
    std::uint32_t swapTime;
    std::uint32_t milliseconds;
};

// Uses no fixture: the interval is computed from the struct alone, without registry or window.
class SwapTimer : public testing::TestWithParam<IntervalCase> {};

TEST_P(SwapTimer, RunsEverySwapTimeMinutesOrTenOutsideTheDialogsRange) {
    SwapConfig config;
    config.SwapTime = GetParam().swapTime;
    EXPECT_EQ(SwapTimerInterval(config), GetParam().milliseconds);
}

// Inside the range the result is SwapTime * 60000, so 999 gives 59940000. The values on either
// side, 0 and 1000, give the ten minutes.
INSTANTIATE_TEST_SUITE_P(Minutes, SwapTimer,
                         testing::Values(IntervalCase{1, 60000}, IntervalCase{10, 600000},
                                         IntervalCase{999, 59940000}, IntervalCase{0, 600000},
                                         IntervalCase{1000, 600000},
                                         IntervalCase{0xFFFFFFFF, 600000}));

// A window whose timer ticks are counted by pulling its messages.
class TimerTest : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // Switched on before the window and its timer exist, so that the countdown is measured on
        // the virtual clock from its start.
        plat::detail::UseVirtualClock(0);
        // A window class can be registered once per process, but SetUp runs for every test. The
        // static runs the registration the first time and keeps its result.
        static const bool registered = [] {
            plat::WndClass wc;
            wc.wndProc = plat::DefWindowProc;
            wc.className = "SettingsTimerWindow";
            return plat::RegisterClass(wc);
        }();
        ASSERT_TRUE(registered);
        window = plat::CreateWindowEx(0, "SettingsTimerWindow", "", plat::WS_POPUP, 0, 0, 10, 10,
                                      nullptr, 0, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        StoreText("HomeDirectory", "\\Ornavel");
    }
    void TearDown() override {
        // The timer belongs to the window, so it is stopped while the handle is still valid.
        plat::KillTimer(window, SwapTimerId);
        plat::DestroyWindow(window);
        plat::detail::UseRealClock();
        SettingsTest::TearDown();
    }
    // Advances the clock and counts the ticks of timer 1 that fall due.
    int Ticks(std::uint32_t ms) {
        plat::detail::AdvanceClock(ms);
        int ticks = 0;
        plat::Msg msg;
        // Takes the messages of every window and drops them undispatched; those that are not ticks
        // of this timer are removed without being counted.
        while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
            if (msg.message == plat::WM_TIMER && msg.hwnd == window && msg.wParam == SwapTimerId) {
                ++ticks;
            }
        }
        return ticks;
    }

    plat::Hwnd window = nullptr;
};

TEST_F(TimerTest, OkRestartsTheCountdownWithTheSavedSettingsAndCancelLeavesIt) {
    ASSERT_EQ(LoadSwapConfig(&liveConfig), 0);
    StartSwapTimer(window, liveConfig);
    // One millisecond short of ten minutes; the next call completes them.
    EXPECT_EQ(Ticks(599999), 0);
    EXPECT_EQ(Ticks(1), 1);

    // Cancel: the countdown goes on.
    StoreNumber("SwapTime", 2);
    // The registry now says 2 minutes, but the running timer keeps its 10 until the settings are
    // loaded again.
    EXPECT_EQ(Ticks(300000), 0);
    ApplyConfigDialogResult(window, plat::IDCANCEL);
    EXPECT_EQ(liveConfig.SwapTime, 10u);
    // The two halves add up to 600000, so the time before the Cancel still counts.
    EXPECT_EQ(Ticks(300000), 1);

    // OK: reloaded and restarted, even half-way through.
    EXPECT_EQ(Ticks(60000), 0);
    ApplyConfigDialogResult(window, plat::IDOK);
    EXPECT_EQ(liveConfig.SwapTime, 2u);
    // The two minutes count from the OK. The 60000 ms that passed before it are lost, or the tick
    // would have come earlier.
    EXPECT_EQ(Ticks(119999), 0);
    EXPECT_EQ(Ticks(1), 1);

    // OK with manual swapping: no timer at all.
    StoreNumber("TimedSwap", 0);
    ApplyConfigDialogResult(window, plat::IDOK);
    // A hundred minutes without a tick: the OK also stopped the timer that was running.
    EXPECT_EQ(Ticks(100u * 60000u), 0);

    // A stored SwapTime outside 1..999 starts the timer at 10 minutes.
    StoreNumber("TimedSwap", 1);
    StoreNumber("SwapTime", 0);
    ApplyConfigDialogResult(window, plat::IDOK);
    EXPECT_EQ(Ticks(599999), 0);
    EXPECT_EQ(Ticks(1), 1);
}

}  // namespace
