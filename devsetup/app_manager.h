// The Application Manager (CEAPPMGR.EXE) as registered on the desktop.
#pragma once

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
