// Modal dialogs of the application framework: a template of the program's resources run
// modally, with its text members exchanged with its controls.
#pragma once

#include <cstdint>
#include <string>

#include "platform/windows/dialog.h"

namespace appkit {

// One exchange between a dialog's members and its controls.
struct DataExchange {
    plat::Hwnd dialog = nullptr;
    bool saveAndValidate = false;  // false: members to controls; true: controls to members
};

// DdxText() :
//  Exchanges `value` with the text of control `id`: puts it into the control, or with
//  saveAndValidate reads the control's whole text back into it. A missing control is skipped.
void DdxText(DataExchange* dx, int id, std::string& value);

class Dialog {
  public:
    // The dialog of template `templateId` (an RT_DIALOG entry of the program's resources).
    explicit Dialog(int templateId);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // DoModal() :
    //  Runs the dialog modally, centred on the screen, and returns the identifier of the button
    //  that closed it: IDOK (1) for the default button or Enter, IDCANCEL (2) for "Cancel", Esc
    //  and the close box. Returns -1 when the dialog cannot be made (no such template, no
    //  running application), and 0 when the run ends while it is open. OK first takes the
    //  controls' contents back into the members.
    std::intptr_t DoModal();

  protected:
    // When the dialog opens: puts the members into the controls. Returns true to let the
    // dialog put the focus on its first tab stop.
    virtual bool OnInitDialog();
    // The member exchanges of the dialog; none here.
    virtual void DoDataExchange(DataExchange* dx);
    // Runs DoDataExchange in one direction. Returns false when no dialog is open.
    bool UpdateData(bool saveAndValidate);

    plat::Hwnd hwnd_ = nullptr;  // the open dialog, nullptr when none

  private:
    static std::intptr_t Proc(plat::Hwnd dialog, std::uint32_t message, plat::Wparam wParam,
                              plat::Lparam lParam);
    int templateId_;
};

}  // namespace appkit
