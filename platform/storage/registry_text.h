// The registry file's text form, REGEDIT4 style:
//
//   REGEDIT4
//
//   [HKEY_LOCAL_MACHINE\Software\Apps\Kelvorn]
//
//   [HKEY_CURRENT_USER\Software\Apps\Ornavel]
//   "SwapTime"=dword:0000001e
//   "LastFile"="\\Windows\\sunset.bmp"
//   @="default value"
//
// Pure functions on text and plain structs: no files, no locks. Key paths and value names
// compare ignoring ASCII case and keep the case they were first written with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Bounds that keep a damaged or hostile file (or caller) from growing without limit.
constexpr std::size_t kRegMaxKeyPath = 1024;        // bytes of a key path below its root
constexpr std::size_t kRegMaxKeyComponent = 255;    // bytes of one name between backslashes
constexpr std::size_t kRegMaxValueName = 255;       // bytes of a value name
constexpr std::size_t kRegMaxStringData = 65536;    // bytes of REG_SZ text, without its NUL
constexpr std::size_t kRegMaxFileSize = 16u << 20;  // bytes of the whole file

enum class RegRoot { LocalMachine, CurrentUser };

struct RegValue {
    std::string name;         // "" is the key's default value, written as @
    std::uint32_t type = 0;   // REG_SZ or REG_DWORD
    std::string text;         // REG_SZ: the text without its NUL
    std::uint32_t dword = 0;  // REG_DWORD
};

struct RegKey {
    RegRoot root = RegRoot::LocalMachine;
    std::string path;              // below the root, backslash-separated; "" is the root itself
    std::vector<RegValue> values;  // in the order they were first set
};

// Keys in file order: HKEY_LOCAL_MACHINE first, then by path ignoring case, a key's subkeys
// right after it. The functions below keep that order.
struct RegData {
    std::vector<RegKey> keys;
};

struct RegParseError {
    int line = 0;  // 1-based
    std::string what;
};

// ParseRegistryText() :
//  Reads the whole text of a registry file into *data. LF or CR LF line ends; blank lines and
//  blanks around a line are ignored; an empty text is an empty registry. A section that appears
//  twice is merged and a value set twice keeps the last data, as an import would.
//  Returns false with *error (line and reason) when any line is not understood; *data is then
//  unspecified. Never reads outside `text`.
bool ParseRegistryText(std::string_view text, RegData* data, RegParseError* error);

// FormatRegistryText() :
//  The file text of `data`: "REGEDIT4", a blank line, then each key as a section followed by
//  its values and a blank line. ParseRegistryText() gives `data` back.
std::string FormatRegistryText(const RegData& data);

// Name rules shared by the parser and the registry calls.
// A key path: names of 1..kRegMaxKeyComponent bytes separated by single backslashes, at most
// kRegMaxKeyPath bytes in all, no control characters; "" names the root.
bool ValidKeyPath(std::string_view path);
// A value name: at most kRegMaxValueName bytes, no control characters.
bool ValidValueName(std::string_view name);
// REG_SZ text: at most kRegMaxStringData bytes; no control characters but tab (the text
// form has one line per value).
bool ValidStringData(std::string_view text);

// Key paths and value names compare ignoring ASCII case.
bool RegNamesEqual(std::string_view a, std::string_view b);

// The key stored under exactly this path, or nullptr.
RegKey* FindKey(RegData* data, RegRoot root, std::string_view path);
const RegKey* FindKey(const RegData& data, RegRoot root, std::string_view path);
// Whether the key exists: stored itself, or the parent of a stored key, or a root.
bool KeyExists(const RegData& data, RegRoot root, std::string_view path);
// The stored key of that path, added in its place (with this spelling) when absent.
RegKey* AddKey(RegData* data, RegRoot root, std::string_view path);
// The spelling of an existing key as stored: each name as first written. Names of keys that
// do not exist yet keep the spelling given.
std::string StoredKeyPath(const RegData& data, RegRoot root, std::string_view path);

RegValue* FindValue(RegKey* key, std::string_view name);
const RegValue* FindValue(const RegKey& key, std::string_view name);

bool operator==(const RegValue& a, const RegValue& b);
bool operator==(const RegKey& a, const RegKey& b);
bool operator==(const RegData& a, const RegData& b);

}  // namespace plat
