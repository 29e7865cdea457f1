/*
 * Turns registry text into a sorted in-memory key list and back, and looks up, adds and compares
 * entries in that list. ParseRegistryText cuts the text into lines and hands them to one Parser,
 * which remembers the current section between calls and fills the caller's data at the very end,
 * sorted. FindKey and AddKey search by halving and so depend on that order, which AddKey keeps
 * when it inserts. Names match without regard to ASCII case, yet the spelling first stored is the
 * one kept and written back.
 */
#include "platform/storage/registry_text.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/storage/registry.h"

namespace plat {
namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kLocalMachine = "HKEY_LOCAL_MACHINE";
constexpr std::string_view kCurrentUser = "HKEY_CURRENT_USER";

// Folds ASCII letters alone, whatever the locale. Bytes of multi-byte UTF-8 characters pass
// unchanged, so names that differ in the case of an accented letter are different names.
char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Folded(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = Fold(c);
    return out;
}

bool IsControl(char c) {
    // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20 without
    // this cast, which would refuse UTF-8 text.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Ordering key of a path: folded, with the separator below every other byte so that a key's
// subkeys follow it directly.
int PathByte(char c) {
    // The + 1 leaves 0 to the separator alone. In plain byte order "A B" would come between "A"
    // and "A\B", since a space (0x20) is below a backslash (0x5C); here the order is "A", "A\B",
    // "A B".
    return c == '\\' ? 0 : static_cast<unsigned char>(Fold(c)) + 1;
}

bool PathLess(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = PathByte(a[i]);
        const int y = PathByte(b[i]);
        if (x != y) return x < y;
    }
    // With one path a prefix of the other, the shorter goes first, so a key comes before its
    // subkeys.
    return a.size() < b.size();
}

bool KeyLess(const RegKey& a, RegRoot root, std::string_view path) {
    if (a.root != root) return a.root < root;
    return PathLess(a.path, path);
}

bool HasPrefixNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && RegNamesEqual(s.substr(0, prefix.size()), prefix);
}

// Whether `path` is `key` itself or lies below it.
bool AtOrBelow(std::string_view path, std::string_view key) {
    if (!HasPrefixNoCase(path, key)) return false;
    // A matching prefix is not enough: "Software" starts with "Soft" but has 'w' at index 4, not a
    // separator, so it is not below it. An empty key is the root, which holds every path.
    return path.size() == key.size() || key.empty() || path[key.size()] == '\\';
}

// Escapes the two characters ReadQuoted accepts after a backslash. Control characters go out as
// they are, so a line feed in the text would split the line and make the result unreadable to the
// parser.
void AppendQuoted(std::string* out, std::string_view text) {
    out->push_back('"');
    for (char c : text) {
        if (c == '\\' || c == '"') out->push_back('\\');
        out->push_back(c);
    }
    out->push_back('"');
}

// Reads a quoted string at the start of *rest (which starts with the opening quote) and
// removes it from *rest. False with *what set when it is malformed.
bool ReadQuoted(std::string_view* rest, std::string* text, std::string* what) {
    // Starts behind the opening quote. From "a\"b"=1 the text becomes a"b and =1 is left in *rest.
    // On failure *rest is unchanged, but *text may hold the part read so far.
    std::size_t i = 1;
    text->clear();
    while (i < rest->size()) {
        const char c = (*rest)[i];
        if (c == '"') {
            rest->remove_prefix(i + 1);
            return true;
        }
        if (c == '\\') {
            // A backslash as the last character has nothing to escape, so it is reported as a
            // missing closing quote.
            if (i + 1 >= rest->size()) break;
            const char e = (*rest)[i + 1];
            if (e != '\\' && e != '"') {
                *what = IsControl(e) ? "control character in string"
                                     : std::string("unknown escape \\") + e + " in string";
                return false;
            }
            text->push_back(e);
            i += 2;
            continue;
        }
        text->push_back(c);
        ++i;
    }
    *what = "string without its closing quote";
    return false;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a character that passed IsHex; 'F' folds to 'f' and gives 15.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    return Fold(c) - 'a' + 10;
}

// "dword:" followed by one to eight hex digits.
bool ReadDword(std::string_view digits, std::uint32_t* value) {
    // Eight digits fill 32 bits exactly; a ninth would push the first one out of the value
    // unnoticed.
    if (digits.empty() || digits.size() > 8) return false;
    std::uint32_t v = 0;
    for (char c : digits) {
        if (!IsHex(c)) return false;
        // Each digit moves the earlier ones up four bits: "1f" gives 1, then 16 + 15 = 31.
        v = (v << 4) | static_cast<std::uint32_t>(HexValue(c));
    }
    *value = v;
    return true;
}

