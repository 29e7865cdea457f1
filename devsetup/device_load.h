// Installing onto the docked handheld through the loader library.
#pragma once

#include <cstdint>

#include "platform/core/types.h"

// LoadOntoDevice() :
//  Calls the loader library in its order: Load_Init, Load_PegFreeSpace, Load_PegCpuType (the
//  processor text), then puts the processor variants of setupIni.Ver1PreRenameFiles in place,
//  hands Load the load command made of the processor text, `name`, `quotedDir` (the handheld
//  folder already in double quotes), `size` and `name` again, and ends with Load_Exit whatever
//  Load gave. A result other than 0 is shown in a message box owned by `owner` (caption
//  "HPC Setup", no icon). Returns Load's result (0 = installed).
//  A load command the loader could misread (a double quote inside one of its quoted parts) or
//  longer than 255 characters is never handed over: a message box says why, no file is
//  touched, Load is not called (Load_Exit still is) and the result is 3.
int LoadOntoDevice(plat::Hwnd owner, const char* name, const char* quotedDir, std::uint32_t size);
