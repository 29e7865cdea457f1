// The registry file parser on arbitrary bytes: it never crashes or reads outside its input,
// and whatever it accepts formats to a text that parses back to the same data and the same
// text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/storage/registry_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    plat::RegData data;
    plat::RegParseError error;
    if (!plat::ParseRegistryText(text, &data, &error)) {
        if (error.line < 1) std::abort();
        return 0;
    }
    const std::string formatted = plat::FormatRegistryText(data);
    plat::RegData again;
    if (!plat::ParseRegistryText(formatted, &again, &error)) {
        std::fprintf(stderr, "formatted text fails at line %d: %s\n", error.line,
                     error.what.c_str());
        std::abort();
    }
    if (!(again == data) || plat::FormatRegistryText(again) != formatted) {
        std::fprintf(stderr, "format then parse changed the data\n");
        std::abort();
    }
    return 0;
}
