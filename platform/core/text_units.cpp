#include "platform/core/text_units.h"

namespace plat {

namespace {

// Length in bytes of the UTF-8 sequence starting at text[i], or 1 for a byte that starts none.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 1;
    if (i + n > text.size()) return 1;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    }
    return n;
}

}  // namespace

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = SequenceLength(text, i);
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

std::size_t MachineLength(std::string_view text, Machine machine) {
    return machine == Machine::Handheld ? Utf16Length(text) : text.size();
}

std::string CutToMachineLength(std::string_view text, std::size_t units, Machine machine) {
    std::size_t used = 0;
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t n = SequenceLength(text, end);
        const std::size_t cost = machine == Machine::Handheld ? (n == 4 ? 2 : 1) : n;
        if (used + cost > units) break;
        used += cost;
        end += n;
    }
    return std::string(text.substr(0, end));
}

}  // namespace plat
