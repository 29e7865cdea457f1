/*
 * Shows a swap cycle's progress in the status dialog. A caller formats a line, shows it and sets
 * the bar's range from a file's size; the transfer then reports positions through
 * StatusDialogProgress and has it pump the thread's messages. Range and position pass through the
 * same clamp, so they stay on one scale.
 */
#include "swapper/rotation/status_dialog.h"

#include <limits>

#include "platform/core/text_units.h"
#include "platform/windows/dialog.h"
#include "platform/windows/msgbox.h"

namespace {

// The bar's values are 32-bit signed.
plat::Lparam BarValue(std::uint64_t value) {
    constexpr std::uint64_t top = std::numeric_limits<std::int32_t>::max();
    // A size of 3,000,000,000 is sent as 2,147,483,647.
    return static_cast<plat::Lparam>(value < top ? value : top);
}

// Units of the 260-unit buffer a status line is formatted into, less its terminator.
constexpr std::size_t StatusLineUnits = 259;

}  // namespace

std::string FormatStatus(const char* format, const std::string& text) {
    std::string line = format;
    const std::size_t at = line.find("%s");
    if (at != std::string::npos) line.replace(at, 2, text);
    return plat::CutToMachineLength(line, StatusLineUnits, plat::Machine::Handheld);
}

void SetStatusText(plat::Hwnd dialog, const std::string& text) {
    plat::Hwnd status = plat::GetDlgItem(dialog, StatusLineControl);
    if (status == nullptr) {
        plat::MessageBox(dialog, "Unable to get hStatus", "TRACE", plat::MB_OK);
        return;
    }
    plat::SetWindowText(status, text);
    plat::InvalidateRect(status, nullptr, false);
    // Paints at once, without waiting for the next turn of a message loop.
    plat::UpdateWindow(status);
}

void SetProgressRange(plat::Hwnd dialog, std::uint64_t size) {
    plat::SendDlgItemMessage(dialog, ProgressBarControl, plat::PBM_SETRANGE32, 0, BarValue(size));
}

void StatusDialogProgress::SetProgressPosition(std::uint64_t position) {
    plat::SendDlgItemMessage(dialog, ProgressBarControl, plat::PBM_SETPOS,
                             static_cast<plat::Wparam>(BarValue(position)), 0);
    plat::UpdateWindow(dialog);
}

void StatusDialogProgress::PumpMessages() {
    plat::Msg msg;
    // The null window takes messages for every window of the thread, so a handler can run in
    // mid-transfer and ask for another cycle.
    while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
        if (msg.message == plat::WM_QUIT) {
            // PeekMessage has already removed the quit message, so it is posted again with its
            // exit code. Staying in the loop would fetch it again without end.
            plat::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        plat::TranslateMessage(&msg);
        plat::DispatchMessage(&msg);
    }
}
