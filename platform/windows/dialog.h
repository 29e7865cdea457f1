// Dialogs made from templates, and the calls that work on their controls.
//
// A template is a table in the program's code: the dialog's caption, styles and size, and one
// line per control, positions and sizes in dialog units. A dialog unit is a quarter of the
// dialog font's average character width across and an eighth of its height down, as on the
// originals; the stand-in for "MS Sans Serif" 8 point is DejaVu Sans at the size that gives
// the same base units (GetDialogBaseUnits()).
//
// A dialog runs modally: DialogBoxParam creates it and its controls, sends WM_INITDIALOG with
// the creation parameter, disables the owner, shows the dialog and runs a message loop until
// EndDialog. Every message of the thread keeps being dispatched meanwhile (timers, posted
// commands, tray callbacks). Tab and Shift+Tab move through the tab stops, the arrows through
// a group of radio buttons, Enter presses the default button, Esc and the close box give
// IDCANCEL (2), the caption's OK button IDOK (1) and its help button WM_HELP.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/core/resources.h"
#include "platform/windows/controls.h"
#include "platform/windows/window.h"

namespace plat {

// Resource types of templates.
constexpr int RT_MENU = 4;
constexpr int RT_DIALOG = 5;

// Dialog styles.
constexpr std::uint32_t DS_SETFONT = 0x0040;
constexpr std::uint32_t DS_MODALFRAME = 0x0080;
constexpr std::uint32_t DS_CENTER = 0x0800;
// Extended styles of the caption's buttons.
constexpr std::uint32_t WS_EX_CONTEXTHELP = 0x00000400;   // a "?" button: WM_HELP
constexpr std::uint32_t WS_EX_CAPTIONOKBTN = 0x80000000;  // an "OK" button: IDOK

// The identifier of a control that has none.
constexpr int IDC_STATIC = -1;

// Dialog messages.
constexpr std::uint32_t DM_GETDEFID = WM_USER + 0;
constexpr std::uint32_t DM_SETDEFID = WM_USER + 1;
constexpr std::uint16_t DC_HASDEFID = 0x534B;

// One control of a template. Text may be null (no text).
struct DialogItem {
    const char* className;  // WC_STATIC, WC_BUTTON, WC_EDIT, PROGRESS_CLASS
    const char* text;
    int id;
    std::uint32_t style;  // WS_* and the class's own styles; WS_CHILD is implied
    int x, y, cx, cy;     // dialog units
    std::uint32_t exStyle = 0;
};

struct DialogTemplate {
    std::uint32_t style;  // WS_POPUP, WS_CAPTION, WS_SYSMENU, WS_VISIBLE, DS_MODALFRAME, DS_CENTER
    std::uint32_t exStyle;  // WS_EX_CONTEXTHELP, WS_EX_CAPTIONOKBTN
    int x, y, cx, cy;       // dialog units; the client area's size
    const char* caption;    // null or "" for none
    const char* fontName;   // as the template names it; DejaVu Sans stands in for every name
    int pointSize;
    std::span<const DialogItem> items;
};

// A dialog procedure returns nonzero when it handled the message (for WM_INITDIALOG: nonzero
// to let the dialog put the focus on its first tab stop).
using DlgProc = std::intptr_t (*)(Hwnd, std::uint32_t, Wparam, Lparam);

// DialogBoxIndirectParam() :
//  Runs the dialog of `dialogTemplate` modally, owned by `owner` (may be null), and returns the
//  value given to EndDialog. Returns -1 when the dialog cannot be made, and 0 when the run ends
//  (WM_QUIT) while it is open; the quit message is then posted again for the caller's loop.
std::intptr_t DialogBoxIndirectParam(Hinstance instance, const DialogTemplate* dialogTemplate,
                                     Hwnd owner, DlgProc proc, Lparam initParam);
// DialogBoxParam() :
//  The same with the template found in the program's resources as an RT_DIALOG entry whose
//  data is a DialogTemplate.
std::intptr_t DialogBoxParam(Hinstance instance, ResName templateName, Hwnd owner, DlgProc proc,
                             Lparam initParam);
// Ends the modal loop of `dialog` with `result` once the current message is handled.
bool EndDialog(Hwnd dialog, std::intptr_t result);

// Dialog units to pixels for this dialog (or for the dialog font when dialog is null).
bool MapDialogRect(Hwnd dialog, Rect* rect);
// Base units of the dialog font: average character width in the low word, height in the high.
long GetDialogBaseUnits();

// The controls of a dialog.
bool SetDlgItemText(Hwnd dialog, int id, const std::string& text);
std::string GetDlgItemText(Hwnd dialog, int id);
// Copies at most max - 1 bytes and a NUL; returns the number of bytes copied.
unsigned GetDlgItemText(Hwnd dialog, int id, char* buffer, int max);
bool SetDlgItemInt(Hwnd dialog, int id, unsigned value, bool isSigned);
// Leading blanks, an optional sign (isSigned only), then decimal digits to the end of the
// text. *translated (if given) is false, and the result 0, for text that is empty, not
// numeric or out of range.
unsigned GetDlgItemInt(Hwnd dialog, int id, bool* translated, bool isSigned);
bool CheckDlgButton(Hwnd dialog, int id, unsigned check);
unsigned IsDlgButtonChecked(Hwnd dialog, int id);
// Checks `check` and clears the other buttons of first..last.
bool CheckRadioButton(Hwnd dialog, int first, int last, int check);
Lresult SendDlgItemMessage(Hwnd dialog, int id, std::uint32_t msg, Wparam wParam, Lparam lParam);

// The next (or previous) control with WS_TABSTOP, and within a group.
Hwnd GetNextDlgTabItem(Hwnd dialog, Hwnd control, bool previous);
Hwnd GetNextDlgGroupItem(Hwnd dialog, Hwnd control, bool previous);
// Handles the dialog keys of `msg` for `dialog`; true when it used the message.
bool IsDialogMessage(Hwnd dialog, Msg* msg);

}  // namespace plat
