// Dialogs and controls driven as a user drives them, through scripts of the probe program: the
// keyboard's tab stops, groups, Enter and Esc; clicks and typing; timers while a dialog runs;
// and the dialog with every kind of control as it looks.
#include <gtest/gtest.h>

#include "tests/support/screenshots.h"
#include "tests/support/scripted_run.h"

namespace {

using nlohmann::json;

class DialogScriptTest : public ScriptedRun {
  protected:
    // Each test runs one script to its end and then judges it by the events the probe left. The
    // status is asserted first, because events of a run that stopped early would only mislead.
    DialogScriptTest() : ScriptedRun(PROBE_BIN, "--pc") {}

    // The probe's event when the dialog closed.
    json Closing() const {
        // The first event with a "closing" key wins. A run whose dialog never closed gives a null
        // value; a key looked up in that null is null too, so comparing it with text or a number
        // fails the test instead of crashing it.
        for (const json& e : Events("probe")) {
            if (e.contains("closing")) return e;
        }
        return json();
    }
};

// Keys as a script gives them: down and up.
std::string Keys(std::initializer_list<int> codes) {
    // Each key is released before the next goes down: Keys({Tab, Esc}) gives "key down 9", "key up
    // 9", "key down 27", "key up 27", each on its own line. A key held across others has to be
    // written out by hand.
    std::string out;
    for (int c : codes)
        out += "key down " + std::to_string(c) + "\nkey up " + std::to_string(c) + "\n";
    return out;
}

// Virtual-key codes, as the script's key lines take them; they name keys, not characters.
constexpr int Tab = 9, Enter = 13, Esc = 27, Down = 40, Shift = 160, PageDown = 34;

struct KeyCase {
    const char* name;
    // Ready script lines rather than codes, so that a case can hold Shift down around another key.
    std::string keys;
    int closing;  // the command that closed the dialog
    int focus;    // the control with the focus then
    // The probe reports the checked radio button as text but the focus as a number, hence the two
    // types for the same kind of id.
    const char* radio;
};

class KeyboardTest : public DialogScriptTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyboardTest, MovesAndClosesAsUsersExpect) {
    // Command 40001 brings up the dialog, so it has to come before the keys meant for it.
    auto run = Run("command 40001\n" + GetParam().keys);
    ASSERT_EQ(run.status, 0) << run.err;
    json closing = Closing();
    ASSERT_FALSE(closing.is_null());
    EXPECT_EQ(closing["closing"], GetParam().closing);
    EXPECT_EQ(closing["focus"], GetParam().focus);
    EXPECT_EQ(closing["radio"], GetParam().radio);
}

