#include "installer/install_game.h"

#include "installer/framework/app.h"
#include "platform/core/transcript.h"
#include "platform/shell/program_start.h"
#include "platform/storage/file.h"
#include "platform/storage/registry.h"
#include "platform/windows/window.h"

std::string GameFolderFor(const std::string& appManagerPath) {
    const std::size_t at = appManagerPath.find(AppManagerName);
    return (at == std::string::npos ? std::string() : appManagerPath.substr(0, at)) +
           GameFolderName;
}

std::string AppManagerCommandLine(const std::string& appManagerPath,
                                  const std::string& gameFolder) {
    return "\"" + appManagerPath + "\" \"" + gameFolder + GameDescription + "\"";
}

InstallResult InstallGame() {
    plat::Hkey key = nullptr;
    if (plat::RegOpenKeyEx(plat::HKEY_LOCAL_MACHINE, AppPathsKey, 0, plat::KEY_ALL_ACCESS, &key) !=
        plat::ERROR_SUCCESS) {
        appkit::ShowMessage(OpenKeyMessage);
        return InstallResult::NoKey;
    }
    std::string appManagerPath;
    std::uint32_t type = 0;
    std::uint32_t size = AppManagerPathBytes;
    const long status = plat::RegQueryValueEx(key, "", nullptr, &type, &appManagerPath, &size);
    plat::RegCloseKey(key);
    if (status != plat::ERROR_SUCCESS) {
        appkit::ShowMessage(QueryKeyMessage);
        return InstallResult::NoValue;
    }
    // A quote would end the quoted path early and let the rest of the value become arguments
    // of their own; no path of the desktop holds one.
    if (appManagerPath.find('"') != std::string::npos) {
        plat::RecordEvent("refused", {{"value", std::string("App Paths\\CEAPPMGR.EXE")},
                                      {"entry", appManagerPath},
                                      {"reason", std::string("a path with a double quote cannot be "
                                                             "passed on in a command line")}});
        appkit::ShowMessage(QueryKeyMessage);
        return InstallResult::UnusablePath;
    }

    const std::string gameFolder = GameFolderFor(appManagerPath);
    // An existing folder is fine; a missing one shows up as the failed copy below.
    plat::CreateDirectory(gameFolder.substr(0, gameFolder.size() - 1));
    if (!plat::CopyFile(Sh3Package, gameFolder + Sh3Package, false)) {
        appkit::ShowMessage(CopyMessage);
        return InstallResult::CopyFailed;
    }
    // Not checked: the Application Manager tells the user what it misses.
    plat::CopyFile(MipsPackage, gameFolder + MipsPackage, false);
    plat::CopyFile(GameDescription, gameFolder + GameDescription, false);
    plat::WinExec(AppManagerCommandLine(appManagerPath, gameFolder), plat::SW_SHOW);
    return InstallResult::Started;
}
