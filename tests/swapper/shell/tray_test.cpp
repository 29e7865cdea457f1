// The tray icon and what it opens: the popup menu at its place, the commands of its items, the
// double click, the status dialog around a cycle, the About dialog, the help viewer; and swap
// requests and the exit that arrive while a cycle runs.
#include <string>
#include <vector>

#include "tests/swapper/shell/ornavel_run.h"

namespace {

using nlohmann::json;

class TrayTest : public OrnavelRun {
  protected:
    // Three pictures in the rotation, x first.
    void ThreePictures() {
        MakeFolders();
        StoreHome();
        for (std::uint32_t i = 0; i < 3; ++i)
            PutCompressed(names[i], SampleBitmap(30000 + i * 1000, i));
    }
    const std::vector<std::string> names = {"x.bmp", "y.bmp", "z.bmp"};
};

TEST_F(TrayTest, APressOpensTheMenuAboveTheIconBottomAndLeftAlignedAtItsPoint) {
    StoreHome();
    auto run =
        Run("screenshot closed.png\ntray lbuttondown\nscreenshot open.png\nkey down 27\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<json> menu = Events("menu");
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0]["items"],
              json({"&Swap Desktop Bitmap", "&Configure...", "-", "&About...", "-", "E&xit"}));
    EXPECT_EQ(menu[1]["action"], "dismissed");
    EXPECT_EQ(Cycles(), 1);

    // Its bottom edge lies at y = 240 - 40; left-aligned at x = 640 - 40 it is moved back
    // onto the screen, so its right edge is the screen's.
    const auto changed = [&](int x, int y) {
        return Pixel("open.png", x, y) != Pixel("closed.png", x, y);
    };
    EXPECT_TRUE(changed(620, 199));
    EXPECT_FALSE(changed(620, 200));
    EXPECT_TRUE(changed(639, 150));
    EXPECT_TRUE(changed(560, 150));
    EXPECT_FALSE(changed(300, 150));
}

// What the icon and the menu's items do, after the cycle at start.
struct Action {
    const char* name;
    const char* steps;
    std::vector<int> dialogs;  // ids of the dialogs that closed, the start's cycle first
    std::vector<int> results;
};

class TrayActions : public TrayTest, public testing::WithParamInterface<Action> {};

TEST_P(TrayActions, OpenTheirDialogs) {
    ThreePictures();
    auto run = Run(std::string(GetParam().steps) + "\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(DialogIds(), GetParam().dialogs);
    std::vector<int> results;
    for (const json& e : Events("dialog"))
        results.push_back(e["result"]);
    EXPECT_EQ(results, GetParam().results);
    // Each cycle moves the rotation on by one.
    EXPECT_EQ(Wallpaper(), "\\Windows\\" + names[static_cast<std::size_t>(Cycles() - 1)]);
}

INSTANTIATE_TEST_SUITE_P(
    Items, TrayActions,
    testing::Values(
        Action{"DoubleClickSwaps", "tray lbuttondblclk", {101, 101}, {1, 1}},
        Action{"TwoDoubleClicks",
               "tray lbuttondblclk\ntray lbuttondblclk",
               {101, 101, 101},
               {1, 1, 1}},
        Action{"SwapItem", "tray lbuttondown\nmenu 40001", {101, 101}, {1, 1}},
        Action{"SwapCommand", "command 40001", {101, 101}, {1, 1}},
        Action{"AboutClosedByItsOk", "tray lbuttondown\nmenu 40004\ncommand 1", {101, 106}, {1, 1}},
        Action{"AboutClosedByEsc", "tray lbuttondown\nmenu 40004\nkey down 27", {101, 106}, {1, 1}},
        Action{"ConfigureCancelled", "tray lbuttondown\nmenu 40002\ncommand 2", {101, 107}, {1, 2}},
        Action{"DismissedMenu", "tray lbuttondown\nkey down 27", {101}, {1}}),
    [](const testing::TestParamInfo<Action>& info) { return std::string(info.param.name); });

// Help opens the viewer on the program's page, or on the Configuration dialog's own.
struct Help {
    const char* name;
    const char* steps;
    const char* commandLine;
};

class HelpTest : public OrnavelRun, public testing::WithParamInterface<Help> {};

TEST_P(HelpTest, StartsTheViewerWithItsPage) {
    StoreHome();
    auto run = Run(std::string(GetParam().steps) + "\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<json> starts = Events("start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["program"], "peghelp");
    EXPECT_EQ(starts[0]["args"], GetParam().commandLine);
    // The viewer ran, beside the program, and says what it was given.
    const std::vector<json> shown = Events("peghelp");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["commandLine"], GetParam().commandLine);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HelpTest,
    testing::Values(Help{"MainWindow", "help", "file:Ornavel.htc"},
                    Help{"About", "command 40004\nhelp\ncommand 1", "file:Ornavel.htc"},
                    Help{"Configuration", "command 40002\nhelp\ncommand 2", "file:ornvl2.htp"}),
    [](const testing::TestParamInfo<Help>& info) { return std::string(info.param.name); });

