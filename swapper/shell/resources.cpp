/*
 * Gathers the program's strings, dialogs, menu, pictures and icon into one table, each entry found
 * by its type and id. The entries point at data defined elsewhere and give its size, so that data
 * must outlive the table. The table is the module's resource list, from which the other code loads
 * what it needs by number.
 */
#include "swapper/shell/resources.h"

#include <cstring>
#include <vector>

#include "platform/windows/dialog.h"
#include "platform/windows/menu.h"
#include "swapper/assets/embedded.h"
#include "swapper/rotation/status_dialog.h"
#include "swapper/settings/config_dialog.h"
#include "swapper/settings/strings.h"
#include "swapper/shell/dialogs.h"

namespace {

using namespace plat;

// An item without text is a separator, and its id of 0 is no command. The other ids reach
// OnCommand in the main window.
constexpr MenuItemTemplate TrayItems[] = {
    {"&Swap Desktop Bitmap", SwapCommand},
    {"&Configure...", ConfigureCommand},
    {nullptr, 0, MF_SEPARATOR},
    {"&About...", AboutCommand},
    {nullptr, 0, MF_SEPARATOR},
    {"E&xit", ExitCommand},
};
// The bar exists only to hold the items as its submenu 0, which StartUp fetches as the popup menu.
constexpr MenuItemTemplate TrayBar[] = {{"Ornavel", 0, MF_POPUP, TrayItems}};
constexpr MenuTemplate TrayMenu{TrayBar};

// The size leaves out the closing null: the tray tip counts as 30 bytes.
ResourceEntry String(int id, const char* text) {
    return {RT_STRING, id, text, std::strlen(text)};
}

std::vector<ResourceEntry> Table() {
    std::vector<ResourceEntry> table = {
        String(ProductNameString, ProductNameText),
        String(RegistryKeyFailedString, RegistryKeyFailedText),
        String(HomeDirectoryMissingString, HomeDirectoryMissingText),
        String(CompressingString, CompressingText),
        String(CheckingString, CheckingText),
        String(DecompressingString, DecompressingText),
        String(TrayTipString, TrayTipText),
        String(DeletingString, DeletingText),
        {RT_DIALOG, StatusDialogId, &statusDialogTemplate, sizeof(DialogTemplate)},
        {RT_DIALOG, AboutDialogId, &aboutDialogTemplate, sizeof(DialogTemplate)},
        {RT_DIALOG, ConfigDialogId, &configDialogTemplate, sizeof(DialogTemplate)},
        {RT_MENU, TrayMenuId, &TrayMenu, sizeof(TrayMenu)},
    };
    for (int id : {ProductPicture8, ProductPicture2}) {
        const plat::EmbeddedBytes picture = EmbeddedProductPicture(id);
        table.push_back({RT_BITMAP, id, picture.data, picture.size});
    }
    const plat::EmbeddedBytes icon = EmbeddedTrayIcon();
    table.push_back({RT_ICON, TrayIconResource, icon.data, icon.size});
    return table;
}

}  // namespace

std::span<const plat::ResourceEntry> OrnavelResources() {
    // Built on the first call and not changed afterwards, so the returned span stays valid.
    static const std::vector<plat::ResourceEntry> table = Table();
    return table;
}
