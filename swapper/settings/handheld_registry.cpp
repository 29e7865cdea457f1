/*
 * Converts between the handheld's text sizes, two bytes per UTF-16 unit, and the byte calls of the
 * storage layer, which hold the text as bytes with one NUL. Reading asks for the stored size,
 * fetches the bytes and then measures the text against the caller's room; writing turns the
 * caller's size back into units and cuts the text to them.
 */
#include "swapper/settings/handheld_registry.h"

#include "platform/core/text_units.h"

namespace handheld_registry {

// "abc" takes (3 + 1) * 2 = 8 bytes, an empty text 2.
std::uint32_t TextValueSize(const std::string& text) {
    return static_cast<std::uint32_t>((plat::Utf16Length(text) + 1) * 2);
}

long RegQueryValueEx(plat::Hkey key, const std::string& name, std::uint32_t* reserved,
                     std::uint32_t* type, std::string* text, std::uint32_t* size) {
    // The size is both the room on entry and the answer on return, so it cannot be left out.
    if (size == nullptr) return plat::ERROR_INVALID_PARAMETER;
    // The value may change between asking its size and reading it: ask again then.
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::uint32_t storedType = plat::REG_NONE;
        std::uint32_t bytes = 0;
        long status = plat::RegQueryValueEx(key, name, reserved, &storedType, nullptr, &bytes);
        if (status != plat::ERROR_SUCCESS) return status;
        if (type != nullptr) *type = storedType;
        if (storedType != plat::REG_SZ) {
            *size = bytes;
            if (text != nullptr) text->clear();
            return plat::ERROR_SUCCESS;
        }
        std::string data(bytes, '\0');
        status = plat::RegQueryValueEx(key, name, reserved, &storedType,
                                       reinterpret_cast<std::uint8_t*>(data.data()), &bytes);
        // The value grew or changed its type since its size was asked, so the buffer no longer
        // suits it.
        if (status == plat::ERROR_MORE_DATA || storedType != plat::REG_SZ) continue;
        if (status != plat::ERROR_SUCCESS) return status;
        // For "abc" the byte call reports 4, leaving 3; a value of no bytes at all gives an empty
        // text.
        data.resize(bytes > 0 ? bytes - 1 : 0);  // without its NUL
        const std::uint32_t need = TextValueSize(data);
        const std::uint32_t room = *size;
        *size = need;
        if (text == nullptr) return plat::ERROR_SUCCESS;
        if (need > room) return plat::ERROR_MORE_DATA;
        *text = std::move(data);
        return plat::ERROR_SUCCESS;
    }
    return plat::ERROR_MORE_DATA;
}

long RegSetValueEx(plat::Hkey key, const std::string& name, std::uint32_t reserved,
                   std::uint32_t type, const std::string& text, std::uint32_t size) {
    if (type != plat::REG_SZ) return plat::ERROR_INVALID_PARAMETER;
    // A size of 8 gives 4 units, more than the 3 of "abc", so all of it is stored; a size of 4
    // keeps "ab".
    const std::size_t units = size / 2;
    const std::string stored = units > plat::Utf16Length(text)
                                   ? text
                                   : plat::CutToMachineLength(text, units, plat::Machine::Handheld);
    // The size passed on counts stored bytes and the NUL that c_str() supplies, not handheld
    // units.
    return plat::RegSetValueEx(key, name, reserved, plat::REG_SZ,
                               reinterpret_cast<const std::uint8_t*>(stored.c_str()),
                               static_cast<std::uint32_t>(stored.size() + 1));
}

}  // namespace handheld_registry
