/*
 * Finds the Application Manager through the registry, prepares the command line for it and starts
 * it. The shared setupIni links the steps: FindAppManager stores the program's path there, and
 * StartAppManager reads it, so the search must have succeeded first. FormAppManagerParameters
 * touches no shared state and hands its error text back to the caller.
 */
#include "devsetup/app_manager.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "devsetup/setup_ini.h"
#include "platform/core/transcript.h"
#include "platform/shell/program_start.h"
#include "platform/storage/registry.h"

bool FindAppManager() {
    plat::Hkey key = nullptr;
    if (plat::RegOpenKeyEx(plat::HKEY_LOCAL_MACHINE, AppManagerKey, 0, plat::KEY_QUERY_VALUE,
                           &key) != plat::ERROR_SUCCESS) {
        return false;
    }
    std::string path;
    std::uint32_t size = sizeof setupIni.AppManagerPath;
    const long status = plat::RegQueryValueEx(key, "", nullptr, nullptr, &path, &size);
    plat::RegCloseKey(key);
    // A path that exactly fills the buffer is refused as well, because the copy below needs one
    // more byte for the closing zero.
    if (status != plat::ERROR_SUCCESS || path.size() >= sizeof setupIni.AppManagerPath) {
        return false;
    }
    std::memcpy(setupIni.AppManagerPath, path.c_str(), path.size() + 1);

    // The staging folder lies beside the program.
    const std::size_t backslash = path.rfind('\\');
    // "\Windows\App.exe" with LocalDirName "Tool" gives "\Windows\Tool". A path without a
    // backslash is used whole as the folder.
    std::string localDir = backslash == std::string::npos ? path : path.substr(0, backslash);
    localDir += '\\';
    localDir += setupIni.LocalDirName;
    if (localDir.size() >= sizeof setupIni.LocalDir) {
        setupIni.LocalDir[0] = '\0';
        plat::RecordEvent("refused", {{"list", std::string("LocalDir")},
                                      {"entry", localDir},
                                      {"reason", std::string("longer than 255 characters")}});
        setupIniProblems.push_back(
            "The folder for the local copy would be longer than 255 characters. Please choose "
            "one yourself.");
        // Still true, since the program itself was found; the folder is left empty and the user is
        // asked to choose one.
        return true;
    }
    std::memcpy(setupIni.LocalDir, localDir.c_str(), localDir.size() + 1);
    return true;
}

// Writes *parameters only on success and *problem only on failure. A quote inside either name
// would end the quoted argument early.
bool FormAppManagerParameters(const std::string& folder, const std::string& name,
                              std::string* parameters, std::string* problem) {
    if (folder.find('"') != std::string::npos) {
        *problem =
            "The folder for the local copy cannot contain a double quote (\"). Nothing was "
            "copied.";
        return false;
    }
    if (name.find('"') != std::string::npos) {
        *problem =
            "The application's name in setup.ini contains a double quote (\"), so the "
            "Application Manager cannot be started on it. Nothing was copied.";
        return false;
    }
    std::string text = "\"" + folder + "\\" + name + ".ini\"";
    // The limit includes both quotes, the backslash and ".ini", 7 characters in all, which leaves
    // 248 for folder and name together.
    if (text.size() > 255) {
        *problem =
            "The folder for the local copy is too long for the Application Manager. Choose a "
            "shorter one. Nothing was copied.";
        return false;
    }
    *parameters = std::move(text);
    return true;
}

// Passes the parameters on unchanged, so they must already be quoted.
void StartAppManager(plat::Hwnd owner, const std::string& parameters) {
    plat::ShellExecuteInfo info;
    info.size = sizeof info;
    info.owner = owner;
    info.file = setupIni.AppManagerPath;
    info.parameters = parameters;
    plat::ShellExecuteEx(&info);
}
