// Message boxes: dialogs made on the spot, run modally like any other. In scripted and headless
// runs the box is answered by the script's prepared answer, or takes its default button.
#include "platform/windows/msgbox.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/core/testing.h"
#include "platform/core/transcript.h"
#include "platform/drawing/gdi.h"
#include "platform/windows/detail.h"
#include "platform/windows/dialog.h"

namespace plat {

namespace {

// Builds a message box as a dialog template in memory, runs it modally and reports which button
// ended it. MessageBox turns the type bits into a button list, a default index and an icon, and
// fixes any automatic answer before Show measures the text, lays out the controls and starts the
// dialog. BoxProc receives the same Box through the dialog's lParam and ends the dialog with a
// button's result. The queue of prepared answers is the only state shared between calls and has
// its own mutex.
struct Button {
    // Compared with the prepared answer and recorded as the answer given.
    const char* name;
    const char* label;
    // Serves both as the return value of MessageBox and as the control id of the button in the
    // dialog.
    int result;
};

const Button Ok{"ok", "OK", IDOK};
const Button Cancel{"cancel", "Cancel", IDCANCEL};
const Button Yes{"yes", "&Yes", IDYES};
const Button No{"no", "&No", IDNO};

// The low four bits of the type choose the set: 0x23 masks to 3 and gives Yes, No, Cancel.
// Unlisted values fall back to OK alone, so the list is never empty. The order is the order on
// screen and the one DefaultButton's index counts in.
std::vector<Button> ButtonsOf(std::uint32_t type, const char** set) {
    switch (type & 0xF) {
        case MB_OKCANCEL:
            *set = "okcancel";
            return {Ok, Cancel};
        case MB_YESNOCANCEL:
            *set = "yesnocancel";
            return {Yes, No, Cancel};
        case MB_YESNO:
            *set = "yesno";
            return {Yes, No};
        default:
            *set = "ok";
            return {Ok};
    }
}

// Bits 4 to 7 hold the icon, so 0x34 masks to 0x30, "warning". Null means no icon, and Record
// passes that on as a null value.
const char* IconNameOf(std::uint32_t type) {
    switch (type & 0xF0) {
        case MB_ICONERROR:
            return "error";
        case MB_ICONQUESTION:
            return "question";
        case MB_ICONWARNING:
            return "warning";
        case MB_ICONINFORMATION:
            return "information";
        default:
            return nullptr;
    }
}

// Reads the same bits as IconNameOf, so the two switches must cover the same cases. With 0, Show
// adds no icon control and reserves no space for one.
int IconIdOf(std::uint32_t type) {
    switch (type & 0xF0) {
        case MB_ICONERROR:
            return IDI_HAND;
        case MB_ICONQUESTION:
            return IDI_QUESTION;
        case MB_ICONWARNING:
            return IDI_EXCLAMATION;
        case MB_ICONINFORMATION:
            return IDI_ASTERISK;
        default:
            return 0;
    }
}

// Limits the index to the last button: MB_YESNO with MB_DEFBUTTON3 asks for index 2 of 2 buttons
// and gets 1, No. The count must be at least 1, because count - 1 is unsigned and would wrap at 0.
std::size_t DefaultButton(std::uint32_t type, std::size_t count) {
    std::size_t index = 0;
    if ((type & 0xF00) == MB_DEFBUTTON2) index = 1;
    if ((type & 0xF00) == MB_DEFBUTTON3) index = 2;
    return std::min(index, count - 1);
}

std::mutex& AnswersMutex() {
    static auto& mutex = *new std::mutex;  // outlives every thread
    return mutex;
}

// Callers hold AnswersMutex while they use the returned reference.
std::vector<std::string>& Answers() {
    static auto& answers = *new std::vector<std::string>;  // outlives every thread
    return answers;
}

// Takes the oldest answer first, one for each box. When none is left, the caller's string stays as
// it was.
bool TakeAnswer(std::string* answer) {
    std::lock_guard lock(AnswersMutex());
    if (Answers().empty()) return false;
    *answer = Answers().front();
    Answers().erase(Answers().begin());
    return true;
}

// Lives in MessageBox's stack frame, while the dialog keeps only a raw pointer to it. That works
// because Show does not return before the modal dialog has ended.
struct Box {
    std::vector<Button> buttons;
    std::size_t defaultIndex = 0;
    int answer = 0;  // a button to press at once (scripted runs), 0 for the user
    int iconId = 0;
};

bool HasButton(const Box& box, int id) {
    return std::any_of(box.buttons.begin(), box.buttons.end(),
                       [id](const Button& b) { return b.result == id; });
}

std::intptr_t BoxProc(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam) {
    switch (msg) {
        case WM_INITDIALOG: {
            auto* box = reinterpret_cast<Box*>(lParam);
            // Kept with the window because later WM_COMMAND messages do not carry the Box pointer.
            SetWindowUserData(hwnd, box);
            if (box->iconId != 0) {
                SendDlgItemMessage(hwnd, 20, STM_SETICON,
                                   reinterpret_cast<Wparam>(LoadIcon(nullptr, box->iconId)), 0);
            }
            SetFocus(GetDlgItem(hwnd, box->buttons[box->defaultIndex].result));
            // Posted rather than handled here, so the dialog finishes its setup first and the
            // answer then takes the same WM_COMMAND path as a user's click.
            if (box->answer != 0)
                PostMessage(hwnd, WM_COMMAND, static_cast<Wparam>(box->answer), 0);
            // Returning 0 tells the dialog code to keep the focus set above instead of choosing a
            // control itself.
            return 0;
        }
        case WM_COMMAND: {
            auto* box = static_cast<Box*>(GetWindowUserData(hwnd));
            int id = LoWord(wParam);
            // A command can arrive before WM_INITDIALOG has stored the Box.
            if (box == nullptr) return 1;
            // Ids that match no button are swallowed: IDCANCEL in a Yes/No box does nothing, and
            // the box stays up.
            if (HasButton(*box, id)) {
                EndDialog(hwnd, id);
            } else if (id == IDCANCEL && box->buttons.size() == 1) {
                // Esc and the close box answer a box that has only OK.
                EndDialog(hwnd, box->buttons.front().result);
            }
            return 1;
        }
        default:
            return 0;
    }
}

// Rounds up for values that are not negative, so converted sizes don't cut off a partial unit: 100
// pixels at a base of 6 give (400 + 5) / 6 = 67, not 66.
int Ceil(int value, int numerator, int denominator) {
    return (value * numerator + denominator - 1) / denominator;
}

int Show(Hwnd owner, const std::string& text, const std::string& caption, std::uint32_t type,
         Box& box) {
    // Measure the text in the dialog font, then lay the box out in dialog units.
    Hdc dc = GetDC(nullptr);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    // The text wraps at two thirds of the screen, but at no less than 200 pixels: a screen 1024
    // wide gives 682. DT_CALCRECT then shrinks or extends the rectangle to fit the text without
    // drawing it.
    Rect textRect{0, 0, std::max(200, screenWidth * 2 / 3), 0};
    DrawText(dc, text, &textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    int captionWidth = 0;
    int captionHeight = 0;
    GetTextExtent(dc, caption, &captionWidth, &captionHeight);
    ReleaseDC(nullptr, dc);
    // The low word is the average character width and the high word its height. A dialog unit is a
    // quarter of the first horizontally and an eighth of the second vertically.
    const long units = GetDialogBaseUnits();
    const int baseX = LoWord(static_cast<std::uintptr_t>(units));
    const int baseY = HiWord(static_cast<std::uintptr_t>(units));
    auto dluX = [&](int px) { return Ceil(px, 4, baseX); };
    auto dluY = [&](int px) { return Ceil(px, 8, baseY); };
    const int margin = 7;
    const int iconSpace = box.iconId != 0 ? dluX(32) + 7 : 0;
    const int textW = dluX(textRect.Width()) + 2;
    const int textH = dluY(textRect.Height());
    const int contentH = std::max(textH, box.iconId != 0 ? dluY(32) : 0);
    const int buttonW = 50;
    const int buttonH = 14;
    const int gap = 4;
    const int count = static_cast<int>(box.buttons.size());
    const int buttonsW = count * buttonW + (count - 1) * gap;
    // The widest of three needs wins: icon and text, the button row, or the caption with room
    // beside it. Three buttons take 3 * 50 + 2 * 4 = 158 units, so such a box is at least 172
    // wide.
    int width = std::max(
        {margin + iconSpace + textW + margin, buttonsW + 2 * margin, dluX(captionWidth) + 40});
    const int buttonsTop = margin + contentH + 8;
    const int height = buttonsTop + buttonH + margin;
    std::vector<DialogItem> items;
    if (box.iconId != 0) {
        items.push_back(DialogItem{WC_STATIC, nullptr, 20, SS_ICON, margin, margin, 21, 20});
    }
    // Centres a text shorter than the icon: with a content height of 20 and a text height of 8, it
    // starts 6 units below the margin.
    const int textTop = margin + (contentH - textH) / 2;
    items.push_back(DialogItem{WC_STATIC, text.c_str(), 21, SS_LEFT | SS_NOPREFIX,
                               margin + iconSpace, textTop, textW, textH});
    int left = (width - buttonsW) / 2;
    for (std::size_t i = 0; i < box.buttons.size(); ++i) {
        // Only the first button opens a group, so all the buttons belong to one group and the
        // arrow keys move among them.
        std::uint32_t style = WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                              (i == box.defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        items.push_back(DialogItem{WC_BUTTON, box.buttons[i].label, box.buttons[i].result, style,
                                   left, buttonsTop, buttonW, buttonH});
        left += buttonW + gap;
    }
    // Matches BoxProc: the close box is offered only where IDCANCEL would end the dialog.
    const bool closable = HasButton(box, IDCANCEL) || box.buttons.size() == 1;
    // The template and its items hold pointers into caption and text, so both strings must stay
    // unchanged until the dialog call returns.
    DialogTemplate t{WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME | DS_CENTER |
                         (closable ? WS_SYSMENU : 0),
                     (type & MB_TOPMOST) != 0 ? WS_EX_TOPMOST : 0u,
                     0,
                     0,
                     width,
                     height,
                     caption.c_str(),
                     "MS Sans Serif",
                     8,
                     items};
    // Read before the dialog takes activation. Without an owner, this window is activated again
    // afterwards, provided it still exists by then.
    Hwnd previous = GetActiveWindow();
    std::intptr_t result =
        DialogBoxIndirectParam(nullptr, &t, owner, BoxProc, reinterpret_cast<Lparam>(&box));
    if (owner == nullptr && previous != nullptr && IsWindow(previous)) {
        detail::SetActive(previous, true);
    }
    // Button results are all positive, so zero or less means that no button was chosen. A Yes/No
    // box, having no Cancel, then reports its first button, Yes.
    if (result <= 0) {
        // The run ended while the box was up: the box counts as cancelled where it can be.
        return HasButton(box, IDCANCEL) ? IDCANCEL : box.buttons.front().result;
    }
    return static_cast<int>(result);
}

void Record(const std::string& caption, const std::string& text, const char* icon, const char* set,
            const char* answer) {
    RecordEvent("msgbox", {{"caption", caption},
                           {"text", text},
                           {"icon", icon != nullptr ? EventValue(std::string(icon)) : nullptr},
                           {"buttons", std::string(set)},
                           {"answer", std::string(answer)}});
}

}  // namespace

int MessageBox(Hwnd owner, const std::string& text, const std::string& caption,
               std::uint32_t type) {
    const char* set = "ok";
    Box box;
    box.buttons = ButtonsOf(type, &set);
    box.defaultIndex = DefaultButton(type, box.buttons.size());
    box.iconId = IconIdOf(type);
    const char* icon = IconNameOf(type);
    std::string prepared;
    // A prepared answer is used up even when the run is neither headless nor scripted. The default
    // button is considered only when no answer was waiting.
    if (TakeAnswer(&prepared)) {
        for (const Button& b : box.buttons) {
            if (prepared == b.name) box.answer = b.result;
        }
        if (box.answer == 0) {
            FailScript("the message box \"" + caption + "\" has no button " + prepared);
        }
    } else if (IsHeadless() || detail::ScriptRunning()) {
        box.answer = box.buttons[box.defaultIndex].result;
    }
    int result = Show(owner, text, caption, type, box);
    // Starts from the first button's name, so Record gets a valid string even if no result
    // matches.
    const char* answer = box.buttons.front().name;
    for (const Button& b : box.buttons) {
        if (b.result == result) answer = b.name;
    }
    Record(caption, text, icon, set, answer);
    return result;
}

namespace detail {
// Must run before the MessageBox call it is meant for, since that call takes its answer before the
// box is shown.
void PrepareAnswer(const std::string& button) {
    std::lock_guard lock(AnswersMutex());
    Answers().push_back(button);
}
}  // namespace detail

namespace testing {
void PrepareAnswer(const std::string& button) {
    detail::PrepareAnswer(button);
}
}  // namespace testing

}  // namespace plat