// The focus starts on 1101. Five Tabs end on button 2 and the sixth is back on 1101, so the ring
// has six stops and the radio group counts as one of them. Enter on the focused button 2 closes
// with 2, where Enter from the start closes with the default, 1. Down twice goes from 1101 to 1103
// and a third wraps to 1101, with the check following the focus.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardTest,
    ::testing::Values(
        KeyCase{"EnterPressesTheDefaultButton", Keys({Enter}), 1, 1101, "1101"},
        KeyCase{"EscCancels", Keys({Esc}), 2, 1101, "1101"},
        // Tab stops in order, the disabled button skipped, round to the first.
        KeyCase{"TabReachesCancel", Keys({Tab, Tab, Tab, Tab, Tab, Esc}), 2, 2, "1101"},
        KeyCase{"TabSkipsTheDisabledButton", Keys({Tab, Tab, Tab, Tab, Tab, Tab, Esc}), 2, 1101,
                "1101"},
        KeyCase{"EnterOnAFocusedButtonPressesIt", Keys({Tab, Tab, Tab, Tab, Tab, Enter}), 2, 2,
                "1101"},
        KeyCase{"ShiftTabGoesBack",
                "key down " + std::to_string(Shift) + "\n" + Keys({Tab}) + "key up " +
                    std::to_string(Shift) + "\n" + Keys({Esc}),
                2, 2, "1101"},
        // Arrows move within the radio group and check what they reach, wrapping round.
        KeyCase{"ArrowsChooseWithinTheGroup", Keys({Down, Down, Esc}), 2, 1103, "1103"},
        KeyCase{"ArrowsWrapInTheGroup", Keys({Down, Down, Down, Esc}), 2, 1101, "1101"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// The closing event carries the state of the controls, so the script ends by pressing button 1;
// without that click there would be nothing to compare. Eight characters are typed and the first
// five stay.
TEST_F(DialogScriptTest, ClicksAndTypingChangeTheControls) {
    auto run =
        Run("command 40001\n"
            "click 1103\n"
            "click 1104\n"
            "type 1105 abcdefgh\n"
            "click 1\n");
    ASSERT_EQ(run.status, 0) << run.err;
    json closing = Closing();
    EXPECT_EQ(closing["radio"], "1103");
    EXPECT_EQ(closing["check"], true);
    // The field takes five characters.
    EXPECT_EQ(closing["edit"], "abcde");
    EXPECT_EQ(closing["closing"], 1);
}

// The second type line replaces "first" with "ab". The keys C and D then add to it, in lower case
// since Shift is up, giving "abcd", and key 8, Backspace, takes the last one off: "abc".
TEST_F(DialogScriptTest, TypingReplacesWhatTheFieldHeldAndKeysTypeToo) {
    auto run = Run("command 40001\ntype 1105 first\ntype 1105 ab\n" + Keys({'C', 'D'}) +
                   "key down 8\nkey up 8\nclick 1\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Closing()["edit"], "abc");
}

// The three characters take 2, 3 and 4 bytes in UTF-8, nine in all, and still fit the field of
// five, so its limit is not counted in bytes. The last one also needs two UTF-16 units and must
// not be split.
TEST_F(DialogScriptTest, AnyCharacterCanBeTyped) {
    auto run = Run("command 40001\ntype 1105 é€😀\nclick 1\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Closing()["edit"], "é€😀");
}

// A type line with no text after the id is valid and replaces the content with nothing; it is not
// skipped.
TEST_F(DialogScriptTest, AnEmptyTextClearsTheField) {
    auto run = Run("command 40001\ntype 1105 abc\ntype 1105\nclick 1\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Closing()["edit"], "");
}

// Three Tabs lead from 1101 to the read-only text, which takes the focus although it cannot be
// edited. Only some movement is asked for, not a certain distance.
TEST_F(DialogScriptTest, KeysScrollTheReadOnlyText) {
    auto run = Run("command 40001\n" + Keys({Tab, Tab, Tab, PageDown}) + Keys({Esc}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_GT(Closing()["scroll"].get<int>(), 0);
}

struct RefusedClick {
    const char* line;
    // A part of the error text; it is searched for, so the message may say more around it.
    const char* says;
};

class RefusedClickTest : public DialogScriptTest,
                         public ::testing::WithParamInterface<RefusedClick> {};

// The dialog is opened first, so the refusal comes from the control named and not from the lack of
// a dialog.
TEST_P(RefusedClickTest, EndsTheRunWithStatusOne) {
    auto run = Run(std::string("command 40001\n") + GetParam().line + "\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
}

// A disabled control, an unknown id and a control of the wrong kind are told apart: 1104 exists
// and can be clicked, but it takes no text.
INSTANTIATE_TEST_SUITE_P(Refusals, RefusedClickTest,
                         ::testing::Values(RefusedClick{"click 1108", "control 1108 is disabled"},
                                           RefusedClick{"click 1110", "control 1110 is disabled"},
                                           RefusedClick{"click 999", "no control 999"},
                                           RefusedClick{"type 1104 x", "no edit field"}));

// The same line closes the dialog in other tests; here no command has opened one.
TEST_F(DialogScriptTest, ClickWithoutADialogFails) {
    auto run = Run("click 1\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no active dialog"), std::string::npos) << run.err;
}

TEST_F(DialogScriptTest, TimersOfTheOwnerFireWhileTheDialogRuns) {
    // The waits add up to exactly 1000, so the timer comes due once, on the last step; a second
    // tick would need 2000.
    auto run =
        Run("command 40001\nwait 999\nscreenshot a.png\nwait 1\nscreenshot b.png\n" + Keys({Esc}),
            {"--timer", "1000"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<json> ticks;
    for (const json& e : Events("probe")) {
        if (e.contains("timer")) ticks.push_back(e);
    }
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0]["tick"], 1000);
    // The tick came before the dialog closed.
    bool closedAfter = false;
    // Events are walked in the order they were written. closedAfter copies what seenTick is when
    // the closing event comes, so it stays false if the dialog closed first or never closed.
    bool seenTick = false;
    for (const json& e : Transcript()) {
        if (e.contains("timer")) seenTick = true;
        if (e.contains("closing")) closedAfter = seenTick;
    }
    EXPECT_TRUE(closedAfter);
}

TEST_F(DialogScriptTest, MessageBoxTakesThePreparedAnswerOrItsDefault) {
    // The first box finds no answer prepared and takes its default; the answer line serves the box
    // that comes after it.
    auto run = Run("command 40002\nanswer yes\ncommand 40002\n");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<json> boxes = Events("msgbox");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]["answer"], "no");  // the second button is the default
    EXPECT_EQ(boxes[1]["answer"], "yes");
    EXPECT_EQ(boxes[0]["icon"], "question");
    EXPECT_EQ(boxes[0]["buttons"], "yesnocancel");
}

TEST_F(DialogScriptTest, TheDialogWithEveryControlLooksAsItShould) {
    // The text and the check are set first so that the picture shows controls in use, and it is
    // taken before Esc closes the dialog.
    auto run =
        Run("command 40001\ntype 1105 Text\nclick 1104\nscreenshot dialog.png\n" + Keys({Esc}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(testsupport::MatchesGolden(Path("dialog.png"),
                                           std::string(PLATFORM_GOLDEN) + "/dialog.png",
                                           "PLATFORM_UPDATE_GOLDEN"));
}

}  // namespace
