// platform_probe: a test program with one dialog holding every kind of control, to drive the
// platform's dialogs, controls and scripts as a program does. Each command, help request and
// timer tick it sees is a transcript event; so is the dialog's closing, with its fields.
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/system.h"
#include "platform/core/transcript.h"
#include "platform/drawing/gdi.h"
#include "platform/runtime/runtime.h"
#include "platform/windows/automation.h"
#include "platform/windows/dialog.h"
#include "platform/windows/msgbox.h"
#include "platform/windows/window.h"

namespace {

using namespace plat;

// Lines end in \r\n, as a multiline edit field expects.
constexpr char LongText[] =
    "\tThis is the first paragraph of a long text that wraps over several lines and asks for "
    "the scroll bar.\r\n\tThe second paragraph follows after its line end; the text goes on "
    "so that the field holds more lines than it shows at once.\r\n\tThird.\r\n\tFourth, with "
    "more words to wrap around the edge of the field.\r\n\tFifth.\r\n\tSixth and last.";

// The order matters: it is the tab order, and a group runs from one WS_GROUP item to the next. The
// radio buttons 1101 to 1103 thus form one group, ended by the check box. The "&Name:" label must
// stand right before field 1105, because a label's letter moves the focus to the control after it.
// The text "300" of the bitmap control is the number of the picture in Resources.
constexpr DialogItem Items[] = {
    {WC_BUTTON, "Controls", IDC_STATIC, BS_GROUPBOX, 4, 4, 252, 150},
    {WC_STATIC, "Left text that is long enough to wrap onto a second line here.", IDC_STATIC,
     SS_LEFT, 10, 16, 110, 18},
    {WC_STATIC, "Centred", IDC_STATIC, SS_CENTER, 10, 36, 110, 8},
    {WC_STATIC, "Disabled, right", 1110, SS_RIGHT | WS_DISABLED, 10, 46, 110, 8},
    {WC_STATIC, "300", 1111, SS_BITMAP, 130, 14, 60, 20},
    {WC_STATIC, nullptr, 1112, SS_ICON, 200, 14, 20, 20},
    {WC_BUTTON, "&First choice", 1101, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 58, 80, 10},
    {WC_BUTTON, "&Second choice", 1102, BS_AUTORADIOBUTTON, 10, 70, 80, 10},
    {WC_BUTTON, "&Third choice", 1103, BS_AUTORADIOBUTTON, 10, 82, 80, 10},
    {WC_BUTTON, "&Check me", 1104, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 100, 58, 80, 10},
    {WC_STATIC, "&Name:", IDC_STATIC, SS_LEFT | WS_GROUP, 100, 72, 30, 8},
    {WC_EDIT, nullptr, 1105, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 130, 70, 60, 12},
    {WC_EDIT, LongText, 1106,
     ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_WANTRETURN | WS_BORDER | WS_VSCROLL |
         WS_TABSTOP,
     100, 86, 150, 40},
    {PROGRESS_CLASS, nullptr, 1107, 0, 10, 132, 240, 9},
    {WC_BUTTON, "OK", 1, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 90, 160, 50, 14},
    {WC_BUTTON, "Cancel", 2, BS_PUSHBUTTON | WS_TABSTOP, 146, 160, 50, 14},
    {WC_BUTTON, "&Disabled", 1108, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 202, 160, 50, 14},
};

// Positions and sizes are in dialog units, which scale with the font. Items must fit inside 260 by
// 180: the group box ends at 4 + 252 = 256 across, the buttons at 160 + 14 = 174 down. DS_CENTER
// decides the position, so the two zeros do not.
constexpr DialogTemplate Probe{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_CENTER,
    WS_EX_CONTEXTHELP | WS_EX_CAPTIONOKBTN,
    0,
    0,
    260,
    180,
    "Probe",
    "MS Sans Serif",
    8,
    Items};

// A small picture for the bitmap control: 8 bits, a few colours in bands.
std::vector<std::uint8_t> Picture() {
    // Rows of a bitmap are padded to multiples of 4 bytes. A width of 88 already is one, so the
    // pixels can be stored as w * h = 2112 bytes without padding; another width may need it.
    const int w = 88;
    const int h = 24;
    BitmapInfoHeader header;
    header.width = w;
    header.height = h;
    header.bitCount = 8;
    header.clrUsed = 4;
    std::vector<std::uint8_t> out(sizeof header + 16 + static_cast<std::size_t>(w) * h);
    std::memcpy(out.data(), &header, sizeof header);
    // Palette entries are blue, green, red and a spare byte, so the first is dark blue and the
    // third dark red. Their number must match clrUsed, and the 16 bytes they take are the 16 in
    // the offsets.
    const std::uint8_t colors[4][4] = {
        {128, 0, 0, 0}, {0, 128, 0, 0}, {0, 0, 128, 0}, {255, 255, 255, 0}};
    std::memcpy(out.data() + sizeof header, colors, 16);
    for (int y = 0; y < h; ++y) {
        // Four bands of 22 pixels, shifted by one colour in the second 12 rows: x = 70, y = 15
        // gives 3 + 1 = 4, so colour 0. With a positive height, the first row stored is the bottom
        // one.
        for (int x = 0; x < w; ++x)
            out[sizeof header + 16 + static_cast<std::size_t>(y) * w + x] =
                static_cast<std::uint8_t>((x / 22 + y / 12) % 4);
    }
    return out;
}

// Must stay above Resources, which takes its address and size during start-up, and must not be
// resized later, or that pointer would dangle.
std::vector<std::uint8_t> picture = Picture();
const ResourceEntry Resources[] = {
    {RT_DIALOG, 100, &Probe, sizeof Probe},
    {RT_BITMAP, 300, picture.data(), picture.size()},
};

// Returns 1 for messages it has handled and 0 to leave the rest to the dialog's default handling.
std::intptr_t ProbeProc(Hwnd dialog, std::uint32_t msg, Wparam wParam, Lparam) {
    switch (msg) {
        case WM_INITDIALOG:
            SendDlgItemMessage(dialog, 1112, STM_SETICON,
                               reinterpret_cast<Wparam>(LoadIcon(nullptr, IDI_ASTERISK)), 0);
            SendDlgItemMessage(dialog, 1105, EM_LIMITTEXT, 5, 0);
            // The range comes before the position, so that 400 counts within 0 to 1000 and fills
            // 40 percent of the bar.
            SendDlgItemMessage(dialog, 1107, PBM_SETRANGE32, 0, 1000);
            SendDlgItemMessage(dialog, 1107, PBM_SETPOS, 400, 0);
            CheckRadioButton(dialog, 1101, 1103, 1101);
            return 1;
        case WM_COMMAND: {
            int id = LoWord(wParam);
            // Recorded before the id is looked at, so notifications from other controls, such as
            // the edit field, appear too; the high word tells which kind it was.
            RecordEvent("probe", {{"command", static_cast<std::int64_t>(id)},
                                  {"code", static_cast<std::int64_t>(HiWord(wParam))}});
            if (id == 1 || id == 2) {
                std::string radio;
                // With no radio button checked, the string stays empty and is recorded so.
                for (int r = 1101; r <= 1103; ++r) {
                    if (IsDlgButtonChecked(dialog, r) == BST_CHECKED) radio = std::to_string(r);
                }
                // The fields are read while the controls still exist, so this must come before
                // EndDialog. The scroll value is the index of the first line shown in the long
                // text, 0 when it is not scrolled.
                RecordEvent("probe",
                            {{"closing", static_cast<std::int64_t>(id)},
                             {"edit", GetDlgItemText(dialog, 1105)},
                             {"radio", radio},
                             {"check", IsDlgButtonChecked(dialog, 1104) == BST_CHECKED},
                             {"focus", static_cast<std::int64_t>(GetDlgCtrlID(GetFocus()))},
                             {"scroll", static_cast<std::int64_t>(SendDlgItemMessage(
                                            dialog, 1106, EM_GETFIRSTVISIBLELINE, 0, 0))}});
                // The id becomes the result of DialogBoxParam in MainProc: 1 for OK, 2 for Cancel.
                EndDialog(dialog, id);
            }
            return 1;
        }
        case WM_HELP:
            RecordEvent("probe", {{"help", true}});
            return 1;
        default:
            return 0;
    }
}

Lresult MainProc(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam) {
    switch (msg) {
        case WM_TIMER:
            RecordEvent("probe", {{"timer", static_cast<std::int64_t>(wParam)},
                                  {"tick", static_cast<std::int64_t>(GetTickCount())}});
            return 0;
        case WM_COMMAND:
            if (LoWord(wParam) == 40001) {
                // The dialog is modal: this returns after ProbeProc has ended it, so the "result"
                // event follows "closing". The resources come from the instance that main keeps in
                // the window's user data.
                std::intptr_t result = DialogBoxParam(
                    reinterpret_cast<Hinstance>(GetWindowUserData(hwnd)), 100, hwnd, ProbeProc, 0);
                RecordEvent("probe", {{"result", static_cast<std::int64_t>(result)}});
            } else if (LoWord(wParam) == 40002) {
                // The second button is the default, so Enter without moving the focus answers No.
                int answer = MessageBox(hwnd, "Shall we go on?\nA second line.", "Probe",
                                        MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
                RecordEvent("probe", {{"msgbox", static_cast<std::int64_t>(answer)}});
            }
            return 0;
        case WM_DESTROY:
            // Ends the loop in main; the 0 becomes the exit status.
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine commandLine(
        {"platform_probe", "A dialog with every kind of control, for tests.", Machine::Desktop});
    std::uint32_t timer = 0;
    commandLine.AddUnsigned("--timer", &timer, nullptr, "MS", "a timer of MS milliseconds");
    commandLine.SetFooter("Commands: 40001 opens the dialog, 40002 a message box.");
    int exitCode = 0;
    // When Parse returns false the program ends here with the code Parse set, before the runtime
    // starts.
    if (!commandLine.Parse(argc, argv, &exitCode)) return exitCode;
    if (!StartRuntime()) return 2;
    Hinstance instance = CreateInstance(Resources);
    WndClass wc;
    wc.wndProc = MainProc;
    wc.className = "ProbeMain";
    wc.background = static_cast<Hbrush>(GetStockObject(WHITE_BRUSH));
    RegisterClass(wc);
    Hwnd main = CreateWindowEx(0, "ProbeMain", "Probe main", WS_POPUP | WS_VISIBLE, 20, 20, 200,
                               100, nullptr, 0, instance, nullptr);
    // Must be done before command 40001 can arrive, since MainProc reads the instance back from
    // here to find the dialog.
    SetWindowUserData(main, instance);
    SetMainWindow(main);
    // The 7 is the timer's id, which MainProc records as "timer"; without the option the interval
    // stays 0 and no timer is set.
    if (timer > 0) SetTimer(main, 7, timer, nullptr);
    // Armed last, when the window, its user data and the timer are ready for what the script
    // sends.
    ArmScript();
    Msg msg;
    // GetMessage returns 0 for the quit message, which leaves the value given to PostQuitMessage
    // in msg.wParam for the return below.
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    StopRuntime();
    return static_cast<int>(msg.wParam);
}
