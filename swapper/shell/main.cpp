// ornavel: the wallpaper swapper in the handheld's tray.
#include "platform/core/resources.h"
#include "platform/runtime/runtime.h"
#include "platform/windows/window.h"
#include "swapper/rotation/rotation.h"
#include "swapper/shell/entry.h"
#include "swapper/shell/resources.h"

namespace {

// The command numbers and exit statuses in this text repeat values set in code, so a change there
// needs one here too. The menu's order is not the numbers' order: 40003 is Exit and 40004 is
// About.
constexpr char Footer[] =
    "Ornavel lives in the tray of the handheld's taskbar. It changes the desktop wallpaper at\n"
    "start, every SwapTime minutes, on a double click of its icon and from its menu (a click on\n"
    "the icon): Swap Desktop Bitmap, Configure..., About..., Exit.\n"
    "\n"
    "Pictures (.bmp, .2bp) dropped into HOME\\new are packed into HOME\\compressed as NAME.swp;\n"
    "the one on show is expanded into \\Windows. HOME is the HomeDirectory setting (registry key\n"
    "HKEY_LOCAL_MACHINE\\Software\\Apps\\Ornavel, with TimedSwap, SwapTime, FastCompress and\n"
    "Refresh); a handheld path such as \\Program Files\\Ornavel lies at\n"
    "DIR/Program Files/Ornavel in the device folder.\n"
    "\n"
    "Scripts: `command 40001`..`40004` or `tray lbuttondown` then `menu ID` work the menu,\n"
    "`tray lbuttondblclk` swaps, `quit` is the menu's Exit. Exit status: 0 (also when the\n"
    "desktop or the taskbar is missing: the message says so), 1 for a failed script command,\n"
    "2 for a bad command line, device folder or registry file.\n";

}  // namespace

int main(int argc, char** argv) {
    plat::CommandLine commandLine(
        {"ornavel", "Ornavel: rotates the handheld's desktop wallpaper from the tray.",
         plat::Machine::Handheld});
    commandLine.SetFooter(Footer);
    int exitCode = 0;
    // When Parse returns false the run ends here, with the status it left in exitCode.
    if (!commandLine.Parse(argc, argv, &exitCode)) return exitCode;
    if (!plat::StartRuntime()) return 2;
    // `quit`, and the end of a headless script, leave as the menu's Exit does.
    plat::SetQuitHandler([] {
        // Posting the Exit command sends the request through the main window, where it waits for a
        // running swap cycle. Before the window is created, or after it is gone, there is nobody
        // to take the command, so the quit message is posted directly.
        if (mainWindow != nullptr && plat::IsWindow(mainWindow)) {
            plat::PostMessage(mainWindow, plat::WM_COMMAND, ExitCommand, 0);
        } else {
            plat::PostQuitMessage(0);
        }
    });
    plat::Hinstance instance = plat::CreateInstance(OrnavelResources());
    const int result = OrnavelEntry(instance, nullptr, "", plat::SW_SHOW);
    // Reached whichever way OrnavelEntry ends, also when a start-up check fails, so the runtime is
    // stopped before the result is returned.
    plat::StopRuntime();
    return result;
}
