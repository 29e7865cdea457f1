// The taskbar's tray: icons added, changed and removed, and the mouse on them reaching the
// program as its callback message.
#include <string>

#include "tests/platform/shell_runs.h"

using nlohmann::json;

namespace {

// Sorts the run's "probe" events by the keys they hold: those naming a tray call give its result,
// those with a "callback" key give the mouse messages that came back.
class TrayRun : public ShellRun {
  protected:
    // The "result" of each of the probe's Shell_NotifyIcon calls, in order.
    std::vector<bool> Results() const {
        std::vector<bool> results;
        for (const json& e : Events("probe")) {
            // An event without a "call" reads as an empty string and is passed over, so callbacks
            // between the calls don't shift the results' positions.
            std::string call = e.value("call", "");
            if (call == "add" || call == "modify" || call == "delete")
                results.push_back(e["result"]);
        }
        return results;
    }
    std::vector<json> Callbacks() const {
        std::vector<json> callbacks;
        for (const json& e : Events("probe")) {
            if (e.contains("callback")) callbacks.push_back(e);
        }
        return callbacks;
    }
};

TEST_F(TrayRun, AddModifyRemoveAreRecordedWithTheirTips) {
    auto run =
        Run("addicon 1003 Ornavel Desktop Bitmap Swapper\nmodicon 1003 Swapping\n"
            "delicon 1003\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The whole list is compared, so a missing, extra or reordered event fails too; a removal
    // carries no tip.
    EXPECT_EQ(Events("tray"),
              (std::vector<json>{
                  {{"event", "tray"},
                   {"action", "add"},
                   {"id", 1003},
                   {"tip", "Ornavel Desktop Bitmap Swapper"}},
                  {{"event", "tray"}, {"action", "modify"}, {"id", 1003}, {"tip", "Swapping"}},
                  {{"event", "tray"}, {"action", "remove"}, {"id", 1003}}}));
    EXPECT_EQ(Results(), (std::vector<bool>{true, true, true}));
}

TEST_F(TrayRun, RequestsThatFindTheIconThereOrMissingFailAndRecordNothing) {
    auto run =
        Run("addicon 5 a\naddicon 5 b\nmodicon 6 c\ndelicon 6\ndelicon 5\ndelicon 5\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // Adding 5 again fails because it is there, changing or deleting 6 because it is not; 5 is
    // then deleted once, and the second time it is gone.
    EXPECT_EQ(Results(), (std::vector<bool>{true, false, false, false, true, false}));
    EXPECT_EQ(Events("tray").size(), 2u);
}

TEST_F(TrayRun, TipIsCutToSixtyThreeHandheldUnits) {
    // 62 letters and a character of two UTF-16 units: 64 units, one too many for the tip.
    const std::string letters(62, 'x');
    // Cutting at 63 units would split the two-unit character, so it must go entirely and the 62
    // letters stay. The 63 letters of the second tip just fit and stay whole.
    auto run = Run("addicon 1 " + letters + "\xF0\x9F\x98\x80" + "\nmodicon 1 " +
                   std::string(63, 'y') + "\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    auto tray = Events("tray");
    ASSERT_GE(tray.size(), 2u);
    EXPECT_EQ(tray[0]["tip"], letters);
    EXPECT_EQ(tray[1]["tip"], std::string(63, 'y'));
}

struct Mouse {
    const char* name;
    const char* script;
    int id;
    // The mouse message's number as the callback reports it: 0x201 is WM_LBUTTONDOWN, 0x203 is
    // WM_LBUTTONDBLCLK.
    int message;
};

class TrayMouse : public TrayRun, public ::testing::WithParamInterface<Mouse> {};

TEST_P(TrayMouse, PostsTheCallbackWithTheIconAndTheMouseMessage) {
    const Mouse& m = GetParam();
    auto run = Run(std::string(m.script) + "\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    auto callbacks = Callbacks();
    // Exactly one: a key sent after the press, or a second icon, must not bring a callback of its
    // own.
    ASSERT_EQ(callbacks.size(), 1u);
    EXPECT_EQ(callbacks[0]["callback"], m.id);
    EXPECT_EQ(callbacks[0]["mouse"], m.message);
}

// A script may leave out the icon's id only while one icon is shown: after 7 is deleted the bare
// press goes to 8, but with 7 and 8 both there the id 8 is given.
INSTANTIATE_TEST_SUITE_P(
    Events, TrayMouse,
    ::testing::Values(
        Mouse{"Press", "addicon 1003 t\ntray lbuttondown\nkey down 27", 1003, 0x201},
        Mouse{"DoubleClick", "addicon 1003 t\ntray lbuttondblclk", 1003, 0x203},
        Mouse{"ChosenAmongSeveral", "addicon 7 a\naddicon 8 b\ntray lbuttondblclk 8", 8, 0x203},
        Mouse{"AfterAnotherWasRemoved",
              "addicon 7 a\naddicon 8 b\ndelicon 7\ntray lbuttondown\nkey down 27", 8, 0x201}),
    [](const auto& info) { return std::string(info.param.name); });

struct Refusal {
    const char* name;
    const char* script;
    std::vector<std::string> options;
    const char* says;
};

class TrayRefusal : public ShellRun, public ::testing::WithParamInterface<Refusal> {};

TEST_P(TrayRefusal, EndsTheRunWithStatusOneAndSaysWhy) {
    const Refusal& r = GetParam();
    auto run = Run(r.script, r.options);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(r.says), std::string::npos) << run.err;
}

// None of these scripts ends with quit, so the refused line itself has to end the run.
INSTANTIATE_TEST_SUITE_P(
    Scripts, TrayRefusal,
    ::testing::Values(
        Refusal{"NoIcon", "tray lbuttondown\n", {}, "shows no icon"},
        Refusal{"SeveralIcons", "addicon 1 a\naddicon 2 b\ntray lbuttondown\n", {}, "say which"},
        Refusal{"NoSuchIcon", "addicon 1 a\ntray lbuttondown 2\n", {}, "no icon 2"},
        Refusal{"OtherEvent", "addicon 1 a\ntray rbuttondown\n", {}, "lbuttondown or"},
        Refusal{"NoTaskbar", "addicon 1 a\ntray lbuttondown\n", {"--no-taskbar"}, "no taskbar"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrayRun, WithoutTaskbarAddingFails) {
    // Here the failure goes back to the program as a false result and the run still ends with 0,
    // unlike a tray line in the script, which ends it with 1.
    auto run = Run("addicon 1 a\nquit\n", {"--no-taskbar"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Results(), std::vector<bool>{false});
    EXPECT_TRUE(Events("tray").empty());
}

TEST_F(TrayRun, IconIsDrawnInTheNotificationAreaUntilRemoved) {
    auto run =
        Run("screenshot before.png\naddicon 1 a\nscreenshot shown.png\ndelicon 1\n"
            "screenshot after.png\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The middle of the one icon's slot, at the right end of the taskbar.
    const int x = 640 - 2 - 26 + 3 + 10;
    const int y = 240 - 26 / 2;
    // Both pictures are measured against the one taken before the add, so the icon's colours need
    // not be known; the last check shows that removal painted the area again.
    EXPECT_NE(Pixel("shown.png", x, y), Pixel("before.png", x, y));
    EXPECT_EQ(Pixel("after.png", x, y), Pixel("before.png", x, y));
}

}  // namespace
