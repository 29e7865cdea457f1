/*
 * Builds the warning tone in memory and hands it to the player that SetBeepPlayer stored.
 * MessageBeep records its event before it looks for a player, so a run without one leaves the same
 * transcript. The tone is the same for every type, is made on the first beep that has a player,
 * and stays in place for later ones.
 */
#include "platform/shell/beep.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "platform/core/transcript.h"
#include "platform/shell/detail.h"

namespace plat {

namespace {

// Null until a player is set. Atomic, so it can be changed while another thread is in MessageBeep.
std::atomic<detail::BeepPlayer> beepPlayer{nullptr};

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A tenth of a second of a soft 880 Hz tone, as an 8-bit mono WAVE image.
const std::vector<std::uint8_t>& BeepSound() {
    static const std::vector<std::uint8_t> image = [] {
        constexpr std::uint32_t Rate = 22050;
        constexpr std::uint32_t Samples = Rate / 10;
        std::vector<std::uint8_t> out;
        out.insert(out.end(), {'R', 'I', 'F', 'F'});
        // The size after this field: 4 for "WAVE", 24 for the fmt chunk, 8 for the data header and
        // 2205 samples, 2241 in all.
        PutU32(out, 36 + Samples);
        out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
        PutU32(out, 16);
        PutU16(out, 1);  // PCM
        PutU16(out, 1);  // mono
        PutU32(out, Rate);
        // Bytes per second, equal to the rate because a frame is one byte.
        PutU32(out, Rate);
        PutU16(out, 1);
        PutU16(out, 8);
        out.insert(out.end(), {'d', 'a', 't', 'a'});
        PutU32(out, Samples);
        for (std::uint32_t i = 0; i < Samples; ++i) {
            // Faded in and out over 5 ms so it does not click.
            const double edge = std::min({1.0, i / 110.0, (Samples - i) / 110.0});
            const double wave = std::sin(2 * 3.14159265358979 * 880.0 * i / Rate);
            // 8-bit samples are unsigned with silence at 128, so the tone stays between 68 and
            // 188.
            out.push_back(static_cast<std::uint8_t>(128 + std::lround(60 * edge * wave)));
        }
        return out;
    }();
    return image;
}

}  // namespace

bool MessageBeep(std::uint32_t type) {
    RecordEvent("beep", {{"type", static_cast<std::int64_t>(type)}});
    // Loaded once, so the pointer tested is the pointer called.
    if (detail::BeepPlayer player = beepPlayer.load()) player(BeepSound().data());
    return true;
}

namespace detail {
void SetBeepPlayer(BeepPlayer player) {
    beepPlayer.store(player);
}
}  // namespace detail

}  // namespace plat
