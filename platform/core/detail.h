// Internals of the core layer shared with the layers above it. Not for programs.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/session.h"
#include "platform/core/transcript.h"

namespace plat::detail {

// ---- clock
void UseVirtualClock(std::uint32_t start);
void UseRealClock();
// The virtual clock runs on in real time from where it stands (a windowed script ended).
void ContinueInRealTime();
bool ClockIsVirtual();
void AdvanceClock(std::uint32_t ms);

// ---- session, filled in by the runtime
void SetProgram(const ProgramInfo& program);
void SetMachineFolder(const std::string& folder);
void SetRunMode(bool headless, bool scripted);
// A script was given and has not run out yet.
void SetScriptRunning(bool running);
bool ScriptRunning();

// ---- transcript
// Opens the transcript file at `path`, or standard error when `path` is empty and
// `toStandardError`. The file is shared with the programs this run starts: every line is
// appended whole; with `append` the file is added to, else it starts empty. False with the
// reason in *error when the file cannot be written; never waits for a pipe's reader.
bool OpenTranscript(const std::string& path, bool toStandardError, bool append, std::string* error);
void CloseTranscript();
std::string JsonString(const std::string& text);

}  // namespace plat::detail
