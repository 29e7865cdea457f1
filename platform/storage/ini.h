// Reading of INI ("private profile") files by the rules of the desktop system's private-profile
// calls, because authors write their files (setup.ini) for those:
//  - section and key names match ignoring ASCII case;
//  - spaces and tabs around section names, keys and values are trimmed (blanks inside a value
//    stay), then one matching outer pair of double or single quotes is removed from a value;
//  - a line whose first non-blank character is ';' is a comment; a ';' later in a value is kept;
//  - "key=value" lines only: a line without '=' names no key;
//  - the first of duplicate keys wins, and only the first copy of a repeated section is
//    searched; text after a section's ']' is ignored (a '[' line without ']' names the section
//    up to the line's end);
//  - CR LF, LF and CR line ends all work, and the last line needs none; a UTF-8 byte-order mark
//    at the start is skipped; a value ends at a NUL byte.
// Nothing is ever written to the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// The largest file read; a larger one counts as missing.
constexpr std::size_t kMaxProfileFileSize = 1 << 20;

// FindProfileValue() :
//  Looks `key` up in `section` of the INI text `text`. Returns true with *value set (trimmed,
//  quotes removed) when the key is there, its value possibly empty; false when the section or
//  the key is missing (*value untouched). Never reads outside `text`.
bool FindProfileValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string* value);

// ProfileStringFromText() :
//  What GetPrivateProfileString() gives for a file holding `text` (an empty text stands for a
//  missing file).
std::uint32_t ProfileStringFromText(std::string_view text, std::string_view section,
                                    std::string_view key, std::string_view defaultText,
                                    char* buffer, std::uint32_t size);

// ProfileIntFromText() :
//  What GetPrivateProfileInt() gives for a file holding `text`.
std::uint32_t ProfileIntFromText(std::string_view text, std::string_view section,
                                 std::string_view key, int defaultValue);

// GetPrivateProfileString() :
//  Copies the value of `key` in `section` of the INI file `path` (read through the file layer,
//  so ".\setup.ini" on the desktop is in the start folder) into `buffer`, zero-terminated.
//  A missing file (also one that is no regular file or larger than kMaxProfileFileSize),
//  section or key gives `defaultText` with its trailing spaces removed; an empty value gives
//  the empty text, not the default. A value longer than size - 1 bytes keeps as many of its
//  first bytes as fit, never splitting a UTF-8 character.
//  Returns the number of bytes copied, without the terminator. With size 0 or no buffer
//  nothing is written and the result is 0. Never writes beyond buffer[size - 1], never waits
//  on a FIFO, never writes the file.
std::uint32_t GetPrivateProfileString(const std::string& section, const std::string& key,
                                      const std::string& defaultText, char* buffer,
                                      std::uint32_t size, const std::string& path);

// GetPrivateProfileInt() :
//  The value of `key` in `section` of the INI file `path` as an unsigned number: after leading
//  blanks an optional sign, then the decimal digits up to the first other character, modulo
//  2^32 (a '-' negates modulo 2^32). A value that does not start so with a digit gives 0, not
//  the default. A missing file, section or key, or an empty value, gives `defaultValue`
//  (modulo 2^32). Never fails otherwise.
std::uint32_t GetPrivateProfileInt(const std::string& section, const std::string& key,
                                   int defaultValue, const std::string& path);

}  // namespace plat
