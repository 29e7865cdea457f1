// The pages' heading fonts: bold, and 30 higher in the height value whatever its sign.
#include "devsetup/bold_font.h"

#include <gtest/gtest.h>

#include "platform/drawing/gdi.h"
#include "platform/windows/controls.h"
#include "platform/windows/window.h"

namespace {

using namespace plat;

// `expected` is `height` plus 30 when `larger` is set, otherwise `height` unchanged.
struct FontCase {
    int height;
    bool larger;
    int expected;
};

class MakeBoldFontTest : public ::testing::TestWithParam<FontCase> {};

// Asks the control for its current font handle and reads that font's description, so the test sees
// what the control really uses.
LogFont FontOf(Hwnd control) {
    LogFont font;
    GetObject(reinterpret_cast<Hfont>(SendMessage(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

TEST_P(MakeBoldFontTest, GivesTheControlABoldCopy) {
    InitCommonControls();
    Hwnd parent =
        CreateWindowEx(0, WC_STATIC, "", WS_POPUP, 0, 0, 200, 50, nullptr, 0, nullptr, nullptr);
    Hwnd control = CreateWindowEx(0, WC_STATIC, "Title", WS_CHILD | WS_VISIBLE, 0, 0, 200, 30,
                                  parent, 1001, nullptr, nullptr);
    LogFont original;
    // The new font must keep this face name and change only weight and height.
    original.height = GetParam().height;
    original.faceName = "MS Sans Serif";
    Hfont font = CreateFontIndirect(&original);
    SendMessage(control, WM_SETFONT, reinterpret_cast<Wparam>(font), 0);

    MakeBoldFont(control, GetParam().larger);
    const LogFont bold = FontOf(control);
    EXPECT_EQ(bold.weight, FW_BOLD);
    EXPECT_EQ(bold.height, GetParam().expected);
    EXPECT_EQ(bold.faceName, "MS Sans Serif");
    // The original font is left as it was, for the other controls that use it.
    LogFont after;
    GetObject(font, sizeof after, &after);
    EXPECT_EQ(after.weight, FW_NORMAL);
    EXPECT_EQ(after.height, GetParam().height);
    // The windows go first, because the control still uses the bold font. WM_SETFONT does not hand
    // over ownership, so the test deletes its own font itself.
    DestroyWindow(parent);
    ReleaseBoldFonts();
    DeleteObject(font);
}

// The 30 is added to the signed value: -10 becomes 20 and crosses zero, while -40 becomes -10 and
// stays negative. With `larger` off, -10 stays as it is.
INSTANTIATE_TEST_SUITE_P(Heights, MakeBoldFontTest,
                         ::testing::Values(FontCase{-10, true, 20}, FontCase{-10, false, -10},
                                           FontCase{12, true, 42}, FontCase{-40, true, -10}));

}  // namespace
