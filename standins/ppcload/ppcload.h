// The loader library: installs an application onto the docked handheld from one load command.
// devsetup is linked against it and cannot start without it. Result codes of Load:
//   0 done, 1 out of memory on the device, 2 cancelled by the user, 3 invalid command line,
//   4 generic failure, 5 failure without clean-up on the device, 6 disconnected,
//   7 folder not created, 8 registry entry not created, 10 a previous Load not yet completed;
//   any other value is an unknown error.
//
// The bundle's library stands in for a docked handheld. Its processor text and its load result
// come from "ppcload.json" in the PC folder of the program that loads it:
//   {"cpuType": "SH3", "loadResult": 0}
// (these are also the defaults of a missing file or key; other keys are ignored). cpuType is a
// text of 1 to 11 bytes, loadResult any 32-bit integer. A file that cannot be read or holds
// anything else counts as a device that does not answer: one line on standard error, and Load
// gives 4. Every call is a transcript event {"event":"ppcload","call":...}; Load's also carries
// "command" and "result".
//
// The library carries no copy of the platform: it reaches the PC folder and the transcript
// through the program's own (plat::MachineFolder and plat::RecordEvent, which the program
// exports to it).
#pragma once

#include "platform/core/types.h"

// The library's entry points; everything else in it is hidden.
#define PPCLOAD_API __attribute__((visibility("default")))

// Size of the processor text's buffer, the terminator included.
inline constexpr int PpcCpuTypeSize = 12;

extern "C" {

// Load_Init() :
//  Reads the device's settings for the calls up to Load_Exit. Returns 0, or 4 when ppcload.json
//  cannot be used (said once on standard error and as "error" in the event).
PPCLOAD_API int Load_Init(void);

// Load_PegFreeSpace() :
//  Free bytes on the handheld's storage.
PPCLOAD_API unsigned Load_PegFreeSpace(void);

// Load_PegCpuType() :
//  Writes the handheld's processor text, zero-terminated, into `buffer`, which must hold
//  PpcCpuTypeSize bytes; never writes more. Returns 0; 4 with the empty text when ppcload.json
//  cannot be used. A null buffer gives 3 and writes nothing.
PPCLOAD_API int Load_PegCpuType(char* buffer);

// Load() :
//  Installs what `command` describes; `owner` is the window the installation's own windows
//  would belong to. Returns the result code (above). A null command gives 3.
PPCLOAD_API int Load(plat::Hwnd owner, const char* command);

// Load_Exit() :
//  Ends the sequence begun by Load_Init; the next Load_Init reads the settings again. Returns 0.
PPCLOAD_API int Load_Exit(void);

}  // extern "C"
