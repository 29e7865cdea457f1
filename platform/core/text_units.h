// Lengths of UTF-8 text as the machines count them: the handheld counts UTF-16 units, the
// desktop counts bytes (its 8-bit character set).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/session.h"

namespace plat {

// Bytes of the UTF-8 character that starts at text[at]: 1 for a byte that starts none (or a
// sequence cut short), so walking by it always moves on. `at` must lie inside the text.
std::size_t Utf8CharLength(std::string_view text, std::size_t at);
// The code points of UTF-8 text; a byte that starts no character stands for itself.
std::vector<std::uint32_t> CodePointsOf(std::string_view text);
// The UTF-8 bytes of a code point.
std::string Utf8Of(std::uint32_t codePoint);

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
