// "msctls_progress32": a bar of blocks from the low end of its range to its position.
#include <algorithm>

#include "platform/windows/controls/control_kit.h"

namespace plat::controls {

namespace {

// Held in 64 bits so that sums of 32-bit message values, and the product in Paint, have room
// before they are clamped or divided.
struct ProgressState {
    std::int64_t low = 0;
    std::int64_t high = 100;
    std::int64_t position = 0;
    std::int64_t step = 10;
};

constexpr ColorRef BlockColor = Rgb(0, 0, 128);

void Paint(Hwnd hwnd) {
    PaintStruct ps;
    Hdc dc = BeginPaint(hwnd, &ps);
    Rect client;
    GetClientRect(hwnd, &client);
    look::Frame(dc, client, look::Shadow, look::Highlight);
    Rect inside{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    look::Fill(dc, inside, Background);
    const ProgressState& s = State<ProgressState>(hwnd);
    Rect bar{inside.left + 1, inside.top + 1, inside.right - 1, inside.bottom - 1};
    // An empty or inverted range draws no blocks, which also keeps the division below from a zero
    // divisor.
    if (s.high > s.low && !bar.Empty()) {
        std::int64_t done = std::clamp(s.position, s.low, s.high) - s.low;
        // With a range of 0 to 100, position 30 and a bar 200 pixels wide, 60 pixels are filled.
        int filled = static_cast<int>(done * bar.Width() / (s.high - s.low));
        int block = std::max(2, bar.Height() * 2 / 3);
        // A block that starts within the filled part is drawn whole and cut only at the bar's end.
        // A bar 12 high has blocks of 8 every 10 pixels, so 60 filled pixels show six blocks and
        // 61 show seven.
        for (int x = bar.left; x < bar.left + filled; x += block + 2) {
            Rect piece{x, bar.top, std::min(x + block, bar.right), bar.bottom};
            look::Fill(dc, piece, BlockColor);
        }
    }
    EndPaint(hwnd, &ps);
}

// The common path of the messages that move the bar: it returns the position from before the move
// and repaints only on a change. No erase is requested, since Paint refills the inside itself.
Lresult Reposition(Hwnd hwnd, std::int64_t position) {
    ProgressState& s = State<ProgressState>(hwnd);
    std::int64_t previous = s.position;
    s.position = std::clamp(position, s.low, s.high);
    if (s.position != previous) InvalidateRect(hwnd, nullptr, false);
    return static_cast<Lresult>(previous);
}

Lresult ProgressProc(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam) {
    if (Lresult result = 0; CommonMessage(hwnd, msg, wParam, lParam, &result)) return result;
    switch (msg) {
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case PBM_SETRANGE: {
            ProgressState& s = State<ProgressState>(hwnd);
            // The reply is the old range packed into two words, so it is taken before the new ends
            // are stored.
            Lresult previous = MakeLparam(static_cast<int>(s.low), static_cast<int>(s.high));
            s.low = LoWord(static_cast<std::uintptr_t>(lParam));
            s.high = HiWord(static_cast<std::uintptr_t>(lParam));
            // The upper bound is raised to `low` if the ends are inverted, because std::clamp
            // needs ordered bounds; low 50 and high 10 put the position at 50.
            s.position = std::clamp(s.position, s.low, std::max(s.low, s.high));
            InvalidateRect(hwnd, nullptr, false);
            return previous;
        }
        case PBM_SETRANGE32: {
            ProgressState& s = State<ProgressState>(hwnd);
            Lresult previous = MakeLparam(static_cast<int>(s.low), static_cast<int>(s.high));
            // The cast to a signed 32-bit value restores negative ends, as wParam is unsigned.
            s.low = static_cast<std::int32_t>(wParam);
            s.high = static_cast<std::int32_t>(lParam);
            s.position = std::clamp(s.position, s.low, std::max(s.low, s.high));
            InvalidateRect(hwnd, nullptr, false);
            return previous;
        }
        case PBM_GETRANGE: {
            const ProgressState& s = State<ProgressState>(hwnd);
            return static_cast<Lresult>(wParam != 0 ? s.low : s.high);
        }
        case PBM_SETPOS:
            return Reposition(hwnd, static_cast<std::int32_t>(wParam));
        case PBM_DELTAPOS:
            // The delta is signed as well, so a negative one moves the bar back.
            return Reposition(
                hwnd, State<ProgressState>(hwnd).position + static_cast<std::int32_t>(wParam));
        case PBM_SETSTEP: {
            ProgressState& s = State<ProgressState>(hwnd);
            Lresult previous = static_cast<Lresult>(s.step);
            s.step = static_cast<std::int32_t>(wParam);
            return previous;
        }
        case PBM_STEPIT: {
            ProgressState& s = State<ProgressState>(hwnd);
            std::int64_t next = s.position + s.step;
            // Overshoot wraps round: in 0 to 100, position 95 with step 10 makes 105, which
            // becomes 5. Landing exactly on `high` stays there, and a negative step stops at `low`
            // through the clamp in Reposition.
            if (next > s.high) next = s.low + (next - s.high);
            return Reposition(hwnd, next);
        }
        case PBM_GETPOS:
            return static_cast<Lresult>(State<ProgressState>(hwnd).position);
        case WM_DESTROY:
            ForgetState<ProgressState>(hwnd);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

void RegisterProgress() {
    RegisterControlClass(PROGRESS_CLASS, ProgressProc);
}

}  // namespace plat::controls
