// shell_probe: a test program that uses the shell services the way the bundle's programs do: a
// hidden main window with a tray icon whose press opens a popup menu, program starts and beeps.
// Its script commands call the services; what it receives goes to the transcript as "probe"
// events. Started with --pc it is a desktop program.
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "platform/core/script_table.h"
#include "platform/core/transcript.h"
#include "platform/drawing/gdi.h"
#include "platform/runtime/runtime.h"
#include "platform/shell/beep.h"
#include "platform/shell/program_start.h"
#include "platform/shell/tray.h"
#include "platform/storage/registry.h"
#include "platform/windows/dialog.h"
#include "platform/windows/menu.h"
#include "platform/windows/window.h"

namespace {

using namespace plat;

constexpr std::uint32_t TrayMessage = WM_USER + 10;
// The lParam also carries the point: flags in the upper 32 bits, y in bits 16 to 31 and x in bits
// 0 to 15. The popup command packs it and MainProc unpacks it, so the two must change together.
constexpr std::uint32_t PopupMessage = WM_USER + 11;  // wParam: menu resource, lParam: flags
// The id MainProc removes when the main window is destroyed. An icon added under another id is not
// covered by that and needs delicon.
constexpr int TrayIconId = 1003;

// ---- resources

constexpr MenuItemTemplate TrayItems[] = {
    {"&Swap Desktop Bitmap", 40001}, {"&Configure...", 40002},
    {nullptr, 0, MF_SEPARATOR},      {"&About...", 40004},
    {nullptr, 0, MF_SEPARATOR},      {"E&xit", 40003},
};
// The popup hangs under a bar with one entry because OpenMenu loads the bar and tracks its submenu
// 0.
constexpr MenuItemTemplate TrayBar[] = {{"Tray", 0, MF_POPUP, TrayItems}};
constexpr MenuTemplate TrayMenu{TrayBar};

constexpr MenuItemTemplate MoreItems[] = {
    {"&Red", 50011},
    {"&Green\tCtrl+G", 50012},
};
// One item of each kind a menu must handle: greyed, nested, separator, a tab before the shortcut
// text, and "&&", which stands for a literal ampersand.
constexpr MenuItemTemplate RichItems[] = {
    {"&Open", 50001},
    {"&Print", 50002, MF_GRAYED},
    {"&More", 0, MF_POPUP, MoreItems},
    {nullptr, 0, MF_SEPARATOR},
    {"&Paste", 50003},
    {"Pa&ge && Size", 50004},
    {"&Properties", 50006},
};
constexpr MenuItemTemplate RichBar[] = {{"Rich", 0, MF_POPUP, RichItems}};
constexpr MenuTemplate RichMenu{RichBar};

// A 16 by 16 icon: a framed picture of a hill under a sun, its corners transparent.
std::vector<std::uint8_t> MakeIcon() {
    BitmapInfoHeader h;
    h.width = 16;
    h.height = 16;
    h.clrUsed = 5;
    const RgbQuad colors[5] = {
        {0, 0, 0, 0}, {128, 0, 0, 0}, {255, 200, 120, 0}, {0, 160, 0, 0}, {0, 220, 255, 0}};
    // Header, five palette entries, then 16 * 16 = 256 bytes, one palette index per pixel. Rows
    // need no padding since 16 is already a multiple of 4.
    std::vector<std::uint8_t> data(sizeof(h) + sizeof(colors) + 256);
    std::memcpy(data.data(), &h, sizeof(h));
    std::memcpy(data.data() + sizeof(h), colors, sizeof(colors));
    std::uint8_t* pixels = data.data() + sizeof(h) + sizeof(colors);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Later tests paint over earlier ones, so their order matters: sky, hill, sun, frame,
            // corners. Pixel (0, 0) first becomes frame (1) and then corner (0); with the last two
            // swapped the corners would be lost.
            std::uint8_t c = 2;
            // The hill rises one row for every three columns towards the middle: at x = 0 it
            // starts at y = 10, at x = 6 to 9 it starts at y = 8.
            if (y > 9 - (x < 8 ? x / 3 : (15 - x) / 3)) c = 3;
            if ((x - 11) * (x - 11) + (y - 4) * (y - 4) <= 4) c = 4;
            if (x <= 1 || y <= 1 || x >= 14 || y >= 14) c = 1;
            if ((x == 0 || x == 15) && (y == 0 || y == 15)) c = 0;
            pixels[y * 16 + x] = c;
        }
    }
    return data;
}

// Built on the first call and kept until exit, because the resource table holds a pointer into
// these bytes rather than a copy.
const std::vector<std::uint8_t>& IconData() {
    static const std::vector<std::uint8_t> data = MakeIcon();
    return data;
}

