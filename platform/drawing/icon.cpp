// Icons from a program's resources.
#include "platform/core/resources.h"
#include "platform/drawing/gdi.h"
#include "platform/drawing/gdi_objects.h"

namespace plat {

Hicon LoadIcon(Hinstance instance, ResName name) {
    const ResourceEntry* entry = FindEntry(instance, name, RT_GROUP_ICON);
    if (entry == nullptr) entry = FindEntry(instance, name, RT_ICON);
    if (entry == nullptr) return nullptr;
    auto* icon = new GdiObj;
    icon->kind = GdiObj::Kind::Icon;
    icon->stock = true;
    icon->iconData = static_cast<const std::uint8_t*>(entry->data);
    icon->iconSize = entry->size;
    return icon;
}

}  // namespace plat
