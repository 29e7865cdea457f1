// The Configuration dialog (107) driven as a user drives it: what it shows of the stored
// settings, the minutes field's enable rule and validation, what OK saves, and the swap timer
// after OK and after Cancel.
#include <string>
#include <vector>

#include "swapper/settings/strings.h"
#include "tests/swapper/shell/ornavel_run.h"

namespace {

using nlohmann::json;

// The tests store settings, run a script of user steps and then read the registry and the recorded
// events. Command 40002 opens the dialog, command 1 is its OK and command 2 its Cancel.
class ConfigDialogTest : public OrnavelRun {
  protected:
    int Beeps() const {
        int beeps = 0;
        for (const json& e : Events("beep")) {
            EXPECT_EQ(e["type"], 48) << "the warning beep";
            ++beeps;
        }
        return beeps;
    }
    // Results of the dialog's closings.
    std::vector<int> Results() const {
        // One entry for each time the dialog closed, in order: 1 for OK, 2 for Cancel. A refused
        // OK leaves the dialog open and adds none.
        std::vector<int> results;
        for (const json& e : Events("dialog")) {
            if (e["id"] == 107) results.push_back(e["result"]);
        }
        return results;
    }
};

TEST_F(ConfigDialogTest, OpensWithTheStoredSettingsAndOkSavesAllFiveAsShown) {
    StoreHome("\\Ornavel");
    // All four numbers differ from their defaults (1, 10, 1 and 0), so a dialog that opened with
    // the defaults would overwrite them on OK and fail the checks.
    StoreNumber("TimedSwap", 0);
    StoreNumber("SwapTime", 42);
    StoreNumber("FastCompress", 0);
    StoreNumber("Refresh", 1);
    auto run = Run("command 40002\ncommand 1\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Results(), std::vector<int>{1});
    EXPECT_EQ(Text(false, "HomeDirectory"), "\\Ornavel");
    EXPECT_EQ(Number("TimedSwap"), 0u);
    EXPECT_EQ(Number("SwapTime"), 42u);
    EXPECT_EQ(Number("FastCompress"), 0u);
    EXPECT_EQ(Number("Refresh"), 1u);
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(ConfigDialogTest, WithoutAHomeDirectoryString3ShowsAtStartAndOnOpening) {
    auto run = Run("command 40002\ncommand 1\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // OK saves the empty directory, so the reload after it finds one.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>(2, HomeDirectoryMissingText));
    // The defaults, as the dialog showed them.
    EXPECT_EQ(Text(false, "HomeDirectory"), "");
    EXPECT_EQ(Number("TimedSwap"), 1u);
    EXPECT_EQ(Number("SwapTime"), 10u);
    EXPECT_EQ(Number("FastCompress"), 1u);
    EXPECT_EQ(Number("Refresh"), 0u);
}

TEST_F(ConfigDialogTest, TheControlsChangeWhatIsSaved) {
    StoreHome();
    // Control 1009 selects manual swapping and disables the minutes, so 1008 has to follow before
    // 1005 can be typed into. Typing replaces the field's content: the default 10 becomes 25, not
    // 1025.
    auto run =
        Run("command 40002\nclick 1009\nclick 1008\ntype 1005 25\nclick 1020\nclick 1018\n"
            "type 1010 \\Pictures\ncommand 1\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Text(false, "HomeDirectory"), "\\Pictures");
    EXPECT_EQ(Number("TimedSwap"), 1u);
    EXPECT_EQ(Number("SwapTime"), 25u);
    EXPECT_EQ(Number("FastCompress"), 0u);
    EXPECT_EQ(Number("Refresh"), 1u);
}

// The minutes field is enabled with the timed radio button only.
struct Enable {
    const char* name;
    std::uint32_t timedSwap;  // as stored
    // Script lines run once the dialog is open. Each must end with a line break, because the next
    // command is appended directly.
    const char* steps;
    bool enabled;
};

class MinutesField : public ConfigDialogTest, public testing::WithParamInterface<Enable> {};

TEST_P(MinutesField, IsEnabledWithTheTimedButtonOnly) {
    StoreHome();
    StoreNumber("TimedSwap", GetParam().timedSwap);
    auto run =
        Run("command 40002\n" + std::string(GetParam().steps) + "type 1005 5\ncommand 1\nquit\n");
    // Typing into a disabled control fails the run, so the exit status and the error text tell
    // whether the field was enabled.
    if (GetParam().enabled) {
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Number("SwapTime"), 5u);
    } else {
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("control 1005 is disabled"), std::string::npos) << run.err;
    }
}

// The stored cases show that the rule is applied on opening too, and the others that it follows
// each click.
INSTANTIATE_TEST_SUITE_P(Rule, MinutesField,
                         testing::Values(Enable{"Timed", 1, "", true},
                                         Enable{"ManualClicked", 1, "click 1009\n", false},
                                         Enable{"TimedAgain", 1, "click 1009\nclick 1008\n", true},
                                         Enable{"StoredManual", 0, "", false},
                                         Enable{"StoredManualThenTimed", 0, "click 1008\n", true}),
                         [](const testing::TestParamInfo<Enable>& info) {
                             return std::string(info.param.name);
                         });

// OK takes minutes of 1..999 only, whichever radio button is selected; anything else beeps and
// keeps the dialog open (the Cancel after it then closes it, and nothing is saved).
struct Minutes {
    const char* name;
    // Has no line break at its end, unlike the steps of Enable; the test adds it.
    const char* steps;
    std::uint32_t saved;  // 0: refused
};

class MinutesValidation : public ConfigDialogTest, public testing::WithParamInterface<Minutes> {};

TEST_P(MinutesValidation, OkTakesOneToNineHundredNinetyNine) {
    StoreHome();
    // The script is the same for both outcomes. After an accepted OK the dialog is gone and
    // command 2 adds no result; after a refused one it closes the dialog with 2.
    auto run =
        Run("command 40002\n" + std::string(GetParam().steps) + "\ncommand 1\ncommand 2\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    if (GetParam().saved != 0) {
        EXPECT_EQ(Results(), std::vector<int>{1});
        EXPECT_EQ(Beeps(), 0);
        EXPECT_EQ(Number("SwapTime"), GetParam().saved);
    } else {
        EXPECT_EQ(Results(), std::vector<int>{2});
        EXPECT_EQ(Beeps(), 1);
        // The test stores no SwapTime of its own, so a value here would mean that the refused OK
        // had saved something.
        EXPECT_FALSE(Number("SwapTime"));
    }
}

// The whole field must be a number: "5x" is not cut down to 5, and the sign in "-5" is refused. In
// the manual cases the typing comes before the click, which disables the field.
INSTANTIATE_TEST_SUITE_P(
    Values, MinutesValidation,
    testing::Values(Minutes{"One", "type 1005 1", 1}, Minutes{"NineNineNine", "type 1005 999", 999},
                    // The field takes three characters: the fourth is never typed.
                    Minutes{"FourthDigitIsNotTyped", "type 1005 1000", 100},
                    Minutes{"Zero", "type 1005 0", 0}, Minutes{"Empty", "type 1005", 0},
                    Minutes{"Letters", "type 1005 ab", 0}, Minutes{"Signed", "type 1005 -5", 0},
                    Minutes{"DigitsThenLetter", "type 1005 5x", 0},
                    Minutes{"ZeroWithManualSwapping", "type 1005 0\nclick 1009", 0},
                    Minutes{"EmptyWithManualSwapping", "type 1005\nclick 1009", 0}),
    [](const testing::TestParamInfo<Minutes>& info) { return std::string(info.param.name); });

TEST_F(ConfigDialogTest, ARefusedOkPutsTheFocusOnTheMinutes) {
    StoreHome();
    // The check box takes the focus; after the refusal the keys reach the minutes again.
    auto run =
        Run("command 40002\ntype 1005 0\nclick 1020\ncommand 1\n"
            "key down 8\nkey up 8\nkey down 55\nkey up 55\ncommand 1\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // Keys 8 and 55 are Backspace and the 7 key. They turn the refused 0 into 7, so the second OK
    // is accepted; had the focus stayed on the check box, the 0 would have caused another beep.
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Results(), std::vector<int>{1});
    EXPECT_EQ(Number("SwapTime"), 7u);
    // The click made before the refusal is kept and saved by the second OK.
    EXPECT_EQ(Number("Refresh"), 1u);
}

// The countdown: OK always starts it again with the saved settings; Cancel leaves it running.
struct Countdown {
    const char* name;
    const char* steps;
    // Includes the cycle run at the start, so 1 means that the timer never fired.
    int cycles;
};

class CountdownAfterDialog : public ConfigDialogTest,
                             public testing::WithParamInterface<Countdown> {};

TEST_P(CountdownAfterDialog, FollowsTheSavedSettings) {
    StoreHome();
    auto run = Run(std::string(GetParam().steps) + "quit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Cycles(), GetParam().cycles);
}

// The waits lie one millisecond either side of the tick. After Cancel 300000 + 299999 is just
// short of ten minutes and 300000 + 300000 completes them, with the typed 1 minute ignored. After
// OK even 300000 + 599999 brings no tick, because the count began again.
INSTANTIATE_TEST_SUITE_P(
    Timer, CountdownAfterDialog,
    testing::Values(
        Countdown{"CancelKeepsItBefore",
                  "wait 300000\ncommand 40002\ntype 1005 1\ncommand 2\nwait 299999\n", 1},
        Countdown{"CancelKeepsItAt", "wait 300000\ncommand 40002\ncommand 2\nwait 300000\n", 2},
        Countdown{"OkRestartsItBefore", "wait 300000\ncommand 40002\ncommand 1\nwait 599999\n", 1},
        Countdown{"OkRestartsItAt", "wait 300000\ncommand 40002\ncommand 1\nwait 600000\n", 2},
        Countdown{"OkWithNewMinutes", "command 40002\ntype 1005 2\ncommand 1\nwait 120000\n", 2},
        Countdown{"OkWithNewMinutesBefore", "command 40002\ntype 1005 2\ncommand 1\nwait 119999\n",
                  1},
        Countdown{"OkWithManualSwapping",
                  "command 40002\nclick 1009\ncommand 1\nwait 600000\nwait 6000000\n", 1}),
    [](const testing::TestParamInfo<Countdown>& info) { return std::string(info.param.name); });

TEST_F(ConfigDialogTest, TheNewProgramDirectoryServesTheNextCycle) {
    StoreHome();
    MakeFolders();
    // The picture is put under the directory that is typed in later, so a cycle that still used
    // the old one would not find it.
    Put(Host("\\Pictures\\new\\p.2bp"), SampleBitmap(5000, 3));
    std::filesystem::create_directories(Host("\\Pictures\\compressed"));
    // The double click on the tray icon asks for a cycle at once, without waiting for the timer.
    auto run = Run("command 40002\ntype 1010 \\Pictures\ncommand 1\ntray lbuttondblclk\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(FolderNames(Host("\\Pictures\\compressed")), std::vector<std::string>{"p.2bp.swp"});
    EXPECT_EQ(Wallpaper(), "\\Windows\\p.2bp");
    EXPECT_EQ(LastFile(), "\\Pictures\\compressed\\p.2bp.swp");
}

TEST_F(ConfigDialogTest, AHomeDirectoryOfTwoHundredSixtyIsSavedButNotReadBack) {
    StoreHome();
    // 260 units and the terminator are 522 bytes, over the 520 that a load accepts.
    const std::string home = "\\" + std::string(259, 'd');
    auto run = Run("command 40002\ntype 1010 " + home + "\ncommand 1\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Text(false, "HomeDirectory"), home);
    // A directory is stored at the start and when the dialog opens, so the single box comes from
    // the reload after OK.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{HomeDirectoryMissingText});
}

}  // namespace
