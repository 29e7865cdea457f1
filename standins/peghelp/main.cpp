// peghelp: the handheld's help viewer as the bundle's programs see it. It shows the name of the
// help file its command line names ("file:ornvl2.htp") in a small window and records the
// command line it was given.
#include <string>
#include <vector>

#include "platform/core/transcript.h"
#include "platform/drawing/gdi.h"
#include "platform/runtime/runtime.h"
#include "platform/shell/program_start.h"
#include "platform/windows/window.h"

namespace {

constexpr const char* ClassName = "PegHelp";
constexpr int Width = 300;
constexpr int Height = 96;
constexpr int CaptionHeight = 18;
// With Width 300 this spans x 282 to 295 and y 3 to 14, inside the caption bar. Paint draws it and
// HelpProc tests clicks against it, so the two stay in step.
const plat::Rect CloseBox{Width - 18, 3, Width - 4, 15};

// What the window shows: the help file, or the command line when it names none.
std::string shownText;

// The brush lives for this one call; without DeleteObject each repaint would leak several.
void Fill(plat::Hdc dc, const plat::Rect& r, plat::ColorRef color) {
    plat::Hbrush brush = plat::CreateSolidBrush(color);
    plat::FillRect(dc, &r, brush);
    plat::DeleteObject(brush);
}

// Draws from back to front: later fills cover earlier ones, so the grey ground must come first.
// BeginPaint and EndPaint also mark the window as painted; without them WM_PAINT would keep
// coming.
void Paint(plat::Hwnd hwnd) {
    plat::PaintStruct ps;
    plat::Hdc dc = plat::BeginPaint(hwnd, &ps);
    const plat::Rect all{0, 0, Width, Height};
    Fill(dc, all, plat::Rgb(192, 192, 192));
    // Light top and left edges with dark bottom and right ones make the window look raised. A
    // filled rectangle leaves out its right and bottom coordinates, so Height - 1 to Height is one
    // pixel row.
    Fill(dc, {0, 0, Width, 1}, plat::Rgb(255, 255, 255));
    Fill(dc, {0, 0, 1, Height}, plat::Rgb(255, 255, 255));
    Fill(dc, {0, Height - 1, Width, Height}, plat::Rgb(0, 0, 0));
    Fill(dc, {Width - 1, 0, Width, Height}, plat::Rgb(0, 0, 0));
    Fill(dc, {2, 2, Width - 2, 2 + CaptionHeight}, plat::Rgb(0, 0, 128));
    Fill(dc, CloseBox, plat::Rgb(192, 192, 192));
    // Keeps the text from painting a background box over the caption bar and the white field.
    plat::SetBkMode(dc, plat::TRANSPARENT);
    plat::SetTextColor(dc, plat::Rgb(255, 255, 255));
    plat::ExtTextOut(dc, 6, 4, 0, nullptr, "Help");
    plat::SetTextColor(dc, plat::Rgb(0, 0, 0));
    plat::ExtTextOut(dc, CloseBox.left + 4, CloseBox.top, 0, nullptr, "x");
    plat::ExtTextOut(dc, 10, 32, 0, nullptr, "Help file:");
    plat::Rect well{10, 50, Width - 10, 70};
    Fill(dc, well, plat::Rgb(255, 255, 255));
    // Two pixels narrower than the field on each side, so a long name is cut off before the
    // field's edge.
    plat::Rect clip{12, 50, Width - 12, 70};
    plat::ExtTextOut(dc, 14, 53, plat::ETO_CLIPPED, &clip, shownText);
    plat::ExtTextOut(dc, 10, 76, 0, nullptr, "Esc closes this window.");
    plat::EndPaint(hwnd, &ps);
}

// Both ways of closing, key and click, go through DestroyWindow, which brings WM_DESTROY; that
// posts the quit message which ends main's loop.
plat::Lresult HelpProc(plat::Hwnd hwnd, std::uint32_t msg, plat::Wparam wParam,
                       plat::Lparam lParam) {
    switch (msg) {
        case plat::WM_PAINT:
            Paint(hwnd);
            return 0;
        case plat::WM_KEYDOWN:
            if (wParam == plat::VK_ESCAPE || wParam == plat::VK_RETURN) {
                plat::DestroyWindow(hwnd);
            }
            return 0;
        case plat::WM_LBUTTONUP: {
            // Each coordinate is a signed 16-bit half of lParam. Without the cast, -1 would be
            // read as 65535.
            int x = static_cast<std::int16_t>(plat::LoWord(static_cast<std::uintptr_t>(lParam)));
            int y = static_cast<std::int16_t>(plat::HiWord(static_cast<std::uintptr_t>(lParam)));
            if (x >= CloseBox.left && x < CloseBox.right && y >= CloseBox.top &&
                y < CloseBox.bottom) {
                plat::DestroyWindow(hwnd);
            }
            return 0;
        }
        case plat::WM_DESTROY:
            plat::PostQuitMessage(0);
            return 0;
        default:
            return plat::DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

int main(int argc, char** argv) {
    plat::CommandLine commandLine(
        {"peghelp", "The handheld's help viewer: shows the help file its command line names.",
         plat::Machine::Handheld});
    std::vector<std::string> words;
    commandLine.AddArguments(&words, "COMMANDLINE",
                             "the command line as the starting program gave it, e.g. "
                             "file:ornvl2.htp");
    int exitCode = 0;
    if (!commandLine.Parse(argc, argv, &exitCode)) return exitCode;
    if (!plat::StartRuntime()) return 2;

    const std::string given = plat::JoinArguments(words);
    plat::RecordEvent("peghelp", {{"commandLine", given}, {"args", words}});
    // Searching backwards from position 0 tests the start of the text alone. "file:ornvl2.htp"
    // shows ornvl2.htp, text without the prefix is shown whole, and a bare "file:" leaves nothing
    // and becomes "(none)" below.
    shownText = given.rfind("file:", 0) == 0 ? given.substr(5) : given;
    if (shownText.empty()) shownText = "(none)";

    plat::WndClass wc;
    wc.wndProc = HelpProc;
    wc.className = ClassName;
    plat::RegisterClass(wc);
    // Centres the window: on a 640 by 240 screen x is (640 - 300) / 2 = 170 and y is (240 - 96) /
    // 2 = 72.
    const int x = (plat::GetSystemMetrics(plat::SM_CXSCREEN) - Width) / 2;
    const int y = (plat::GetSystemMetrics(plat::SM_CYSCREEN) - Height) / 2;
    plat::Hwnd window = plat::CreateWindowEx(0, ClassName, "Help", plat::WS_POPUP, x, y, Width,
                                             Height, nullptr, 0, nullptr, nullptr);
    if (window == nullptr) {
        plat::StopRuntime();
        return 1;
    }
    plat::ShowWindow(window, plat::SW_SHOW);
    plat::UpdateWindow(window);
    // Armed once the window exists and has been shown, and before the loop that delivers its
    // messages.
    plat::ArmScript();
    plat::Msg msg;
    while (plat::GetMessage(&msg, nullptr, 0, 0)) {
        plat::TranslateMessage(&msg);
        plat::DispatchMessage(&msg);
    }
    plat::StopRuntime();
    return 0;
}
