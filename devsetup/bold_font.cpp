#include "devsetup/bold_font.h"

#include <vector>

#include "platform/drawing/gdi.h"
#include "platform/windows/window.h"

namespace {

// The fonts made, kept for the run: the pages' controls use them while the pages are open.
std::vector<plat::Hfont> boldFonts;

}  // namespace

void MakeBoldFont(plat::Hwnd control, bool larger) {
    auto font = reinterpret_cast<plat::Hfont>(plat::SendMessage(control, plat::WM_GETFONT, 0, 0));
    plat::LogFont description;
    if (font == nullptr || plat::GetObject(font, sizeof description, &description) == 0) return;
    description.weight = plat::FW_BOLD;
    if (larger) description.height += 30;
    plat::Hfont bold = plat::CreateFontIndirect(&description);
    boldFonts.push_back(bold);
    plat::SendMessage(control, plat::WM_SETFONT, reinterpret_cast<plat::Wparam>(bold), 1);
}

void ReleaseBoldFonts() {
    for (plat::Hfont font : boldFonts)
        plat::DeleteObject(font);
    boldFonts.clear();
}
