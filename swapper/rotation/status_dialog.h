// The status dialog's part in a swap cycle: the status line, the progress bar, and the message
// pump that keeps the program answering while a transfer works.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/types.h"
#include "swapper/transfer/transfer.h"

// Controls of the status dialog.
inline constexpr int StatusLineControl = 1002;
inline constexpr int ProgressBarControl = 1018;

// Status lines, string resources 4, 5, 6 and 8; each takes one text for its "%s".
inline constexpr int CompressingString = 4;
inline constexpr int CheckingString = 5;
inline constexpr int DecompressingString = 6;
inline constexpr int DeletingString = 8;
inline constexpr const char* CompressingText = "Compressing '%s'...";
inline constexpr const char* CheckingText = "Checking '%s'...";
inline constexpr const char* DecompressingText = "Decompressing '%s'...";
inline constexpr const char* DeletingText = "Deleting '%s'...";

// FormatStatus() :
//  `format` with its first "%s" replaced by `text`, cut to 259 UTF-16 units (the 260-unit
//  buffer the line is formatted into). Never fails.
std::string FormatStatus(const char* format, const std::string& text);

// SetStatusText() :
//  Sets the text of control 1002 of `dialog`, invalidates it without erasing and updates it at
//  once. Without a control 1002 shows "Unable to get hStatus" (caption "TRACE", OK) instead.
void SetStatusText(plat::Hwnd dialog, const std::string& text);

// SetProgressRange() :
//  Sets the range of progress bar 1018 of `dialog` to 0..`size` (PBM_SETRANGE32; a size past
//  the bar's 31 bits is held at its top).
void SetProgressRange(plat::Hwnd dialog, std::uint64_t size);

// The transfer's view of the status dialog: the position goes to progress bar 1018
// (PBM_SETPOS, then the dialog is updated), and the pump dispatches every waiting message of
// the thread (PeekMessage, TranslateMessage, DispatchMessage). A quit message met by the pump
// is posted again and ends the pump, so the program's own loop still sees it.
struct StatusDialogProgress final : TransferStatus {
    explicit StatusDialogProgress(plat::Hwnd statusDialog) : dialog(statusDialog) {}
    void SetProgressPosition(std::uint64_t position) override;
    void PumpMessages() override;
    plat::Hwnd dialog;
};
