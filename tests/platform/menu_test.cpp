// Popup menus: where they open, and how a choice or a dismissal reaches the owner, through the
// probe program's tray menu (opened on the icon's press, bottom-left aligned at 40 pixels from
// the screen's bottom-right corner, as the swapper opens its menu) and its menu 106
// ("&Open", a greyed "&Print", a submenu "&More" with "&Red" and "&Green", a separator,
// "&Paste", "Pa&ge && Size", "&Properties").
#include "platform/windows/menu.h"

#include <string>
#include <vector>

#include "platform/windows/window.h"

#include "tests/platform/shell_runs.h"

using nlohmann::json;

namespace {

// ---- placement

struct Placement {
    const char* name;
    int width, height;
    std::uint32_t flags;
    int x, y;
    plat::Rect expected;
};

class MenuPlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(MenuPlacement, AlignsAtThePointAndStaysOnTheScreen) {
    const Placement& p = GetParam();
    plat::Rect r = plat::PopupMenuRect(p.width, p.height, p.flags, p.x, p.y, 640, 240);
    EXPECT_EQ(r.left, p.expected.left);
    EXPECT_EQ(r.top, p.expected.top);
    EXPECT_EQ(r.right, p.expected.right);
    EXPECT_EQ(r.bottom, p.expected.bottom);
}

using namespace plat;
INSTANTIATE_TEST_SUITE_P(
    Flags, MenuPlacement,
    ::testing::Values(
        Placement{"LeftTop", 100, 50, TPM_LEFTALIGN | TPM_TOPALIGN, 10, 20, {10, 20, 110, 70}},
        Placement{
            "Centre", 100, 50, TPM_CENTERALIGN | TPM_VCENTERALIGN, 300, 100, {250, 75, 350, 125}},
        Placement{"RightBottom",
                  100,
                  50,
                  TPM_RIGHTALIGN | TPM_BOTTOMALIGN,
                  300,
                  100,
                  {200, 50, 300, 100}},
        Placement{"PastTheRightEdge", 100, 50, TPM_BOTTOMALIGN, 600, 200, {540, 150, 640, 200}},
        Placement{"PastTheLeftEdge", 100, 50, TPM_RIGHTALIGN, 50, 10, {0, 10, 100, 60}},
        Placement{"PastTheTop", 100, 50, TPM_BOTTOMALIGN, 10, 20, {10, 0, 110, 50}},
        Placement{"PastTheBottom", 100, 50, TPM_TOPALIGN, 10, 230, {10, 190, 110, 240}},
        Placement{"LargerThanTheScreen", 700, 300, TPM_CENTERALIGN, 320, 120, {0, 0, 700, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- choices and dismissals, by script

struct Choice {
    const char* name;
    const char* steps;  // after the tray press opened the menu
    int chosen;         // 0: dismissed
};

class MenuChoice : public ShellRun, public ::testing::WithParamInterface<Choice> {};

TEST_P(MenuChoice, SendsTheChosenCommandOrNothing) {
    const Choice& c = GetParam();
    auto run = Run(std::string("addicon 1003 tip\ntray lbuttondown\n") + c.steps + "\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    auto menu = Events("menu");
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0]["action"], "shown");
    EXPECT_EQ(menu[0]["items"],
              json({"&Swap Desktop Bitmap", "&Configure...", "-", "&About...", "-", "E&xit"}));
    std::vector<int> commands;
    for (const json& e : Events("probe")) {
        if (e.contains("command")) commands.push_back(e["command"]);
    }
    if (c.chosen != 0) {
        EXPECT_EQ(menu[1], json({{"event", "menu"}, {"action", "chosen"}, {"id", c.chosen}}));
        EXPECT_EQ(commands, std::vector<int>{c.chosen});
    } else {
        EXPECT_EQ(menu[1], json({{"event", "menu"}, {"action", "dismissed"}}));
        EXPECT_TRUE(commands.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MenuChoice,
    ::testing::Values(Choice{"ScriptMenuCommand", "menu 40002", 40002},
                      Choice{"DownDownEnter", "key down 40\nkey down 40\nkey down 13", 40002},
                      Choice{"UpWrapsToTheLastItem", "key down 38\nkey down 13", 40003},
                      Choice{"DownSkipsSeparators",
                             "key down 40\nkey down 40\nkey down 40\nkey down 13", 40004},
                      Choice{"Mnemonic", "key down 88", 40003},
                      Choice{"MnemonicOfAnotherItem", "key down 65", 40004},
                      Choice{"ClickOnTheLastItem", "press 630 194", 40003},
                      Choice{"Escape", "key down 27", 0},
                      Choice{"EnterWithNothingHighlighted", "key down 13", 0},
                      Choice{"UnknownLetter", "key down 81\nkey down 27", 0},
                      Choice{"FunctionKeyIsNoLetter", "key down 115\nkey down 27", 0},
                      Choice{"ClickElsewhere", "press 100 50", 0}),
    [](const auto& info) { return std::string(info.param.name); });

class MenuRun : public ShellRun {};

TEST_F(MenuRun, OpensAtThePointWithItsAlignment) {
    // Bottom-right corner at (600, 200); then at the bottom-right of the screen, moved back.
    auto run =
        Run("popup 106 0x28 600 200\nmenurect\nkey down 27\n"
            "popup 106 0 630 230\nmenurect\nkey down 27\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<json> rects;
    for (const json& e : Events("probe")) {
        if (e.value("call", "") == "menurect") rects.push_back(e);
    }
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0]["right"], 600);
    EXPECT_EQ(rects[0]["bottom"], 200);
    EXPECT_LT(rects[0]["left"].get<int>(), 600 - 40);
    EXPECT_EQ(rects[1]["right"], 640);
    EXPECT_EQ(rects[1]["bottom"], 240);
}

TEST_F(MenuRun, SubmenuOpensWithTheRightArrowAndItsItemIsChosen) {
    // Down: "Open"; down again skips the greyed "Print" to "More"; right opens it on "Red".
    auto run =
        Run("popup 106 0 10 10\nkey down 40\nkey down 40\nkey down 39\nkey down 40\n"
            "key down 13\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    auto menu = Events("menu");
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(menu[1]["items"], json({"&Red", "&Green\tCtrl+G"}));
    EXPECT_EQ(menu[2]["id"], 50012);
    EXPECT_EQ(Events("probe").back()["command"], 50012);
}

TEST_F(MenuRun, LeftClosesTheSubmenu) {
    // "M" opens "More" on its first item; Left closes it again; "G" then chooses "Page".
    auto run = Run("popup 106 0 10 10\nkey down 77\nkey down 37\nkey down 71\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    auto menu = Events("menu");
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(menu[1]["items"], json({"&Red", "&Green\tCtrl+G"}));
    EXPECT_EQ(menu[2]["id"], 50004);
}

TEST_F(MenuRun, ALetterOfSeveralItemsMovesAmongThemAndChoosesNone) {
    // "P" is the letter of "Paste" and "Properties" ("Print" is greyed): each press moves to the
    // next of them; Enter chooses.
    auto run = Run("popup 106 0 10 10\nkey down 80\nkey down 80\nkey down 13\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Events("menu").back()["id"], 50006);
}

TEST_F(MenuRun, ScriptMenuCommandTakesAnItemOfAnOpenSubmenu) {
    auto run = Run("popup 106 0 10 10\nkey down 77\nmenu 50011\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Events("menu").back()["id"], 50011);
}

TEST_F(MenuRun, ASecondMenuWhileOneIsOpenIsRefused) {
    auto run = Run("popup 106 0 10 10\npopup 105 0 10 10\nwait 1\nkey down 27\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<int> results;
    for (const json& e : Events("probe")) {
        if (e.value("call", "") == "TrackPopupMenu") results.push_back(e["result"]);
    }
    // The nested one returns first, refused; then the first closes.
    EXPECT_EQ(results, (std::vector<int>{0, 1}));
}

TEST_F(MenuRun, QuitWhileOpenDismissesItAndEnds) {
    auto run = Run("popup 106 0 10 10\nquit\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Events("menu").back()["action"], "dismissed");
}

struct Refusal {
    const char* name;
    const char* script;
    const char* says;
};

class MenuRefusal : public ShellRun, public ::testing::WithParamInterface<Refusal> {};

TEST_P(MenuRefusal, EndsTheRunWithStatusOneAndSaysWhy) {
    const Refusal& r = GetParam();
    auto run = Run(r.script);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(r.says), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, MenuRefusal,
    ::testing::Values(Refusal{"NoMenuOpen", "menu 40001\n", "no menu is open"},
                      Refusal{"GreyedItem", "popup 106 0 10 10\nmenu 50002\n", "no enabled item"},
                      Refusal{"NoSuchItem", "popup 106 0 10 10\nmenu 40001\n", "no enabled item"},
                      Refusal{"ItemOfAClosedSubmenu", "popup 106 0 10 10\nmenu 50011\n",
                              "no enabled item"},
                      Refusal{"NotANumber", "popup 106 0 10 10\nmenu open\n", "command number"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a press outside the menu, in one process

// The press closes the menu and then reaches the window under it as if no menu had been open,
// so a second press, or the double click, on what opened the menu is not lost.
std::vector<std::uint32_t> pressesSeen;

Lresult PressTargetProc(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam) {
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) pressesSeen.push_back(msg);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Posts the press of its wParam to the open menu at screen point (20, 20).
constexpr std::uint32_t PressMenuMessage = WM_USER + 7;
Lresult PressDriverProc(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam) {
    if (msg == PressMenuMessage) {
        Hwnd menu = FindWindow("PopupMenu", "");
        Rect r;
        if (menu != nullptr && GetWindowRect(menu, &r)) {
            PostMessage(menu, static_cast<std::uint32_t>(wParam), 0,
                        MakeLparam(20 - r.left, 20 - r.top));
        }
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class PressOutsideMenu : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(PressOutsideMenu, ClosesItAndReachesTheWindowUnderThePress) {
    static const bool registered = [] {
        WndClass target;
        target.style = CS_DBLCLKS;
        target.wndProc = PressTargetProc;
        target.className = "MenuPressTarget";
        WndClass driver;
        driver.wndProc = PressDriverProc;
        driver.className = "MenuPressDriver";
        return RegisterClass(target) && RegisterClass(driver);
    }();
    ASSERT_TRUE(registered);
    pressesSeen.clear();
    Hwnd target = CreateWindowEx(0, "MenuPressTarget", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                 nullptr, 0, nullptr, nullptr);
    Hwnd driver = CreateWindowEx(0, "MenuPressDriver", "", WS_POPUP, 0, 0, 1, 1, nullptr, 0,
                                 nullptr, nullptr);
    Hmenu menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 50001, "&Open");
    PostMessage(driver, PressMenuMessage, GetParam(), 0);

    EXPECT_NE(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, 300, 100, 0, driver, nullptr), 0);
    EXPECT_EQ(FindWindow("PopupMenu", ""), nullptr);
    Msg msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        EXPECT_NE(msg.message, WM_COMMAND) << "nothing was chosen";
        DispatchMessage(&msg);
    }
    EXPECT_EQ(pressesSeen, std::vector<std::uint32_t>{GetParam()});
    DestroyMenu(menu);
    DestroyWindow(driver);
    DestroyWindow(target);
}

INSTANTIATE_TEST_SUITE_P(Presses, PressOutsideMenu,
                         ::testing::Values(WM_LBUTTONDOWN, WM_LBUTTONDBLCLK), [](const auto& info) {
                             return info.param == WM_LBUTTONDOWN ? std::string("Press")
                                                                 : std::string("DoubleClick");
                         });

}  // namespace