TEST_F(TrayTest, TheStatusDialogIsShownWhileTheCycleWorksAndClosedAfterIt) {
    ThreePictures();
    auto run = Run("during screenshot busy.png\ntray lbuttondblclk\nscreenshot after.png\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Cycles(), 2);
    // The dialog's face, left of its picture, covers the middle of the desktop.
    EXPECT_EQ(Pixel("busy.png", 155, 100), 0xC0C0C0u);
    EXPECT_NE(Pixel("after.png", 155, 100), 0xC0C0C0u);
}

// A swap asked for while a cycle runs is dropped: the cycle in progress is the one asked for.
struct Request {
    const char* name;
    const char* held;  // lines before the double click that starts the cycle
    const char* after;
};

class RequestDuringCycle : public TrayTest, public testing::WithParamInterface<Request> {};

TEST_P(RequestDuringCycle, IsDropped) {
    ThreePictures();
    auto run =
        Run(std::string(GetParam().held) + "tray lbuttondblclk\n" + GetParam().after + "quit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Cycles(), 2);
    EXPECT_EQ(Wallpaper(), "\\Windows\\y.bmp");
    EXPECT_EQ(FolderNames(WindowsFolder()), std::vector<std::string>{"y.bmp"});
    EXPECT_EQ(Get(WindowsFolder() / "y.bmp"), SampleBitmap(31000, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RequestDuringCycle,
    testing::Values(Request{"DoubleClick", "during tray lbuttondblclk\n", ""},
                    Request{"TimerTick", "during wait 600000\n", ""},
                    // The menu opens inside the cycle; its item is chosen while it is open.
                    Request{"MenuItem", "during tray lbuttondown\n", "menu 40001\n"}),
    [](const testing::TestParamInfo<Request>& info) { return std::string(info.param.name); });

TEST_F(TrayTest, AnExitDuringACycleIsCarriedOutWhenTheCycleEnds) {
    ThreePictures();
    auto run = Run("during quit\ntray lbuttondblclk\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<json> events = Transcript();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], json({{"event", "dialog"}, {"id", 101}, {"result", 1}}));
    EXPECT_EQ(events.back(), json({{"event", "tray"}, {"action", "remove"}, {"id", 1003}}));
    // The cycle went to its end: the copy is whole and both values name it.
    EXPECT_EQ(Cycles(), 2);
    EXPECT_EQ(Get(WindowsFolder() / "y.bmp"), SampleBitmap(31000, 1));
    EXPECT_EQ(Wallpaper(), "\\Windows\\y.bmp");
    EXPECT_EQ(LastFile(), "\\Program Files\\Ornavel\\compressed\\y.bmp.swp");
}

}  // namespace