std::vector<ResourceEntry> Resources() {
    return {
        {RT_MENU, 105, &TrayMenu, sizeof(TrayMenu)},
        {RT_MENU, 106, &RichMenu, sizeof(RichMenu)},
        {RT_ICON, 104, IconData().data(), IconData().size()},
    };
}

// Filled in by main before the script is armed; the command handlers and Record read them without
// checking.
Hinstance instance = nullptr;
Hwnd mainWindow = nullptr;
Hicon trayIcon = nullptr;

void Probe(std::vector<EventField> fields) {
    RecordEvent("probe", fields);
}

// Accepts a word only if all of it is a number. Base 0 lets scripts write hex, so "0x10" gives 16,
// but a leading zero means octal: "010" gives 8. Empty or overflowing text makes stoll throw and
// ends as false. For "12x" the result is false too, though *value has already been set to 12.
bool Number(const std::string& text, long long* value) {
    try {
        std::size_t used = 0;
        *value = std::stoll(text, &used, 0);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// The words after the first `skip`, as the rest of the line.
std::string After(const std::string& rest, int skip) {
    // Each round steps over leading spaces and then to the space after the word. With "1003 My
    // tip" and a skip of 1, `at` stops at 4 and the result is "My tip", inner spaces kept. If the
    // line ends before that space, the result is empty.
    std::size_t at = 0;
    for (int i = 0; i < skip; ++i) {
        at = rest.find_first_not_of(' ', at);
        at = rest.find(' ', at);
        if (at == std::string::npos) return {};
    }
    std::size_t start = rest.find_first_not_of(' ', at);
    return start == std::string::npos ? std::string() : rest.substr(start);
}

// The window and id together identify an icon, so add, modify and delete must all start from this
// record to reach the same one.
NotifyIconData Record(long long id) {
    NotifyIconData data;
    data.size = 152;
    data.hwnd = mainWindow;
    data.id = static_cast<std::uint32_t>(id);
    return data;
}

// Tracking returns when the menu has closed, so its event comes after those recorded while the
// menu was open. Destroying the bar destroys the submenu with it; the submenu must not be
// destroyed separately.
void OpenMenu(int resource, std::uint32_t flags, int x, int y) {
    Hmenu bar = LoadMenu(instance, resource);
    Hmenu menu = GetSubMenu(bar, 0);
    int result = TrackPopupMenu(menu, flags, x, y, 0, mainWindow, nullptr);
    Probe({{"call", std::string("TrackPopupMenu")}, {"result", static_cast<std::int64_t>(result)}});
    DestroyMenu(bar);
}

void RegisterCommands() {
    // In this and the other handlers, `return *e = "...", false` stores the usage text and then
    // returns false through the comma operator.
    RegisterScriptCommand("addicon", [](const auto& w, const std::string& rest, std::string* e) {
        long long id = 0;
        if (w.empty() || !Number(w[0], &id)) return *e = "addicon ID [TIP]", false;
        NotifyIconData data = Record(id);
        data.flags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        data.callbackMessage = TrayMessage;
        data.icon = trayIcon;
        data.tip = After(rest, 1);
        Probe({{"call", std::string("add")}, {"result", Shell_NotifyIcon(NIM_ADD, &data)}});
        return true;
    });
    RegisterScriptCommand("modicon", [](const auto& w, const std::string& rest, std::string* e) {
        long long id = 0;
        if (w.empty() || !Number(w[0], &id)) return *e = "modicon ID TIP", false;
        NotifyIconData data = Record(id);
        // Only the tip is flagged as valid, so the icon's picture and callback message stay as
        // addicon set them.
        data.flags = NIF_TIP;
        data.tip = After(rest, 1);
        Probe({{"call", std::string("modify")}, {"result", Shell_NotifyIcon(NIM_MODIFY, &data)}});
        return true;
    });
    RegisterScriptCommand("delicon", [](const auto& w, const std::string&, std::string* e) {
        long long id = 0;
        if (w.empty() || !Number(w[0], &id)) return *e = "delicon ID", false;
        NotifyIconData data = Record(id);
        Probe({{"call", std::string("delete")}, {"result", Shell_NotifyIcon(NIM_DELETE, &data)}});
        return true;
    });
    RegisterScriptCommand("popup", [](const auto& w, const std::string&, std::string* e) {
        long long resource = 0, flags = 0, x = 0, y = 0;
        if (w.size() != 4 || !Number(w[0], &resource) || !Number(w[1], &flags) ||
            !Number(w[2], &x) || !Number(w[3], &y)) {
            return *e = "popup MENU FLAGS X Y", false;
        }
        // From the message loop, as a program opens a menu.
        PostMessage(mainWindow, PopupMessage, static_cast<Wparam>(resource),
                    static_cast<Lparam>((flags << 32) | ((y & 0xFFFF) << 16) | (x & 0xFFFF)));
        return true;
    });
    RegisterScriptCommand("menurect", [](const auto&, const std::string&, std::string* e) {
        Hwnd menu = FindWindow("PopupMenu", "");
        Rect r;
        if (menu == nullptr || !GetWindowRect(menu, &r)) return *e = "no menu window", false;
        Probe({{"call", std::string("menurect")},
               {"left", std::int64_t{r.left}},
               {"top", std::int64_t{r.top}},
               {"right", std::int64_t{r.right}},
               {"bottom", std::int64_t{r.bottom}}});
        return true;
    });
    // A click at a screen point, sent where the presenter sends the mouse: to the window that
    // holds the capture.
    RegisterScriptCommand("press", [](const auto& w, const std::string&, std::string* e) {
        long long x = 0, y = 0;
        if (w.size() != 2 || !Number(w[0], &x) || !Number(w[1], &y)) return *e = "press X Y", false;
        Hwnd target = GetCapture();
        Rect r;
        if (target == nullptr || !GetWindowRect(target, &r))
            return *e = "nothing holds the mouse", false;
        // Mouse messages carry positions relative to the window, so its corner is subtracted. With
        // the window at (100, 40), "press 110 60" sends x = 10, y = 20, or 0x0014000A. A point
        // left of or above the window gives a negative value, which the mask cuts to 16 bits.
        Lparam where = static_cast<Lparam>(((y - r.top) & 0xFFFF) << 16 | ((x - r.left) & 0xFFFF));
        PostMessage(target, WM_LBUTTONDOWN, 0, where);
        PostMessage(target, WM_LBUTTONUP, 0, where);
        return true;
    });
    RegisterScriptCommand("winexec", [](const auto&, const std::string& rest, std::string*) {
        Probe({{"call", std::string("WinExec")},
               {"result", static_cast<std::int64_t>(WinExec(rest, SW_SHOW))}});
        return true;
    });
    RegisterScriptCommand("createprocess",
                          [](const auto& w, const std::string& rest, std::string* e) {
                              if (w.empty()) return *e = "createprocess APP [COMMANDLINE]", false;
                              ProcessInformation info;
                              // The first word is the program, so its path cannot contain spaces;
                              // everything after it is passed on as one command line.
                              bool ok = CreateProcess(w[0], After(rest, 1), &info);
                              Probe({{"call", std::string("CreateProcess")},
                                     {"result", ok},
                                     {"running", info.processId != 0}});
                              return true;
                          });
    RegisterScriptCommand("shellexecute",
                          [](const auto& w, const std::string& rest, std::string* e) {
                              if (w.empty()) return *e = "shellexecute FILE [PARAMETERS]", false;
                              ShellExecuteInfo info;
                              info.size = sizeof(info);
                              info.owner = mainWindow;
                              info.file = w[0];
                              info.parameters = After(rest, 1);
                              bool ok = ShellExecuteEx(&info);
                              Probe({{"call", std::string("ShellExecuteEx")},
                                     {"result", ok},
                                     {"instApp", static_cast<std::int64_t>(info.instApp)}});
                              return true;
                          });
    RegisterScriptCommand("beep", [](const auto& w, const std::string&, std::string* e) {
        long long type = 0;
        if (w.size() != 1 || !Number(w[0], &type)) return *e = "beep TYPE", false;
        // The cast turns -1 into 0xFFFFFFFF, the value for the simple beep. The probe records no
        // event of its own here.
        MessageBeep(static_cast<std::uint32_t>(type));
        return true;
    });
    RegisterScriptCommand("desktop", [](const auto& w, const std::string&, std::string* e) {
        long long command = 0;
        if (w.size() != 1 || !Number(w[0], &command)) return *e = "desktop COMMAND", false;
        Hwnd desktop = FindWindow("DesktopExplorerWindow", "");
        if (desktop == nullptr) return *e = "no desktop window", false;
        // Sent rather than posted, so the desktop has handled the command before the next script
        // command runs.
        SendMessage(desktop, WM_COMMAND, static_cast<Wparam>(command), 0);
        return true;
    });
    // What the swapper does to change the wallpaper: the registry value.
    RegisterScriptCommand("wallpaper", [](const auto&, const std::string& rest, std::string* e) {
        Hkey key = nullptr;
        if (RegCreateKeyEx(HKEY_CURRENT_USER, "ControlPanel\\Desktop", 0, "", 0, 0, nullptr, &key,
                           nullptr) != ERROR_SUCCESS) {
            return *e = "cannot open the desktop key", false;
        }
        // The size of a REG_SZ value includes the terminating zero: "\Windows\a.bmp" has 14
        // characters and is stored as 15 bytes.
        RegSetValueEx(key, "wallpaper", 0, REG_SZ,
                      reinterpret_cast<const std::uint8_t*>(rest.c_str()),
                      static_cast<std::uint32_t>(rest.size() + 1));
        RegCloseKey(key);
        return true;
    });
    RegisterScriptCommand("find", [](const auto& w, const std::string&, std::string* e) {
        if (w.size() != 1) return *e = "find CLASS", false;
        Hwnd found = FindWindow(w[0], "");
        Rect r;
        // True when the window exists and its rectangle could be read; it says nothing about
        // visibility. A missing window is not a script error: the event is still recorded, with
        // found false and no rectangle or title.
        bool shown = found != nullptr && GetWindowRect(found, &r);
        std::vector<EventField> fields{
            {"call", std::string("find")}, {"class", w[0]}, {"found", found != nullptr}};
        if (shown) {
            fields.push_back({"left", std::int64_t{r.left}});
            fields.push_back({"top", std::int64_t{r.top}});
            fields.push_back({"right", std::int64_t{r.right}});
            fields.push_back({"bottom", std::int64_t{r.bottom}});
            fields.push_back({"title", GetWindowText(found)});
        }
        Probe(fields);
        return true;
    });
}

Lresult MainProc(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam) {
    switch (msg) {
        case TrayMessage:
            // Recorded before the menu opens, since OpenMenu does not return until the menu is
            // closed.
            Probe({{"callback", static_cast<std::int64_t>(wParam)},
                   {"mouse", static_cast<std::int64_t>(lParam)}});
            if (static_cast<std::uint32_t>(lParam) == WM_LBUTTONDOWN) {
                // The point is 40 pixels in from the right and bottom edges, and bottom alignment
                // makes the menu grow upwards from it. On a 240 by 320 screen that is (200, 280).
                OpenMenu(105, TPM_BOTTOMALIGN | TPM_LEFTALIGN, GetSystemMetrics(SM_CXSCREEN) - 40,
                         GetSystemMetrics(SM_CYSCREEN) - 40);
                return 1;
            }
            return 0;
        case PopupMessage: {
            auto packed = static_cast<std::int64_t>(lParam);
            OpenMenu(static_cast<int>(wParam), static_cast<std::uint32_t>(packed >> 32),
                     static_cast<std::int16_t>(packed & 0xFFFF),
                     static_cast<std::int16_t>((packed >> 16) & 0xFFFF));
            return 0;
        }
        case WM_COMMAND:
            Probe({{"command", static_cast<std::int64_t>(LoWord(wParam))}});
            return 0;
        case WM_DESTROY: {
            // The icon goes while its window handle is still valid; then the quit message ends the
            // loop in main with exit code 0.
            NotifyIconData data = Record(TrayIconId);
            Shell_NotifyIcon(NIM_DELETE, &data);
            PostQuitMessage(0);
            return 0;
        }
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Looked for ahead of the real parsing because CommandLine needs the machine kind in its
    // constructor.
    bool desktop = false;
    for (int i = 1; i < argc; ++i)
        desktop = desktop || std::strcmp(argv[i], "--pc") == 0;
    CommandLine commandLine({"shell_probe", "Uses the shell services for the tests.",
                             desktop ? Machine::Desktop : Machine::Handheld});
    int exitCode = 0;
    if (!commandLine.Parse(argc, argv, &exitCode)) return exitCode;
    if (!StartRuntime()) return 2;
    // Static, so the entries outlive every lookup made through the instance.
    static const std::vector<ResourceEntry> table = Resources();
    instance = CreateInstance(table);
    trayIcon = LoadIcon(instance, 104);
    RegisterCommands();
    WndClass wc;
    wc.wndProc = MainProc;
    wc.className = "ShellProbe";
    wc.background = static_cast<Hbrush>(GetStockObject(WHITE_BRUSH));
    RegisterClass(wc);
    // Never shown: it exists to receive the tray, popup and command messages.
    mainWindow = CreateWindowEx(0, "ShellProbe", "", WS_POPUP, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                                nullptr, 0, instance, nullptr);
    // Must come after the commands are registered and the window exists, because the handlers use
    // mainWindow as owner and message target.
    ArmScript();
    Msg msg;
    while (GetMessage(&msg, nullptr, 0, 0))
        DispatchMessage(&msg);
    StopRuntime();
    // GetMessage ends the loop on WM_QUIT, whose wParam is the code given to PostQuitMessage.
    return static_cast<int>(msg.wParam);
}
