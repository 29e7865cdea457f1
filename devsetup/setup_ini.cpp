/*
 * Reads setup.ini into the shared setupIni and renders such a record as JSON. ReadSetupIni()
 * starts from a blank record, fills the text fields, derives the handheld folder from DirName and
 * then reads the two file lists, so nothing carries over from an earlier read. Surplus list
 * entries are reported as sentences in setupIniProblems.
 */
#include "devsetup/setup_ini.h"

#include <cstdio>
#include <cstring>

#include "platform/core/transcript.h"
#include "platform/storage/ini.h"

// Later steps write here too: FindAppManager() sets AppManagerPath and LocalDir, and the
// device-folder page puts the quoted folder into DeviceDir. Reading setup.ini again wipes all of
// that.
SetupIni setupIni;
std::vector<std::string> setupIniProblems;

namespace {

// N is taken from the array itself, so the limit follows the field's size when that changes. A
// missing key gives an empty text.
template <std::size_t N>
void ReadText(const char* key, char (&field)[N]) {
    plat::GetPrivateProfileString("Application", key, "", field, N, SetupIniPath);
}

template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// Reads keys "0", "1", ... of `section` until the first empty one, into at most MaxListEntries
// slots.
void ReadList(const char* section, SetupFileList* list) {
    *list = SetupFileList{};
    // A gap ends the list: with keys 0, 1 and 3 present, the empty answer for 2 returns with a
    // count of 2 and key 3 is not looked at.
    for (int i = 0; i < MaxListEntries; ++i) {
        char* slot = list->entries[i];
        // The 64 is written out because `slot` is a plain pointer and sizeof would give the
        // pointer's size. It must not exceed the width of an entry in SetupFileList.
        if (plat::GetPrivateProfileString(section, std::to_string(i), "", slot, 64, SetupIniPath) ==
            0) {
            return;
        }
        ++list->count;
    }
    // Reached when every slot was filled. Keys count from 0, so the key numbered MaxListEntries is
    // the first without a slot, and a text there means the list goes on.
    char next[64];
    if (plat::GetPrivateProfileString(section, std::to_string(MaxListEntries), "", next,
                                      sizeof next, SetupIniPath) != 0) {
        setupIniProblems.push_back("setup.ini lists more than " + std::to_string(MaxListEntries) +
                                   " files in section " + section + ". Only the first " +
                                   std::to_string(MaxListEntries) + " are used.");
    }
}

std::vector<std::string> ListTexts(const SetupFileList& list) {
    std::vector<std::string> texts;
    // The second test keeps the index inside the array even when a record's count is larger than
    // the list can hold.
    for (int i = 0; i < list.count && i < MaxListEntries; ++i)
        texts.push_back(FieldText(list.entries[i]));
    return texts;
}

}  // namespace

void ReadSetupIni() {
    setupIni = SetupIni{};
    setupIniProblems.clear();
    ReadText("Name", setupIni.Name);
    ReadText("DirName", setupIni.DirName);
    ReadText("LocalDirName", setupIni.LocalDirName);
    ReadText("Desc1", setupIni.Desc1);
    ReadText("Desc2", setupIni.Desc2);
    setupIni.Size = plat::GetPrivateProfileInt("Application", "Size", 100000, SetupIniPath);

    // An absolute handheld folder is taken as it is and not asked for.
    if (setupIni.DirName[0] == '\\') {
        // Copies the whole field, terminator included, so DeviceDir must be at least as large as
        // DirName.
        std::memcpy(setupIni.DeviceDir, setupIni.DirName, sizeof setupIni.DirName);
        setupIni.AskDeviceDir = false;
    } else {
        std::snprintf(setupIni.DeviceDir, sizeof setupIni.DeviceDir, "\\Program Files\\%s",
                      setupIni.DirName);
        setupIni.AskDeviceDir = true;
    }

    ReadList("Ver2Files", &setupIni.Ver2Files);
    ReadList("Ver1PreRenameFiles", &setupIni.Ver1PreRenameFiles);
}

std::string SetupIniJson(const SetupIni& ini) {
    return plat::JsonObject({
        {"Name", FieldText(ini.Name)},
        {"DirName", FieldText(ini.DirName)},
        {"LocalDirName", FieldText(ini.LocalDirName)},
        {"Desc1", FieldText(ini.Desc1)},
        {"Desc2", FieldText(ini.Desc2)},
        {"Size", static_cast<std::int64_t>(ini.Size)},
        {"Ver2Files", ListTexts(ini.Ver2Files)},
        {"Ver1PreRenameFiles", ListTexts(ini.Ver1PreRenameFiles)},
        {"DeviceDir", FieldText(ini.DeviceDir)},
        {"AskDeviceDir", ini.AskDeviceDir},
    });
}
