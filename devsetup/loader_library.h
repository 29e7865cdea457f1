// The loader library devsetup is linked against (libppcload.so): it installs an application
// onto the docked handheld from one load command. devsetup cannot start without it.
#pragma once

#include "platform/core/types.h"

// Size of the processor text's buffer, the terminator included.
inline constexpr int PpcCpuTypeSize = 12;

// Results of Load.
inline constexpr int LoadDone = 0;
inline constexpr int LoadOutOfMemory = 1;
inline constexpr int LoadCancelled = 2;
inline constexpr int LoadInvalidCommandLine = 3;
inline constexpr int LoadGenericFailure = 4;
inline constexpr int LoadFailedWithoutCleanUp = 5;
inline constexpr int LoadDisconnected = 6;
inline constexpr int LoadFolderNotCreated = 7;
inline constexpr int LoadRegistryNotWritten = 8;
inline constexpr int LoadBusy = 10;  // a previous Load has not completed; others are unknown

extern "C" {

// Load_Init() :
//  Prepares the loader for the calls up to Load_Exit. Returns 0 when the handheld answers, else
//  a result code of Load.
int Load_Init(void);

// Load_PegFreeSpace() :
//  Free bytes on the handheld's storage; 0 when unknown.
unsigned Load_PegFreeSpace(void);

// Load_PegCpuType() :
//  Writes the handheld's processor text (e.g. "SH3"), zero-terminated, into `buffer`, which
//  holds PpcCpuTypeSize bytes; never writes more. Returns 0; when the handheld does not answer,
//  a result code of Load with the empty text. A null buffer gives LoadInvalidCommandLine and
//  writes nothing.
int Load_PegCpuType(char* buffer);

// Load() :
//  Installs what the load command `command` describes; `owner` is the window the loader's own
//  windows belong to. Returns LoadDone or another result code. A null command gives
//  LoadInvalidCommandLine.
int Load(plat::Hwnd owner, const char* command);

// Load_Exit() :
//  Ends the sequence begun by Load_Init. Returns 0.
int Load_Exit(void);

}  // extern "C"
