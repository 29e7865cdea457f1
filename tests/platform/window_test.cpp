// The window core in one process: handles, z-order, what is painted again when windows hide,
// move and go, message filters, and windows freed when destroyed.
#include <gtest/gtest.h>
#include <malloc.h>

#include <vector>

#include "platform/core/system.h"
#include "platform/core/testing.h"
#include "platform/drawing/gdi.h"
#include "platform/windows/detail.h"
#include "platform/windows/dialog.h"
#include "platform/windows/window.h"

namespace {

using namespace plat;

struct PaintRecord {
    Hwnd hwnd;
    Rect area;
};
std::vector<PaintRecord> paints;

// Notes each WM_PAINT with its update area and passes the rest on. BeginPaint fills in the area,
// and the BeginPaint and EndPaint pair marks it as painted; without them the paint message would
// keep coming and Pump would not end.
Lresult RecordingProc(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam) {
    if (msg == WM_PAINT) {
        PaintStruct ps;
        BeginPaint(hwnd, &ps);
        paints.push_back(PaintRecord{hwnd, ps.paint});
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void RegisterOnce(const char* name, ColorRef color) {
    WndClass wc;
    wc.wndProc = RecordingProc;
    wc.className = name;
    wc.background = CreateSolidBrush(color);
    RegisterClass(wc);
}

// Handles every waiting message, paints included.
void Pump() {
    Msg msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterOnce("Red", Rgb(255, 0, 0));
        RegisterOnce("Blue", Rgb(0, 0, 255));
        RegisterOnce("Green", Rgb(0, 255, 0));
        plat::testing::ResetScreen();
        paints.clear();
    }
    void TearDown() override {
        // An owner goes first and may take its owned window along, so a later handle here may be
        // stale; DestroyWindow then returns false.
        for (Hwnd w : made)
            DestroyWindow(w);
        Pump();
    }
    // Makes a visible popup, which has no frame, so a client point is the screen point less x and
    // y. TearDown destroys it.
    Hwnd Make(const char* cls, int x, int y, int w, int h, Hwnd owner = nullptr,
              std::uint32_t exStyle = 0) {
        Hwnd hwnd = CreateWindowEx(exStyle, cls, "", WS_POPUP | WS_VISIBLE, x, y, w, h, owner, 0,
                                   nullptr, nullptr);
        made.push_back(hwnd);
        return hwnd;
    }
    std::vector<Hwnd> made;
};

TEST_F(WindowTest, DestroyedHandleIsNoWindowEvenWhenItsSlotIsReused) {
    Hwnd first = CreateWindowEx(0, "Red", "", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr, nullptr);
    ASSERT_TRUE(IsWindow(first));
    ASSERT_TRUE(DestroyWindow(first));
    // Created right after the first one went, so it can take over the freed slot; the old handle
    // must still differ and fail in each call below.
    Hwnd second = Make("Blue", 0, 0, 10, 10);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_NE(first, second);
    EXPECT_FALSE(SetWindowText(first, "stale"));
    EXPECT_FALSE(PostMessage(first, WM_USER, 0, 0));
    EXPECT_EQ(GetWindowText(second), "");
    EXPECT_FALSE(DestroyWindow(first));
}

TEST_F(WindowTest, ScreenShowsWindowsInZOrderWithTopmostAndOwnedOnesAbove) {
    Hwnd owner = Make("Red", 0, 0, 100, 100);
    Hwnd topmost = Make("Green", 50, 0, 100, 100, nullptr, WS_EX_TOPMOST);
    // Created after the topmost window, yet it must appear below it, so creation order alone can't
    // explain the result. Of the points read, (10, 10) lies in the owner only, (30, 30) in the
    // owner and the owned window, (60, 30) in all three.
    Hwnd owned = Make("Blue", 20, 20, 100, 100, owner);
    Pump();
    // The owned window stays above its owner; the topmost one above both.
    EXPECT_EQ(plat::testing::ScreenColor(10, 10), Rgb(255, 0, 0));
    EXPECT_EQ(plat::testing::ScreenColor(30, 30), Rgb(0, 0, 255));
    EXPECT_EQ(plat::testing::ScreenColor(60, 30), Rgb(0, 255, 0));
    // Raising the owner brings its owned window along, still above it, and the topmost window
    // stays on top.
    SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Pump();
    EXPECT_EQ(plat::testing::ScreenColor(30, 30), Rgb(0, 0, 255));
    EXPECT_EQ(plat::testing::ScreenColor(60, 30), Rgb(0, 255, 0));
    (void)topmost;
    (void)owned;
}

struct Uncover {
    const char* name;
    void (*change)(Hwnd top);
    Rect expected;  // update area of the window beneath, in its client coordinates
};

class UncoverTest : public WindowTest, public ::testing::WithParamInterface<Uncover> {};

TEST_P(UncoverTest, WindowBeneathRepaintsWhatWasUncovered) {
    Hwnd below = Make("Red", 10, 10, 200, 100);
    // Covers 60 to 110 by 30 to 70 on the screen; less the lower window's origin (10, 10) this is
    // the expected area 50, 20, 100, 60.
    Hwnd above = Make("Blue", 60, 30, 50, 40);
    Pump();
    // Drops the first painting of both windows, so that only repaints after the change are looked
    // at.
    paints.clear();
    GetParam().change(above);
    Pump();
    bool found = false;
    for (const PaintRecord& p : paints) {
        if (p.hwnd != below) continue;
        found = true;
        EXPECT_EQ(p.area.left, GetParam().expected.left);
        EXPECT_EQ(p.area.top, GetParam().expected.top);
        EXPECT_EQ(p.area.right, GetParam().expected.right);
        EXPECT_EQ(p.area.bottom, GetParam().expected.bottom);
    }
    // Without this a lower window that did not paint would pass, as the loop would check nothing.
    EXPECT_TRUE(found);
    // Nothing of the window that went remains on the screen where it uncovered.
    EXPECT_EQ(plat::testing::ScreenColor(65, 35), Rgb(255, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UncoverTest,
    ::testing::Values(
        Uncover{"hide", [](Hwnd w) { ShowWindow(w, SW_HIDE); }, Rect{50, 20, 100, 60}},
        Uncover{"destroy", [](Hwnd w) { DestroyWindow(w); }, Rect{50, 20, 100, 60}},
        Uncover{"move",
                [](Hwnd w) { SetWindowPos(w, nullptr, 300, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
                Rect{50, 20, 100, 60}}),
    [](const ::testing::TestParamInfo<Uncover>& info) { return std::string(info.param.name); });

TEST_F(WindowTest, FiltersLeaveOtherMessagesWaiting) {
    Hwnd a = Make("Red", 0, 0, 10, 10);
    Hwnd b = Make("Blue", 20, 0, 10, 10);
    // Gets the first paints out of the way: a waiting WM_PAINT could otherwise be returned by the
    // unfiltered peek further down.
    Pump();
    PostMessage(a, WM_USER + 1, 0, 0);
    PostMessage(b, WM_USER + 2, 0, 0);
    PostMessage(a, WM_USER + 3, 0, 0);
    Msg msg;
    // Takes b's message past the older one for a; the next peek picks by number, past the same
    // one. That leaves nothing for b but still the first message, which comes out last.
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 3);
    EXPECT_FALSE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
    // WM_QUIT passes any filter.
    PostQuitMessage(3);
    ASSERT_TRUE(PeekMessage(&msg, b, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(WindowTest, DialogUnitsFollowTheDialogFontsBaseUnits) {
    long units = GetDialogBaseUnits();
    EXPECT_EQ(LoWord(static_cast<std::uintptr_t>(units)), 6);
    EXPECT_EQ(HiWord(static_cast<std::uintptr_t>(units)), 13);
    // Horizontal units are quarters of the base width, vertical ones eighths of the base height:
    // 227 * 6 / 4 = 340.5 gives 341, and 65 * 13 / 8 = 105.625 gives 106.
    Rect r{7, 35, 227, 65};
    ASSERT_TRUE(MapDialogRect(nullptr, &r));
    // Rounded to the nearest pixel: 7 * 6 / 4 = 10.5, 35 * 13 / 8 = 56.875.
    EXPECT_EQ(r.left, 11);
    EXPECT_EQ(r.top, 57);
    EXPECT_EQ(r.right, 341);
    EXPECT_EQ(r.bottom, 106);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// A program that opens a window or a dialog again and again does not grow.
TEST_F(WindowTest, DestroyedWindowsAreFreed) {
    auto cycle = [] {
        for (int i = 0; i < 200; ++i) {
            Hwnd w = CreateWindowEx(0, "Red", "a title", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200,
                                    nullptr, 0, nullptr, nullptr);
            Pump();
            DestroyWindow(w);
            Pump();
        }
    };
    // The first round lets caches and queues reach their size, so that the second one measures
    // only what is lost per window.
    cycle();
    // Bytes that malloc has handed out and not got back. The allowance of 16384 bytes is about 82
    // for each of the 200 windows, so losing a larger record per window shows.
    std::size_t before = mallinfo2().uordblks;
    cycle();
    std::size_t after = mallinfo2().uordblks;
    EXPECT_LT(after, before + 16 * 1024) << before << " -> " << after;
}
#endif

}  // namespace

namespace {

using namespace plat;

constexpr DialogItem CaptionItems[] = {
    {WC_BUTTON, "OK", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 10, 50, 14},
    {WC_BUTTON, "Cancel", 2, BS_PUSHBUTTON | WS_TABSTOP, 70, 10, 50, 14},
};
// Used by the caption tests and the owner test below. The extended styles add the "?" and OK
// buttons to the caption, WS_SYSMENU the close box.
constexpr DialogTemplate CaptionDialog{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME,
    WS_EX_CONTEXTHELP | WS_EX_CAPTIONOKBTN,
    20,
    20,
    140,
    40,
    "Caption",
    "MS Sans Serif",
    8,
    CaptionItems};

int helpRequests = 0;

// Ends the dialog with the id of the button, 1 or 2, which DialogBoxIndirectParam then returns.
// Returning 1 means the message was handled, 0 leaves it to the dialog's default handling.
std::intptr_t CaptionProc(Hwnd dialog, std::uint32_t msg, Wparam wParam, Lparam) {
    if (msg == WM_COMMAND && (LoWord(wParam) == 1 || LoWord(wParam) == 2)) {
        EndDialog(dialog, LoWord(wParam));
        return 1;
    }
    if (msg == WM_HELP) {
        ++helpRequests;
        return 1;
    }
    return 0;
}

struct CaptionCase {
    const char* name;
    int fromRight;  // pixels left of the window's right edge, on the caption's middle
    int result;
    int helps;
};

class CaptionButtonTest : public ::testing::TestWithParam<CaptionCase> {};

// The caption's buttons: the close box cancels, OK confirms, "?" asks for help.
TEST_P(CaptionButtonTest, ClickOnTheCaptionButton) {
    detail::SetMainThread();
    helpRequests = 0;
    int step = 0;
    // DialogBoxIndirectParam does not return until the dialog ends, so the clicks have to come
    // from inside its message loop. The hook sends one step per call and returns true if it sent
    // something.
    detail::SetIdleHook([&step] {
        Hwnd dialog = GetActiveWindow();
        if (dialog == nullptr) return false;
        Rect r;
        GetWindowRect(dialog, &r);
        int x = r.right - GetParam().fromRight;
        int y = r.top + 3 + 9;
        if (step == 0) {
            detail::MouseEvent(detail::MouseKind::LeftDown, x, y);
            detail::MouseEvent(detail::MouseKind::LeftUp, x, y);
        } else if (step == 1) {
            // After a help request the dialog is still there: close it with Esc.
            detail::KeyEvent(VK_ESCAPE, true);
            detail::KeyEvent(VK_ESCAPE, false);
        } else {
            return false;
        }
        ++step;
        return true;
    });
    std::intptr_t result = DialogBoxIndirectParam(nullptr, &CaptionDialog, nullptr, CaptionProc, 0);
    // Removed before step goes out of scope, since the hook holds a reference to it.
    detail::SetIdleHook(nullptr);
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(helpRequests, GetParam().helps);
}

// The offsets come to 13, 31 and 51 pixels, each stepping over the buttons to the right of its
// target. Help expects 2 because the Esc after it cancels the dialog.
INSTANTIATE_TEST_SUITE_P(Buttons, CaptionButtonTest,
                         ::testing::Values(CaptionCase{"Close", 3 + 2 + 8, 2, 0},
                                           CaptionCase{"Help", 3 + 2 + 16 + 2 + 8, 2, 1},
                                           CaptionCase{"Ok", 3 + 2 + 16 + 2 + 16 + 2 + 12, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using namespace plat;

// While a dialog runs its owner takes no input: it is disabled, and enabled again after.
TEST(ModalDialog, DisablesItsOwnerWhileItRuns) {
    detail::SetMainThread();
    WndClass wc;
    wc.wndProc = DefWindowProc;
    wc.className = "Owner";
    RegisterClass(wc);
    Hwnd owner = CreateWindowEx(0, "Owner", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, 0,
                                nullptr, nullptr);
    bool disabledMeanwhile = false;
    detail::SetIdleHook([&] {
        Hwnd dialog = GetActiveWindow();
        // The owner may be the active window before the dialog is up; acting then would send the
        // command to the wrong window.
        if (dialog == nullptr || dialog == owner) return false;
        // Read before the command is posted, as the owner is enabled again once the dialog ends.
        disabledMeanwhile = !IsWindowEnabled(owner);
        PostMessage(dialog, WM_COMMAND, 1, 0);
        return true;
    });
    std::intptr_t result = DialogBoxIndirectParam(nullptr, &CaptionDialog, owner, CaptionProc, 0);
    detail::SetIdleHook(nullptr);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    DestroyWindow(owner);
}

}  // namespace
