/*
 * Finds one key in INI text and hands its value on as text or as a number. The calls that take a
 * path read the file afresh each time and pass its contents to the text functions, which both
 * search through FindProfileValue. A path that cannot be mapped leaves the contents empty, so no
 * section matches and the default is given. The search runs once from the top over views into the
 * caller's text and copies only the value it finds.
 */
#include "platform/storage/ini.h"

#include <cstring>

#include "platform/core/text_units.h"
#include "platform/storage/file.h"
#include "platform/storage/whole_file.h"

namespace plat {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Folds by hand so that the result does not depend on the locale and the bytes of non-ASCII UTF-8
// letters pass unchanged.
char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool NamesEqual(std::string_view a, std::string_view b) {
    // Folding keeps the length, so unequal sizes cannot match; this also keeps b[i] in range.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

// The next line of `text` from *pos (without its end), moving *pos past the line end.
std::string_view NextLine(std::string_view text, std::size_t* pos) {
    const std::size_t start = *pos;
    std::size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r')
        ++end;
    *pos = end;
    // At the end of the text *pos stays at text.size(), which ends the caller's loop; before that
    // each call moves it by at least one.
    if (end < text.size()) {
        *pos = end + 1;
        if (text[end] == '\r' && *pos < text.size() && text[*pos] == '\n') ++*pos;  // CR LF
    }
    return text.substr(start, end - start);
}

// A value as stored: cut at a NUL, one matching pair of outer quotes removed.
std::string_view CleanValue(std::string_view value) {
    // Cutting comes before the quote test, so "ab" in quotes followed by a NUL and more bytes
    // still loses its quotes.
    value = value.substr(0, value.find('\0'));
    // A lone quote is both front and back; without the size test, size() - 2 would wrap.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

std::uint32_t CopyOut(std::string_view text, char* buffer, std::uint32_t size) {
    if (buffer == nullptr || size == 0) return 0;
    // One byte is held back for the terminator: with size 4, abcdef is stored as abc and the
    // result is 3.
    const std::string kept = CutToMachineLength(text, size - 1, Machine::Desktop);
    std::memcpy(buffer, kept.data(), kept.size());
    buffer[kept.size()] = '\0';
    return static_cast<std::uint32_t>(kept.size());
}

std::string ReadProfileFile(const std::string& path) {
    std::string text;
    // A file that cannot be read, or is no small regular file, counts as missing.
    std::string host;
    if (MapPath(path, &host)) ReadWholeFile(host, kMaxProfileFileSize, &text, nullptr);
    return text;
}

}  // namespace

bool FindProfileValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string* value) {
    std::size_t pos = 0;
    // Left in place, the mark would hide the '[' of a header on the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
    bool inSection = false;
    while (pos < text.size()) {
        const std::string_view line = Trim(NextLine(text, &pos));
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // Only the first copy of the section counts: the next header ends the search.
            if (inSection) return false;
            std::string_view name = line.substr(1);
            name = name.substr(0, name.find(']'));  // what follows the ']' is ignored
            // Blanks inside the brackets go too, so "[ Setup ]" matches Setup; `section` itself is
            // not trimmed.
            inSection = NamesEqual(Trim(name), section);
            continue;
        }
        if (!inSection) continue;
        // The first '=' splits the line, so a=b=c gives key a the value b=c.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || !NamesEqual(Trim(line.substr(0, equals)), key)) {
            continue;
        }
        *value = std::string(CleanValue(Trim(line.substr(equals + 1))));
        return true;
    }
    return false;
}

std::uint32_t ProfileStringFromText(std::string_view text, std::string_view section,
                                    std::string_view key, std::string_view defaultText,
                                    char* buffer, std::uint32_t size) {
    std::string value;
    if (FindProfileValue(text, section, key, &value)) return CopyOut(value, buffer, size);
    // The default does not pass through CleanValue: its quotes, leading blanks and trailing tabs
    // stay.
    defaultText = defaultText.substr(0, defaultText.find('\0'));
    while (!defaultText.empty() && defaultText.back() == ' ')
        defaultText.remove_suffix(1);
    return CopyOut(defaultText, buffer, size);
}

std::uint32_t ProfileIntFromText(std::string_view text, std::string_view section,
                                 std::string_view key, int defaultValue) {
    std::string value;
    // A value of just two quotes is empty by now, so it gives the default as well.
    if (!FindProfileValue(text, section, key, &value) || value.empty()) {
        return static_cast<std::uint32_t>(defaultValue);
    }
    std::size_t i = 0;
    // Removing quotes can expose blanks that the earlier trim could not reach, as in " 7" written
    // with its quotes.
    while (i < value.size() && IsBlank(value[i]))
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
        negative = value[i] == '-';
        ++i;
    }
    std::uint32_t number = 0;  // wraps modulo 2^32, as the desktop's does
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        // Unsigned arithmetic makes the wrap well defined: 4294967297 gives 1.
        number = number * 10u + static_cast<std::uint32_t>(value[i] - '0');
    }
    // "-1" gives 4294967295, which a caller converting to int sees as -1.
    return negative ? 0u - number : number;
}

std::uint32_t GetPrivateProfileString(const std::string& section, const std::string& key,
                                      const std::string& defaultText, char* buffer,
                                      std::uint32_t size, const std::string& path) {
    // The temporary text lives until the full expression ends, so the view of it stays valid
    // during the call.
    return ProfileStringFromText(ReadProfileFile(path), section, key, defaultText, buffer, size);
}

std::uint32_t GetPrivateProfileInt(const std::string& section, const std::string& key,
                                   int defaultValue, const std::string& path) {
    return ProfileIntFromText(ReadProfileFile(path), section, key, defaultValue);
}

}  // namespace plat
