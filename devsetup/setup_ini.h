// devsetup's description of the one application it installs: setup.ini in the folder the
// program was started in, read once at start into the program-wide record `setupIni`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A list holds at most this many file names; later entries of the file are refused.
inline constexpr int MaxListEntries = 20;

// A numbered file list of setup.ini: names relative to the start folder, 63 characters each.
struct SetupFileList {
    char entries[MaxListEntries][64] = {};
    int count = 0;
};

struct SetupIni {
    char Name[256] = {};               // title of every page, base of the ".ini" and ".load" names
    char DirName[64] = {};             // handheld folder: a bare name, or absolute with a backslash
    char LocalDirName[64] = {};        // staging folder, made beside the Application Manager
    char Desc1[512] = {};              // welcome page, upper paragraph
    char Desc2[512] = {};              // welcome page, lower paragraph
    std::uint32_t Size = 0;            // fourth argument of the load command
    SetupFileList Ver2Files;           // staged for the Application Manager
    SetupFileList Ver1PreRenameFiles;  // replaced by their processor variants for the loader
    char DeviceDir[256] = {};          // handheld folder derived from DirName
    bool AskDeviceDir = true;          // whether the device-folder page is shown
    char AppManagerPath[256] = {};     // CEAPPMGR.EXE as registered (FindAppManager)
    char LocalDir[256] = {};           // default staging folder (FindAppManager)
};

// The description, filled by ReadSetupIni() and read by every page.
extern SetupIni setupIni;

// What the description asked for that was refused (a list longer than MaxListEntries, a
// staging folder too long), one sentence each, for the program to show the user. Filled by
// ReadSetupIni() and FindAppManager().
extern std::vector<std::string> setupIniProblems;

// The description file, relative to the folder the program was started in.
inline constexpr char SetupIniPath[] = ".\\setup.ini";

// ReadSetupIni() :
//  Fills `setupIni` afresh from setup.ini: the texts of section "Application" (empty by
//  default, cut to their widths), Size (100000 by default), the lists "Ver2Files" and
//  "Ver1PreRenameFiles" (keys "0", "1", ... up to the first missing or empty one, at most
//  MaxListEntries; more are refused with a problem naming the list), and DeviceDir with
//  AskDeviceDir derived from DirName. AppManagerPath and LocalDir are left empty. Clears
//  `setupIniProblems` first. A missing file gives every default; never fails, never writes.
void ReadSetupIni();

// SetupIniJson() :
//  The record as one JSON object on one line: Name, DirName, LocalDirName, Desc1, Desc2, Size,
//  Ver2Files, Ver1PreRenameFiles (lists of texts), DeviceDir and AskDeviceDir, by these names.
//  Texts end at their NUL or their width; invalid UTF-8 bytes become U+FFFD.
std::string SetupIniJson(const SetupIni& ini);
