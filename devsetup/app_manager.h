// The Application Manager (CEAPPMGR.EXE) as registered on the desktop.
#pragma once

#include <string>

#include "platform/core/types.h"

// Under HKEY_LOCAL_MACHINE; the key's default value is the program's full path.
inline constexpr char AppManagerKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE";

// FindAppManager() :
//  Reads the registered path (at most 255 characters, its type not examined) into
//  setupIni.AppManagerPath and derives setupIni.LocalDir: the path cut before its last
//  backslash (whole when it has none), a backslash, and setupIni.LocalDirName.
//  Returns true when the key opens and its default value is read; false otherwise, leaving both
//  fields as they were. A LocalDir that would be longer than 255 characters is refused, never
//  cut short: it stays empty, the refusal goes to the transcript and to setupIniProblems, and
//  the result is still true. Opens the key for query only; never writes the registry.
bool FindAppManager();

// FormAppManagerParameters() :
//  The Application Manager's parameters: the quoted path of the application's description in
//  the staging folder, "\"folder\name.ini\"". Returns false, with *problem (a sentence for the
//  user) and *parameters untouched, when `folder` or `name` holds a double quote (it would end
//  the quoted path early and hand the program other arguments) or the text would be longer than
//  255 characters. Never cuts text short.
bool FormAppManagerParameters(const std::string& folder, const std::string& name,
                              std::string* parameters, std::string* problem);

// StartAppManager() :
//  Starts setupIni.AppManagerPath with `parameters` through the platform's program start: the
//  default action, owned by `owner`, no flags, no working folder, show command 0. Its result is
//  not examined and the program is not waited for.
void StartAppManager(plat::Hwnd owner, const std::string& parameters);
