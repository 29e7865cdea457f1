#include "devsetup/app_manager.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "devsetup/setup_ini.h"
#include "platform/core/transcript.h"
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
    if (status != plat::ERROR_SUCCESS || path.size() >= sizeof setupIni.AppManagerPath) {
        return false;
    }
    std::memcpy(setupIni.AppManagerPath, path.c_str(), path.size() + 1);

    // The staging folder lies beside the program.
    const std::size_t backslash = path.rfind('\\');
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
        return true;
    }
    std::memcpy(setupIni.LocalDir, localDir.c_str(), localDir.size() + 1);
    return true;
}
