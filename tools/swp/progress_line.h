// A progress bar on standard error for long transfers.
#pragma once

#include <cstdint>
#include <string>

#include "swapper/transfer/transfer.h"

// Draws "label [#####.....]  50%" on one terminal line, redrawn only when the percentage
// changes. Does nothing when disabled.
struct ProgressLine final : TransferStatus {
    ProgressLine(std::string label, std::uint64_t total, bool enabled);
    void SetProgressPosition(std::uint64_t position) override;
    void PumpMessages() override {}
    // Completes the bar and ends its line.
    void Finish();

    std::string label;
    std::uint64_t total;
    bool enabled;
    int shownPercent = -1;
};

// True when standard error is a terminal and a file of `size` bytes is worth a bar.
bool WantProgressLine(std::uint64_t size);
