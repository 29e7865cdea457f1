// The system's warning sounds.
#pragma once

#include <cstdint>

namespace plat {

// The sound types of MessageBeep, as the message-box icons name them.
constexpr std::uint32_t MB_ICONASTERISK = 0x40;
constexpr std::uint32_t MB_ICONEXCLAMATION = 0x30;
constexpr std::uint32_t MB_ICONHAND = 0x10;
constexpr std::uint32_t MB_SIMPLEBEEP = 0xFFFFFFFF;

// MessageBeep() :
//  Plays a short beep (silent in headless runs and without a sound device) and records
//  {"event":"beep","type":N} with the type as given (0 is MB_OK, 48 MB_ICONEXCLAMATION...).
//  Returns true; it never waits for the sound.
bool MessageBeep(std::uint32_t type);

}  // namespace plat
