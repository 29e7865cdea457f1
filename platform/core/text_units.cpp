/*
 * Steps through UTF-8 text one character at a time to decode, measure or cut it. The walks share
 * Utf8CharLength, so they agree on where a character starts, and since it never returns 0 they
 * always reach the end, even in malformed text. Lengths are UTF-16 units for the handheld and
 * bytes otherwise.
 */
#include "platform/core/text_units.h"

namespace plat {

// The index must be below the text's size. The lead byte's top bits give the length: 0xE2 shifted
// right by 4 is 0xE, so 3 bytes.
std::size_t Utf8CharLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 1;
    // A sequence cut off by the end of the text, or lacking a continuation byte, counts as a
    // single byte.
    if (i + n > text.size()) return 1;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    }
    return n;
}

std::vector<std::uint32_t> CodePointsOf(std::string_view text) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8CharLength(text, i);
        auto c = static_cast<std::uint32_t>(static_cast<unsigned char>(text[i]));
        if (n > 1) {
            // Keeps the lead byte's payload bits. For E2 82 AC the mask is 0x0F, leaving 2; the
            // next two bytes add six bits each and give 0x20AC. A malformed byte skips this and
            // stands for its own value.
            c &= 0x7Fu >> n;
            for (std::size_t k = 1; k < n; ++k)
                c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out.push_back(c);
        i += n;
    }
    return out;
}

// The reverse of the decoding, for code points up to 0x10FFFF: 0x20AC becomes E2 82 AC.
std::string Utf8Of(std::uint32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8CharLength(text, i);
        // Four-byte characters lie above 0xFFFF and need a surrogate pair in UTF-16.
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
        const std::size_t n = Utf8CharLength(text, end);
        const std::size_t cost = machine == Machine::Handheld ? (n == 4 ? 2 : 1) : n;
        // Stops before a character that would pass the limit, so none is split: for "a" and a
        // four-byte character, a limit of 2 on the handheld keeps only "a", and 3 keeps both.
        if (used + cost > units) break;
        used += cost;
        end += n;
    }
    return std::string(text.substr(0, end));
}

}  // namespace plat
