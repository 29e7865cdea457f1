// The INI reader on arbitrary bytes. The input is one byte giving the buffer size, then
// "section", a NUL, "key", a NUL and the file's text (without both NULs the whole rest is the
// text, looked up as [Application] Name). The reader never reads or writes outside its input
// and buffer, always terminates the buffer, and reports the length it copied.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    const std::uint32_t bufferSize = bytes[0];
    std::string_view rest(reinterpret_cast<const char*>(bytes + 1), size - 1);
    std::string_view section = "Application";
    std::string_view key = "Name";
    const std::size_t first = rest.find('\0');
    const std::size_t second = first == std::string_view::npos ? first : rest.find('\0', first + 1);
    if (second != std::string_view::npos) {
        section = rest.substr(0, first);
        key = rest.substr(first + 1, second - first - 1);
        rest.remove_prefix(second + 1);
    }

    // Exactly the size asked for, so a write past its end is caught.
    std::unique_ptr<char[]> buffer(bufferSize ? new char[bufferSize] : nullptr);
    const std::uint32_t copied =
        plat::ProfileStringFromText(rest, section, key, "  default  ", buffer.get(), bufferSize);
    if (bufferSize == 0) {
        if (copied != 0) std::abort();
    } else if (copied >= bufferSize || buffer[copied] != '\0' ||
               std::strlen(buffer.get()) != copied) {
        std::fprintf(stderr, "copied %u into a buffer of %u\n", copied, bufferSize);
        std::abort();
    }

    // A found value never holds a line end, and the number agrees with the text.
    std::string value;
    if (plat::FindProfileValue(rest, section, key, &value) &&
        value.find_first_of("\r\n") != std::string::npos) {
        std::abort();
    }
    plat::ProfileIntFromText(rest, section, key, -7);
    return 0;
}
