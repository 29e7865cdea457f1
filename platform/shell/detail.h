// Internals of the shell layer for the runtime. Not for programs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/session.h"

namespace plat::detail {

// StartShells() :
//  Creates the shell windows on a thread of their own, as the device's shell stands apart from
//  the programs: for the handheld the desktop (class "DesktopExplorerWindow", showing the
//  wallpaper) and the taskbar ("HHTaskBar", empty title, along the bottom), each unless turned
//  off; for the desktop a plain backdrop. Returns when they are shown and painted.
void StartShells(Machine machine, bool desktop, bool taskbar);
// Destroys the shell windows and ends their thread. Safe when none were started.
void StopShells();
// Returns once the shell's thread has handled every message waiting for it and painted what
// was uncovered, so that the screen a script looks at next is settled. No-op without shells.
void SettleShells();

// Adds the script command `tray` to the command table.
void RegisterShellScriptCommands();

// The options every stand-in started by this run gets before its own arguments (the machine
// folder, --headless, the shared transcript). Set by the runtime at start.
void SetStandInOptions(const std::vector<std::string>& options);
// Waits until the programs this run started have ended, at most timeoutMs; reaps those done.
// Returns the number still running.
int WaitForStartedPrograms(std::uint32_t timeoutMs);

// Plays a WAVE image without a transcript line; set by the runtime, which owns the sound.
using BeepPlayer = void (*)(const void* wave);
void SetBeepPlayer(BeepPlayer player);

}  // namespace plat::detail
