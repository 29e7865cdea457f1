// The script's commands that act on windows, dialogs and controls, through the same messages
// the mouse and the keyboard produce.
#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/script_table.h"
#include "platform/core/text_units.h"
#include "platform/windows/automation.h"
#include "platform/windows/controls.h"
#include "platform/windows/detail.h"
#include "platform/windows/dialog.h"

namespace plat {

namespace {

// Turns a script command into the input or the posted message that a user's action would give. A
// handler checks its arguments, picks its target from the active dialog, the active window or the
// main window, and returns false with *error set when it can't go on. click and type feed mouse
// and character events to a control that is shown and enabled, while command and help post a
// message and return at once. The main window is the one named through SetMainWindow, or else one
// found among the calling thread's windows.
std::atomic<Hwnd> mainWindow{nullptr};

bool IsDialog(Hwnd hwnd) {
    return detail::DialogData(hwnd) != nullptr;
}

// Takes a whole decimal number from -1 to 65535 and leaves *id alone otherwise. "12x" fails
// because strtol stops at the x, and a number too big for a long comes back as its limit, which
// the range test refuses.
bool ParseId(const std::string& text, int* id) {
    if (text.empty()) return false;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < -1 || value > 65535) return false;
    *id = static_cast<int>(value);
    return true;
}

// The active window when it is a dialog.
Hwnd ActiveDialog() {
    Hwnd active = detail::ActiveWindow();
    return active != nullptr && IsDialog(active) ? active : nullptr;
}

// Control `id` of the active dialog, shown and enabled; nullptr with *error otherwise.
Hwnd UsableControl(int id, std::string* error) {
    Hwnd dialog = ActiveDialog();
    if (dialog == nullptr) {
        *error = "no active dialog";
        return nullptr;
    }
    Hwnd control = GetDlgItem(dialog, id);
    if (control == nullptr) {
        *error = "the dialog has no control " + std::to_string(id);
        return nullptr;
    }
    if (!IsWindowVisible(control)) {
        *error = "control " + std::to_string(id) + " is not shown";
        return nullptr;
    }
    if (!IsWindowEnabled(control)) {
        *error = "control " + std::to_string(id) + " is disabled";
        return nullptr;
    }
    return control;
}

// The point of the control a user would click: its middle, or on a check or radio button
// the middle of its box.
Point ClickPoint(Hwnd control) {
    Rect r;
    GetWindowRect(control, &r);
    // Only the bits in BS_TYPEMASK tell a button's kind, so the rest is masked off before
    // comparing. For a control from 100 to 220 across and 50 to 70 down, a push button gives (160,
    // 60) and a check box (106, 60).
    std::uint32_t kind = GetWindowStyle(control) & BS_TYPEMASK;
    bool box = GetClassName(control) == WC_BUTTON &&
               (kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX || kind == BS_AUTORADIOBUTTON ||
                kind == BS_RADIOBUTTON);
    return Point{box ? r.left + 6 : (r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool Click(const std::vector<std::string>& args, const std::string&, std::string* error) {
    int id = 0;
    if (args.size() != 1 || !ParseId(args[0], &id)) {
        *error = "click takes a control number";
        return false;
    }
    Hwnd control = UsableControl(id, error);
    if (control == nullptr) return false;
    Point p = ClickPoint(control);
    // The events below carry a point and no control, so a window lying over that point would get
    // the click instead.
    if (detail::WindowAt(p.x, p.y) != control) {
        *error = "control " + std::to_string(id) + " is covered by another window";
        return false;
    }
    detail::MouseEvent(detail::MouseKind::LeftDown, p.x, p.y);
    detail::MouseEvent(detail::MouseKind::LeftUp, p.x, p.y);
    return true;
}

bool Type(const std::vector<std::string>& args, const std::string& rest, std::string* error) {
    int id = 0;
    if (args.empty() || !ParseId(args[0], &id)) {
        *error = "type takes a control number and the text";
        return false;
    }
    Hwnd control = UsableControl(id, error);
    if (control == nullptr) return false;
    if (GetClassName(control) != WC_EDIT) {
        *error = "control " + std::to_string(id) + " is no edit field";
        return false;
    }
    std::string text;
    // rest still begins with the control number: from "7  two words" the text is "two words", with
    // the blank inside it kept. With no text the field just ends up empty.
    std::size_t blank = rest.find_first_of(" \t");
    if (blank != std::string::npos) {
        std::size_t start = rest.find_first_not_of(" \t", blank);
        if (start != std::string::npos) text = rest.substr(start);
    }
    // As a user does: into the field, everything selected, then typed over.
    SetFocus(control);
    // Selecting from 0 to -1 takes in the whole text, and the backspace removes it even when no
    // new text follows.
    SendMessage(control, EM_SETSEL, 0, -1);
    detail::CharEvent(VK_BACK);
    for (std::uint32_t c : CodePointsOf(text))
        detail::CharEvent(c);
    return true;
}

bool Command(const std::vector<std::string>& args, const std::string&, std::string* error) {
    int id = 0;
    // ParseId lets -1 through, since a control may carry it, but here it would turn into a huge
    // Wparam.
    if (args.size() != 1 || !ParseId(args[0], &id) || id < 0) {
        *error = "command takes a command number";
        return false;
    }
    Hwnd target = ActiveDialog();
    if (target == nullptr) target = MainWindow();
    if (target == nullptr) {
        *error = "no window to send the command to";
        return false;
    }
    // Posted, not sent, so the script isn't held up by a dialog that the command opens.
    PostMessage(target, WM_COMMAND, static_cast<Wparam>(id), 0);
    return true;
}

bool Help(const std::vector<std::string>& args, const std::string&, std::string* error) {
    if (!args.empty()) {
        *error = "help takes nothing";
        return false;
    }
    Hwnd target = detail::ActiveWindow();
    if (target == nullptr || detail::IsShellWindow(target)) target = MainWindow();
    if (target == nullptr) {
        *error = "no window to ask for help";
        return false;
    }
    PostMessage(target, WM_HELP, 0, 0);
    return true;
}

}  // namespace

void SetMainWindow(Hwnd hwnd) {
    mainWindow.store(hwnd);
}

Hwnd MainWindow() {
    Hwnd named = mainWindow.load();
    // A named window that has since gone gives nullptr; the search below is only for when none was
    // named.
    if (named != nullptr) return IsWindow(named) ? named : nullptr;
    // The highest visible one, else the first made (a program living in the tray shows none).
    Hwnd hidden = nullptr;
    for (Hwnd w : detail::TopLevelWindows()) {
        if (IsDialog(w) || detail::IsShellWindow(w) || GetClassName(w) == "PopupMenu") continue;
        if (IsWindowVisible(w)) return w;
        if (hidden == nullptr) hidden = w;
    }
    return hidden;
}

namespace detail {

void RegisterWindowCommands() {
    RegisterScriptCommand("command", "command ID",
                          "WM_COMMAND ID to the active dialog, else to the program's main window",
                          Command);
    RegisterScriptCommand("click", "click ID", "the user clicks control ID of the active dialog",
                          Click);
    RegisterScriptCommand("type", "type ID TEXT",
                          "the user replaces the text of edit control ID by typing TEXT", Type);
    RegisterScriptCommand("help", "help", "a help request to the active dialog or window", Help);
}

}  // namespace detail
}  // namespace plat
