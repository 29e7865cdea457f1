/*
 * Runs a dialog template modally and ties its window to a C++ object. DoModal passes the object as
 * the creation parameter, and Proc stores it in the window's user data at WM_INITDIALOG so that
 * later messages can find it. Text moves both ways through the virtual DoDataExchange: into the
 * controls on opening, back into the members on OK.
 */
#include "installer/framework/dialog.h"

#include "installer/framework/app.h"
#include "platform/windows/msgbox.h"
#include "platform/windows/window.h"

namespace appkit {

namespace {

// Dialogs open in the middle of the screen, whatever their template says.
void CentreOnScreen(plat::Hwnd dialog) {
    plat::Rect frame;
    if (!plat::GetWindowRect(dialog, &frame)) return;
    // A frame larger than the screen gives a negative offset: 300 wide on 240 gives -30, which is
    // raised to 0 so that the top left corner stays visible.
    const int x = (plat::GetSystemMetrics(plat::SM_CXSCREEN) - frame.Width()) / 2;
    const int y = (plat::GetSystemMetrics(plat::SM_CYSCREEN) - frame.Height()) / 2;
    plat::SetWindowPos(dialog, nullptr, x < 0 ? 0 : x, y < 0 ? 0 : y, 0, 0,
                       plat::SWP_NOSIZE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
}

}  // namespace

void DdxText(DataExchange* dx, int id, std::string& value) {
    plat::Hwnd control = plat::GetDlgItem(dx->dialog, id);
    if (control == nullptr) return;
    if (dx->saveAndValidate) {
        value = plat::GetWindowText(control);
    } else {
        plat::SetWindowText(control, value);
    }
}

Dialog::Dialog(int templateId) : templateId_(templateId) {}

Dialog::~Dialog() = default;

std::intptr_t Dialog::DoModal() {
    if (AppInstance() == nullptr) return -1;
    const std::intptr_t result = plat::DialogBoxParam(AppInstance(), templateId_, nullptr, Proc,
                                                      reinterpret_cast<plat::Lparam>(this));
    // The handle is stale once the modal call returns; clearing it makes UpdateData return false
    // again.
    hwnd_ = nullptr;
    return result;
}

bool Dialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void Dialog::DoDataExchange(DataExchange*) {}

bool Dialog::UpdateData(bool saveAndValidate) {
    if (hwnd_ == nullptr) return false;
    DataExchange dx{hwnd_, saveAndValidate};
    DoDataExchange(&dx);
    return true;
}

std::intptr_t Dialog::Proc(plat::Hwnd dialog, std::uint32_t message, plat::Wparam wParam,
                           plat::Lparam lParam) {
    auto* self = static_cast<Dialog*>(plat::GetWindowUserData(dialog));
    switch (message) {
        case plat::WM_INITDIALOG:
            self = reinterpret_cast<Dialog*>(lParam);
            plat::SetWindowUserData(dialog, self);
            // Must be set before OnInitDialog, whose UpdateData does nothing while the handle is
            // null.
            self->hwnd_ = dialog;
            CentreOnScreen(dialog);
            return self->OnInitDialog() ? 1 : 0;
        case plat::WM_COMMAND:
            // Commands that arrive before WM_INITDIALOG has stored the object find no self and are
            // left unhandled.
            if (self == nullptr || plat::HiWord(wParam) != plat::BN_CLICKED) return 0;
            if (plat::LoWord(wParam) == plat::IDOK) {
                // The texts are read while the controls still exist; Cancel skips this, so the
                // members keep their old values.
                self->UpdateData(true);
                plat::EndDialog(dialog, plat::IDOK);
                return 1;
            }
            if (plat::LoWord(wParam) == plat::IDCANCEL) {
                plat::EndDialog(dialog, plat::IDCANCEL);
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

}  // namespace appkit
