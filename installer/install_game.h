// The installation proper, once the user has agreed: the Application Manager found through its
// App Paths key, the game's folder made beside it, the distribution copied there and the
// Application Manager started on the game's description.
#pragma once

#include <cstdint>
#include <string>

// Under HKEY_LOCAL_MACHINE; its default value is the full path of CEAPPMGR.EXE.
inline constexpr char AppPathsKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE";
// The registered path is cut where this first occurs (exact case).
inline constexpr char AppManagerName[] = "CEAPPMGR";
inline constexpr char GameFolderName[] = "Kelvorn\\";
// The distribution's files, in the current folder.
inline constexpr char Sh3Package[] = "Kelvorn.sh3.CAB";
inline constexpr char MipsPackage[] = "Kelvorn.mips.CAB";
inline constexpr char GameDescription[] = "Kelvorn.ini";
// The registered path is read into a buffer of this many bytes, its NUL included.
inline constexpr std::uint32_t AppManagerPathBytes = 260;

inline constexpr char CancelledMessage[] = "Installation Cancelled";
inline constexpr char OpenKeyMessage[] = "Error opening registry key";
inline constexpr char QueryKeyMessage[] = "Error querying registry key";
inline constexpr char CopyMessage[] = "Unable to copy files to the installation directory";

// GameFolderFor() :
//  The folder the game is staged in: `appManagerPath` up to its first "CEAPPMGR" (exact case;
//  nothing when it does not occur), then "Kelvorn\". Always ends in a backslash.
std::string GameFolderFor(const std::string& appManagerPath);

// AppManagerCommandLine() :
//  The Application Manager's command line: the quoted `appManagerPath`, one blank, and the
//  quoted path of the game's description in `gameFolder`.
std::string AppManagerCommandLine(const std::string& appManagerPath, const std::string& gameFolder);

enum class InstallResult {
    Started,       // copied (the first package at least) and the Application Manager started
    NoKey,         // the App Paths key cannot be opened
    NoValue,       // its default value cannot be read into 260 bytes
    UnusablePath,  // the value holds a double quote, which no command line can pass on
    CopyFailed,    // the SH3 package could not be copied
};

// InstallGame() :
//  Opens the App Paths key (all access asked for) and reads its default value, its type not
//  examined; creates GameFolderFor(value) without its trailing backslash (one level, result
//  ignored); copies the SH3 package into it, then the MIPS package and the description, each
//  overwriting; starts the Application Manager with AppManagerCommandLine() through WinExec,
//  SW_SHOW, as a program with its arguments, never through a shell, and does not wait for it.
//  Each failure shows its message (ShowMessage) and ends the installation:
//   NoKey: "Error opening registry key"; NoValue: "Error querying registry key";
//   UnusablePath: "Error querying registry key", and a "refused" transcript event naming the
//     value; CopyFailed: "Unable to copy files to the installation directory" (the folder may
//     have been made; an earlier file of that name is left whole).
//  Failures of the two later copies and of the start are not reported. Nothing is written
//  before the value is read and accepted; the registry is never written.
InstallResult InstallGame();
