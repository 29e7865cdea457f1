// Audio output for the runtime: opened at start, closed at the end.
#pragma once

namespace plat {

// Opens the default audio device (once). Headless runs, and machines where no device can be
// opened, stay silent: sounds are still validated and written to the transcript. Returns
// whether a device is open.
bool StartAudio();

// Stops the sound playing and closes the device. Safe without StartAudio().
void StopAudio();

}  // namespace plat
