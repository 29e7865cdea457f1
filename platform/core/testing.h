// Hooks for tests: observe what a program showed and said without a presenter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace plat::testing {

// Keeps transcript lines in memory (in addition to any transcript file).
void CaptureTranscript(bool on);
std::vector<std::string> TakeTranscript();

// The colour shown at a screen pixel, and its palette index.
ColorRef ScreenColor(int x, int y);
std::uint8_t ScreenIndex(int x, int y);
// Clears the screen to index 0 and puts the power-on palette back.
void ResetScreen();

// Holds or releases a key for the asynchronous key state, without a message.
void HoldKey(int vk, bool down);

// Answers the next message box (as the script's `answer` does).
void PrepareAnswer(const std::string& button);

}  // namespace plat::testing
