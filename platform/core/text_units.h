// Lengths of UTF-8 text as the machines count them: the handheld counts UTF-16 units, the
// desktop counts bytes (its 8-bit character set).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/session.h"

namespace plat {

// Number of UTF-16 units of the text (a character above U+FFFF counts two). Bytes that are no
// valid UTF-8 count one unit each.
std::size_t Utf16Length(std::string_view text);

// The text's length in the units of `machine`: UTF-16 units on the handheld, bytes on the
// desktop.
std::size_t MachineLength(std::string_view text, Machine machine);

// The longest prefix of `text` of at most `units` machine units that ends on a character
// boundary.
std::string CutToMachineLength(std::string_view text, std::size_t units, Machine machine);

}  // namespace plat
