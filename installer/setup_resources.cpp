/*
 * Gathers what setup loads by number into one table. The entries hold pointers and sizes, not
 * copies, so the templates, license literals, icon bytes and version data they refer to must last
 * as long as the table does.
 */
#include "installer/setup_resources.h"

#include <array>

#include "installer/assets/embedded.h"
#include "installer/license_text.h"
#include "installer/setup_dialogs.h"
#include "platform/windows/dialog.h"

namespace {

constexpr appkit::VersionEntry versionEntries[] = {
    {"FileDescription", "SETUP MFC Application"},
    {"InternalName", "SETUP"},
    {"OriginalFilename", "SETUP.EXE"},
    {"ProductName", "SETUP Application"},
};

// The index counts from 0 and the resource number from FirstLicenseString: String(0) makes string
// 1, String(6) string 7.
plat::ResourceEntry String(int index) {
    return {plat::RT_STRING, FirstLicenseString + index, licenseSections[index].data(),
            licenseSections[index].size()};
}

}  // namespace

const appkit::VersionInfo setupVersion = {"1.0.0.1", "1.0.0.1", versionEntries};

std::span<const plat::ResourceEntry> SetupResources() {
    static const plat::EmbeddedBytes icon = EmbeddedSetupIcon();
    // Built on the first call and kept for later ones, so the returned span stays valid. The 11
    // entries are 2 dialogs, 7 strings, the icon and the version.
    static const std::array<plat::ResourceEntry, 11> table = {{
        {plat::RT_DIALOG, WelcomeDialogId, &welcomeDialogTemplate, sizeof welcomeDialogTemplate},
        {plat::RT_DIALOG, LicenseDialogId, &licenseDialogTemplate, sizeof licenseDialogTemplate},
        String(0),
        String(1),
        String(2),
        String(3),
        String(4),
        String(5),
        String(6),
        {plat::RT_ICON, SetupIconId, icon.data, icon.size},
        {appkit::RT_VERSION, appkit::VS_VERSION_INFO, &setupVersion, sizeof setupVersion},
    }};
    // The String calls are written out one by one, so a changed section count stops the build here
    // until they and the array size follow.
    static_assert(LicenseSectionCount == 7);
    return table;
}
