/*
 * Describes the wizard's pages as constant data and offers them, with the icon, as one resource
 * table. Each array of items lists a page's controls, a template adds the frame, size and font,
 * and Table() files the templates under their page numbers. The table points at the templates, so
 * they have to live as long as it does, which their place at namespace scope ensures. The page
 * procedures find the controls by the identifiers given here, so the two must agree.
 */
#include "devsetup/pages.h"

#include <vector>

#include "devsetup/assets/embedded.h"
#include "platform/windows/dialog.h"
#include "platform/windows/msgbox.h"

namespace {

using namespace plat;

// WS_VISIBLE is shared by all three pages, which is why the device-folder page has to hide itself
// when it should not be seen. DS_SETFONT makes the font name and size in the templates count.
constexpr std::uint32_t PageStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
constexpr char Notice[] = "Installer of the Kelvorn bundle project";
constexpr char Font[] = "MS Sans Serif";

// The texts of 1001 to 1003 are replaced when a page opens.
constexpr DialogItem Welcome[] = {
    {WC_STATIC, "108", IDC_STATIC, SS_ICON, 7, 7, 20, 20},
    {WC_STATIC, "Application", IdTitle, SS_CENTER | SS_NOPREFIX, 32, 7, 212, 16},
    {WC_STATIC, Notice, IdNotice, SS_CENTER, 32, 24, 212, 8},
    {WC_STATIC, "Description", IdDesc1, SS_LEFT | SS_NOPREFIX, 7, 39, 262, 27},
    {WC_STATIC, "Description", IdDesc2, SS_LEFT | SS_NOPREFIX, 7, 68, 262, 27},
    {WC_BUTTON, "Next >>", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 164, 103, 50, 14},
    {WC_BUTTON, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 219, 103, 50, 14},
};

// The order of the items is also the tab order: the edit field is the first with WS_TABSTOP and so
// gets the focus, then "Finish", then "Cancel". The title has SS_NOPREFIX because an application's
// name is put there, and an "&" in it should show as itself and not underline the next letter.
constexpr DialogItem DeviceFolder[] = {
    {WC_STATIC, "108", IDC_STATIC, SS_ICON, 7, 7, 20, 20},
    {WC_STATIC, "Application", IdTitle, SS_CENTER | SS_NOPREFIX, 31, 7, 212, 16},
    {WC_STATIC, Notice, IdNotice, SS_CENTER, 31, 24, 212, 8},
    {WC_STATIC, "Choose the directory on your H/PC where you want to install this application.",
     IDC_STATIC, SS_LEFT, 7, 40, 262, 16},
    {WC_STATIC, "Installation directory:", IDC_STATIC, SS_LEFT, 7, 57, 262, 11},
    {WC_EDIT, nullptr, IdFolder, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 14, 70, 255, 14},
    {WC_BUTTON, "Finish", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 164, 103, 50, 14},
    {WC_BUTTON, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 219, 103, 50, 14},
};

// The longer explanation ends at 39 + 37 = 76, so the edit field sits at 79 here, not at 70, and
// ends at 93, above the buttons at 103. IdFolder is used again, so FolderText() serves both folder
// pages.
constexpr DialogItem LocalFolder[] = {
    {WC_STATIC, "108", IDC_STATIC, SS_ICON, 7, 7, 20, 20},
    {WC_STATIC, "Application", IdTitle, SS_CENTER | SS_NOPREFIX, 31, 7, 212, 16},
    {WC_STATIC, Notice, IdNotice, SS_CENTER, 31, 24, 212, 8},
    {WC_STATIC,
     "The application .cab files will be copied to your local machine so that CEAppManager "
     "can then install or remove the program without you having to re-run this setup "
     "program. Choose the location where you want the local copy of the .cab files to be:",
     IDC_STATIC, SS_LEFT, 7, 39, 262, 37},
    {WC_EDIT, nullptr, IdFolder, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 14, 79, 255, 14},
    {WC_BUTTON, "Finish", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 164, 103, 50, 14},
    {WC_BUTTON, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 219, 103, 50, 14},
};

// The size follows from the items: the buttons end at 219 + 50 = 269 across and 103 + 14 = 117
// down, and 276 by 124 leaves a margin of 7 on both sides, the same as at the left and top.
constexpr DialogTemplate WelcomeTemplate{PageStyle, 0, 0, 0, 276, 124, "Setup", Font, 8, Welcome};
constexpr DialogTemplate DeviceFolderTemplate{PageStyle,       0,    0, 0,           276, 124,
                                              "Setup Options", Font, 8, DeviceFolder};
constexpr DialogTemplate LocalFolderTemplate{PageStyle,       0,    0, 0,          276, 124,
                                             "Setup Options", Font, 8, LocalFolder};

std::vector<ResourceEntry> Table() {
    const plat::EmbeddedBytes icon = EmbeddedSetupIcon();
    return {
        {RT_DIALOG, WelcomePage, &WelcomeTemplate, sizeof WelcomeTemplate},
        {RT_DIALOG, DeviceFolderPage, &DeviceFolderTemplate, sizeof DeviceFolderTemplate},
        {RT_DIALOG, LocalFolderPage, &LocalFolderTemplate, sizeof LocalFolderTemplate},
        {RT_GROUP_ICON, SetupIcon, icon.data, icon.size},
    };
}

}  // namespace

std::span<const ResourceEntry> DevsetupResources() {
    // Built on the first call and kept for the run. The returned span merely points into the
    // vector, so a table without `static` would leave it dangling.
    static const std::vector<ResourceEntry> table = Table();
    return table;
}