struct ParsedKey {
    RegKey key;
    // Spares a scan of all the key's values for each line read. The positions hold because parsing
    // appends or overwrites values and does not remove or reorder them.
    std::unordered_map<std::string, std::size_t> valueIndex;  // folded name -> index
};

// Section() selects the key that later Value() calls fill, and Finish() comes last, once, because
// it moves the keys out.
class Parser {
  public:
    bool Section(std::string_view line, std::string* what) {
        // The caller passes a line that starts with '['. A lone "[" fails here, so the line has at
        // least two characters below and size() - 2 cannot wrap round.
        if (line.back() != ']') {
            *what = "section line does not end with ]";
            return false;
        }
        const std::string_view inner = line.substr(1, line.size() - 2);
        const std::size_t slash = inner.find('\\');
        const std::string_view rootName = inner.substr(0, slash);
        RegRoot root;
        if (RegNamesEqual(rootName, kLocalMachine)) {
            root = RegRoot::LocalMachine;
        } else if (RegNamesEqual(rootName, kCurrentUser)) {
            root = RegRoot::CurrentUser;
        } else {
            *what = "unknown root key \"" + std::string(rootName.substr(0, 64)) + "\"";
            return false;
        }
        std::string_view path;
        // Without a backslash the section is the root itself, with an empty path. An empty path
        // after a backslash must be refused here, since ValidKeyPath accepts an empty one.
        if (slash != std::string_view::npos) {
            path = inner.substr(slash + 1);
            if (path.empty()) {
                *what = "key name ends with a backslash";
                return false;
            }
        }
        if (!ValidKeyPath(path)) {
            *what = "bad key name (empty name, control character or too long)";
            return false;
        }
        // A section that appears again, even in other case, continues the key begun earlier under
        // its first spelling; no second key is made.
        const auto id = std::make_pair(root, Folded(path));
        auto found = index_.find(id);
        if (found == index_.end()) {
            // The size is taken before the push_back below, so it is the index the new key will
            // get.
            found = index_.emplace(id, keys_.size()).first;
            keys_.push_back(ParsedKey{RegKey{root, std::string(path), {}}, {}});
        }
        current_ = found->second;
        return true;
    }

    bool Value(std::string_view line, std::string* what) {
        if (current_ == kNone) {
            *what = "value line before any section";
            return false;
        }
        RegValue value;
        std::string_view rest = line;
        // '@' leaves the name empty, which stands for the key's default value. A quoted empty name
        // "" reaches the same value.
        if (rest.front() == '@') {
            rest.remove_prefix(1);
        } else if (!ReadQuoted(&rest, &value.name, what)) {
            return false;
        } else if (!ValidValueName(value.name)) {
            *what = "bad value name (control character or too long)";
            return false;
        }
        rest = Trim(rest);
        if (rest.empty() || rest.front() != '=') {
            *what = "missing = after the value name";
            return false;
        }
        rest = Trim(rest.substr(1));
        if (!rest.empty() && rest.front() == '"') {
            if (!ReadQuoted(&rest, &value.text, what)) return false;
            if (!Trim(rest).empty()) {
                *what = "text after the closing quote";
                return false;
            }
            if (!ValidStringData(value.text)) {
                *what = "bad string value (control character or too long)";
                return false;
            }
            value.type = REG_SZ;
        } else if (HasPrefixNoCase(rest, "dword:")) {
            // Blanks at the end of the line are already trimmed, but one between the colon and the
            // digits is not hex and fails.
            if (!ReadDword(rest.substr(6), &value.dword)) {
                *what = "bad dword value (expected 1 to 8 hex digits)";
                return false;
            }
            // The type decides which field counts: dword for REG_DWORD, text for REG_SZ.
            value.type = REG_DWORD;
        } else if (HasPrefixNoCase(rest, "hex")) {
            *what = "unsupported value type (only strings and dwords)";
            return false;
        } else {
            *what = "bad value data (expected \"text\" or dword:)";
            return false;
        }
        ParsedKey& key = keys_[current_];
        // When the folded name is already there, emplace changes nothing and slot points to the
        // earlier position.
        const auto [slot, added] =
            key.valueIndex.emplace(Folded(value.name), key.key.values.size());
        if (added) {
            key.key.values.push_back(std::move(value));
        } else {
            // The last line for a name wins, but keeps the first one's place and spelling:
            // "Port"=dword:1 followed by "PORT"="x" leaves one value, Port, with the text x.
            RegValue& old = key.key.values[slot->second];
            value.name = old.name;
            old = std::move(value);
        }
        return true;
    }

