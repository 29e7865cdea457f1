// Text values of the handheld's registry, sized the way the handheld sizes them: a text of n
// UTF-16 units takes (n + 1) * 2 bytes with its terminator.
//
// Stand-in: the storage layer is taking string overloads of exactly these two calls. Until they
// land they are built here over the byte calls; switching is the alias at the end of this file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/storage/registry.h"

namespace handheld_registry {

using plat::RegQueryValueEx;
using plat::RegSetValueEx;

// RegQueryValueEx() (text) :
//  Reads value `name` of `key`. *size on entry is the room in bytes as the handheld counts them;
//  on return it is what the value takes ((UTF-16 units + 1) * 2 for a text, 4 for a number).
//  *type (if given) gets the value's type. A REG_SZ value that fits sets *text (if given) to
//  its text; a value of another type leaves *text empty.
//  Returns ERROR_SUCCESS; ERROR_MORE_DATA when a text does not fit (*text unchanged);
//  ERROR_FILE_NOT_FOUND when there is no such value; any other registry error as it comes.
long RegQueryValueEx(plat::Hkey key, const std::string& name, std::uint32_t* reserved,
                     std::uint32_t* type, std::string* text, std::uint32_t* size);

// RegSetValueEx() (text) :
//  Writes `text` as the REG_SZ value `name` of `key`. `size` is the bytes to store as the
//  handheld counts them, terminator included: (UTF-16 units + 1) * 2 stores the whole text, less
//  stores the part that fits. Returns ERROR_SUCCESS or a registry error; ERROR_INVALID_PARAMETER
//  for a type other than REG_SZ.
long RegSetValueEx(plat::Hkey key, const std::string& name, std::uint32_t reserved,
                   std::uint32_t type, const std::string& text, std::uint32_t size);

// Bytes a text takes in the handheld's registry, terminator included.
std::uint32_t TextValueSize(const std::string& text);

}  // namespace handheld_registry

namespace reg = handheld_registry;
