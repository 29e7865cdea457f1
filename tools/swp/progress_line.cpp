/*
 * Draws the progress bar by returning to the start of the line and printing over it, remembering
 * the last percentage to skip needless redraws.
 */
#include "tools/swp/progress_line.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace {
constexpr std::uint64_t ProgressThreshold = 1024 * 1024;  // smaller files finish in a blink
constexpr int BarWidth = 40;
}  // namespace

ProgressLine::ProgressLine(std::string label, std::uint64_t total, bool enabled)
    : label(std::move(label)), total(total), enabled(enabled) {}

void ProgressLine::SetProgressPosition(std::uint64_t position) {
    if (!enabled || total == 0) return;
    // Capped at 100, so a position past total cannot overrun the bar. Half way gives 50, which
    // fills 20 of 40 cells.
    const int percent = static_cast<int>(position >= total ? 100 : position * 100 / total);
    if (percent == shownPercent) return;
    shownPercent = percent;
    std::string bar(BarWidth, '.');
    for (int i = 0; i < percent * BarWidth / 100; ++i)
        bar[i] = '#';
    std::fprintf(stderr, "\r%s [%s] %3d%%", label.c_str(), bar.c_str(), percent);
    std::fflush(stderr);
}

void ProgressLine::Finish() {
    if (!enabled) return;
    // Draws the full bar unless 100% is already shown.
    SetProgressPosition(total);
    std::fputc('\n', stderr);
}

bool WantProgressLine(std::uint64_t size) {
    return size > ProgressThreshold && ::isatty(STDERR_FILENO) == 1;
}