    void Finish(RegData* data) {
        data->keys.clear();
        data->keys.reserve(keys_.size());
        for (ParsedKey& k : keys_)
            data->keys.push_back(std::move(k.key));
        // Sorting must wait until the last line is read, because index_ and current_ hold
        // positions in file order. Keys are unique by root and folded path, so no two compare
        // equal.
        std::sort(data->keys.begin(), data->keys.end(),
                  [](const RegKey& a, const RegKey& b) { return KeyLess(a, b.root, b.path); });
    }

  private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // current_ and index_ refer to keys by position, as growth of this vector may move its
    // elements and leave pointers dangling.
    std::vector<ParsedKey> keys_;
    std::map<std::pair<RegRoot, std::string>, std::size_t> index_;
    std::size_t current_ = kNone;
};

}  // namespace

bool RegNamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) return false;
    }
    return true;
}

// The empty path is valid and means the root. Both limits count bytes, not characters.
bool ValidKeyPath(std::string_view path) {
    if (path.size() > kRegMaxKeyPath) return false;
    if (path.empty()) return true;
    std::size_t nameLength = 0;
    for (char c : path) {
        if (IsControl(c)) return false;
        if (c == '\\') {
            // Catches a leading backslash and two in a row; the final return catches one at the
            // end.
            if (nameLength == 0) return false;
            nameLength = 0;
        } else if (++nameLength > kRegMaxKeyComponent) {
            return false;
        }
    }
    return nameLength != 0;
}

// An empty name passes, as it is the default value's name.
bool ValidValueName(std::string_view name) {
    return name.size() <= kRegMaxValueName &&
           std::none_of(name.begin(), name.end(), [](char c) { return IsControl(c); });
}

// Tab is the one control character allowed, and it is stored unescaped.
bool ValidStringData(std::string_view text) {
    return text.size() <= kRegMaxStringData &&
           std::none_of(text.begin(), text.end(), [](char c) { return c != '\t' && IsControl(c); });
}

// *data is written only on success; a failed parse leaves it as it was and sets *error to the
// first bad line. Text with no lines but blank ones, even without the header, parses as an empty
// registry.
bool ParseRegistryText(std::string_view text, RegData* data, RegParseError* error) {
    if (text.size() > kRegMaxFileSize) {
        *error = {1, "file larger than 16 MB"};
        return false;
    }
    // Removes a UTF-8 byte order mark, which would otherwise be part of the first line and make
    // the header comparison fail.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Parser parser;
    bool headerSeen = false;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        // For a last line without a line feed this goes one past the size and ends the loop; a
        // line feed at the very end starts no extra line.
        pos = end + 1;
        ++lineNumber;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        const std::string_view line = Trim(raw);
        // Blank lines are skipped after counting, so reported numbers match the file. They may
        // also come before the header.
        if (line.empty()) continue;
        std::string what;
        bool ok;
        if (!headerSeen) {
            // Unlike key names, the header must match in case.
            ok = line == kHeader;
            if (!ok) what = "expected the REGEDIT4 header";
            headerSeen = true;
        } else if (line.front() == '[') {
            ok = parser.Section(line, &what);
        } else if (line.front() == '"' || line.front() == '@') {
            ok = parser.Value(line, &what);
        } else {
            ok = false;
            what = "not a section or a value";
        }
        if (!ok) {
            *error = {lineNumber, what};
            return false;
        }
    }
    parser.Finish(data);
    return true;
}

// Writes keys and values in the order they are held. A key without values still gets its section
// line, or it would be lost at the next parse.
std::string FormatRegistryText(const RegData& data) {
    std::string out;
    out += kHeader;
    out += "\n\n";
    for (const RegKey& key : data.keys) {
        out += '[';
        out += key.root == RegRoot::LocalMachine ? kLocalMachine : kCurrentUser;
        if (!key.path.empty()) {
            out += '\\';
            out += key.path;
        }
        out += "]\n";
        for (const RegValue& value : key.values) {
            if (value.name.empty()) {
                out += '@';
            } else {
                AppendQuoted(&out, value.name);
            }
            out += '=';
            if (value.type == REG_DWORD) {
                char digits[16];
                // Pads to eight digits, so 31 becomes dword:0000001f: 14 characters and the NUL,
                // which fit the 16 bytes.
                std::snprintf(digits, sizeof digits, "dword:%08x", value.dword);
                out += digits;
            } else {
                AppendQuoted(&out, value.text);
            }
            out += '\n';
        }
        out += '\n';
    }
    return out;
}

