// Audio output for the runtime: opened at start, closed at the end.
#pragma once

#include <cstdint>

namespace plat {

// Opens the default audio device (once). Headless runs, and machines where no device can be
// opened, stay silent: sounds are still validated and written to the transcript. Returns
// whether a device is open.
bool StartAudio();

// Stops the sound playing and closes the device. Safe without StartAudio().
void StopAudio();

// Plays a WAVE image like PlaySound (SND_MEMORY) but writes no transcript line: for sounds of
// the system itself (MessageBeep records its own event).
bool PlaySoundUnrecorded(const void* sound, std::uint32_t flags);

}  // namespace plat
