// Icons and bitmaps from a program's resources.
#include <map>
#include <mutex>

#include "platform/core/resources.h"
#include "platform/drawing/bitmap_file.h"
#include "platform/drawing/detail.h"
#include "platform/drawing/gdi.h"
#include "platform/drawing/gdi_objects.h"

namespace plat {

Hicon LoadIcon(Hinstance instance, ResName name) {
    if (instance == nullptr && name.name == nullptr) return StockIcon(name.id);
    const ResourceEntry* entry = FindEntry(instance, name, RT_GROUP_ICON);
    if (entry == nullptr) entry = FindEntry(instance, name, RT_ICON);
    if (entry == nullptr) return nullptr;
    // One icon per resource, however often it is loaded: it lives as long as the program.
    static auto& mutex = *new std::mutex;  // outlives every thread
    static auto& icons = *new std::map<const ResourceEntry*, GdiObj*>;
    std::lock_guard lock(mutex);
    GdiObj*& icon = icons[entry];
    if (icon == nullptr) {
        icon = new GdiObj;
        icon->kind = GdiObj::Kind::Icon;
        icon->stock = true;
        icon->iconData = static_cast<const std::uint8_t*>(entry->data);
        icon->iconSize = entry->size;
    }
    return icon;
}

bool GetIconSize(Hicon icon, int* width, int* height) {
    if (icon == nullptr || icon->kind != GdiObj::Kind::Icon) return false;
    Picture picture;
    if (!DecodePackedBitmap(icon->iconData, icon->iconSize, &picture, nullptr)) return false;
    if (width != nullptr) *width = picture.width;
    if (height != nullptr) *height = picture.height;
    return true;
}

bool DestroyIcon(Hicon icon) {
    // Icons point into the program's resources, which live as long as the program.
    return icon != nullptr && icon->kind == GdiObj::Kind::Icon;
}

}  // namespace plat
