/*
 * Lays out the two pages as constant tables of controls and connects the license text with its
 * edit. Each template refers to its item table, and the program's resources offer the templates
 * under the numbers that the dialog constructors pass to their base class.
 */
#include "installer/setup_dialogs.h"

#include "installer/setup_texts.h"
#include "platform/windows/msgbox.h"

namespace {

using namespace plat;

// Shared by both pages. DS_SETFONT makes the font name and size in the templates count.
constexpr std::uint32_t PageStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT;

// Positions in dialog units of a 348 by 177 page.
constexpr DialogItem welcomeItems[] = {
    {WC_BUTTON, WelcomeFrameTitle, IDC_STATIC, BS_GROUPBOX, 19, 13, 308, 145},
    {WC_STATIC, "129", IDC_STATIC, SS_ICON, 58, 41, 21, 20},
    {WC_STATIC, WelcomeGreeting, IDC_STATIC, SS_CENTER, 92, 36, 197, 30},
    {WC_STATIC, MakerNotice, IDC_STATIC, SS_CENTER, 46, 79, 254, 12},
    {WC_STATIC, CopyWarning, IDC_STATIC, SS_LEFT, 42, 96, 263, 30},
    {WC_BUTTON, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 99, 134, 50, 14},
    {WC_BUTTON, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 197, 134, 50, 14},
    {WC_STATIC, "Build 0613", IDC_STATIC, SS_RIGHT | WS_DISABLED, 274, 145, 47, 8},
    {WC_STATIC, SupportLine, IDC_STATIC, SS_CENTER, 19, 161, 307, 10},
};

constexpr DialogItem licenseItems[] = {
    {WC_EDIT, nullptr, LicenseTextEdit,
     ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN |
         WS_TABSTOP,
     25, 26, 295, 102},
    {WC_BUTTON, "I agree", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 99, 134, 50, 14},
    {WC_BUTTON, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 197, 134, 50, 14},
    {WC_STATIC, SupportLine, IDC_STATIC, SS_CENTER, 19, 161, 307, 10},
};

}  // namespace

// Dialog units scale with the font, so another font or size here would resize the page and
// everything on it.
const plat::DialogTemplate welcomeDialogTemplate = {
    PageStyle, 0, 0, 0, 348, 177, WelcomeCaption, "MS Sans Serif", 8, welcomeItems};

const plat::DialogTemplate licenseDialogTemplate = {
    PageStyle, 0, 0, 0, 348, 177, LicenseCaption, "MS Sans Serif", 8, licenseItems};

bool LicenseDialog::OnInitDialog() {
    return Dialog::OnInitDialog();
}

void LicenseDialog::DoDataExchange(appkit::DataExchange* dx) {
    appkit::DdxText(dx, LicenseTextEdit, licenseText);
}