// Needs data->keys in KeyLess order. The pointer is valid until keys are inserted or removed.
RegKey* FindKey(RegData* data, RegRoot root, std::string_view path) {
    const auto it =
        std::lower_bound(data->keys.begin(), data->keys.end(), std::make_pair(root, path),
                         [](const RegKey& k, const std::pair<RegRoot, std::string_view>& id) {
                             return KeyLess(k, id.first, id.second);
                         });
    // lower_bound gives the first key not below the one sought, which may be a different one: a
    // search for "Soft" can stop at "Software".
    if (it == data->keys.end() || it->root != root || !RegNamesEqual(it->path, path))
        return nullptr;
    return &*it;
}

const RegKey* FindKey(const RegData& data, RegRoot root, std::string_view path) {
    // The cast does no harm, as the other overload only reads the data.
    return FindKey(const_cast<RegData*>(&data), root, path);
}

// A key also exists when only a subkey has a section: with "A\B" alone stored, "A" exists here
// though FindKey returns null for it. A root exists even in an empty registry.
bool KeyExists(const RegData& data, RegRoot root, std::string_view path) {
    if (path.empty()) return true;
    return std::any_of(data.keys.begin(), data.keys.end(),
                       [&](const RegKey& k) { return k.root == root && AtOrBelow(k.path, path); });
}

// Returns the existing key or inserts an empty one at its sorted place, which invalidates earlier
// RegKey pointers. Parent keys are not added; KeyExists infers them.
RegKey* AddKey(RegData* data, RegRoot root, std::string_view path) {
    if (RegKey* found = FindKey(data, root, path)) return found;
    const auto it =
        std::lower_bound(data->keys.begin(), data->keys.end(), std::make_pair(root, path),
                         [](const RegKey& k, const std::pair<RegRoot, std::string_view>& id) {
                             return KeyLess(k, id.first, id.second);
                         });
    return &*data->keys.insert(it, RegKey{root, std::string(path), {}});
}

// Gives the path in the spelling already stored, as far as it is known. With "Software\Acme"
// stored, "software\acme\new" becomes "Software", then "Software\Acme", then "Software\Acme\new",
// the last part as the caller wrote it.
std::string StoredKeyPath(const RegData& data, RegRoot root, std::string_view path) {
    std::string result;
    std::size_t start = 0;
    while (start <= path.size() && !path.empty()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view prefix = path.substr(0, end);
        std::string spelled = result;
        if (!spelled.empty()) spelled += '\\';
        spelled += path.substr(start, end - start);
        for (const RegKey& k : data.keys) {
            if (k.root == root && AtOrBelow(k.path, prefix)) {
                // Folding does not change lengths, so the prefix's size cuts the stored path at
                // the same separator.
                spelled = k.path.substr(0, prefix.size());
                break;
            }
        }
        result = std::move(spelled);
        start = end + 1;
    }
    return result;
}

// Searches one by one, as values stay in file order. The pointer is valid until the key's values
// are added to or removed.
RegValue* FindValue(RegKey* key, std::string_view name) {
    for (RegValue& v : key->values) {
        if (RegNamesEqual(v.name, name)) return &v;
    }
    return nullptr;
}

const RegValue* FindValue(const RegKey& key, std::string_view name) {
    return FindValue(const_cast<RegKey*>(&key), name);
}

// Compares only the data field the type uses, so a leftover in the other one makes no difference.
// Names compare exactly, so a change of case alone makes values unequal.
bool operator==(const RegValue& a, const RegValue& b) {
    if (a.name != b.name || a.type != b.type) return false;
    return a.type == REG_DWORD ? a.dword == b.dword : a.text == b.text;
}

// The order of the values counts too: the same values in another order make the keys unequal.
bool operator==(const RegKey& a, const RegKey& b) {
    return a.root == b.root && a.path == b.path && a.values == b.values;
}

bool operator==(const RegData& a, const RegData& b) {
    return a.keys == b.keys;
}

}  // namespace plat
