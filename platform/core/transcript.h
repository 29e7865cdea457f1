// The transcript: one JSON object per line for every effect that leaves the program or that
// a user sees. Written by every layer; the runtime opens and closes the file.
#pragma once

#include <string>

namespace plat {

// One JSON object (without the line end) appended to the transcript, when there is one.
void TranscriptLine(const std::string& json);
bool TranscriptEnabled();

}  // namespace plat
