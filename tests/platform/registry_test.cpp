/*
 * Drives the registry calls against a text file in a fresh temporary folder and checks both the
 * returned codes and the exact bytes left in the file. The RegistryText tests stay below that and
 * run the parser and formatter on RegData in memory. Small helpers turn strings and numbers into
 * the raw bytes the calls take and back. The registry file and the machine are settings that
 * outlast a single call, so the fixtures set them up and clear them again. Later tests fork
 * children, which inherit the file setting, to check locking and what a killed writer leaves
 * behind.
 */
#include "platform/storage/registry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/storage/registry_internal.h"
#include "platform/storage/registry_text.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// The exact form the formatter writes: a header, then each section closed by a blank line, local
// machine before current user. Values stand in the order they were first set, and @ is the value
// with the empty name. Backslashes are doubled in value strings but single in section names, which
// is why the C++ literal has four in one place and two in the other.
const std::string kExample =
    "REGEDIT4\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Apps\\Kelvorn]\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Apps\\Ornavel]\n"
    "\"SwapTime\"=dword:0000001e\n"
    "\"LastFile\"=\"\\\\Windows\\\\sunset.bmp\"\n"
    "@=\"default value\"\n"
    "\n";

// A file that cannot be opened reads as an empty string, so a test that expects text fails on the
// comparison.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole content in place, as a hand edit would, without taking the registry lock. The
// stream is closed on return, so the next registry call sees the complete text.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The size counts UTF-8 bytes and the NUL. This byte form keeps that unit even with a handheld
// machine set: the units test stores "abc" there with size 4 and gets all of it back.
long SetString(Hkey key, const std::string& name, const std::string& text) {
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const std::uint8_t*>(text.c_str()),
                         static_cast<std::uint32_t>(text.size() + 1));
}

// Builds the bytes by shifting, lowest first, so the result does not depend on the host's byte
// order: 30 becomes 1E 00 00 00.
long SetDword(Hkey key, const std::string& name, std::uint32_t value) {
    std::uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    return RegSetValueEx(key, name, 0, REG_DWORD, bytes, 4);
}

// Reads strings of up to 1023 bytes; on failure the text is left as it was. It takes the returned
// size as the UTF-8 length plus the NUL, which does not hold for a handheld machine, where "abc"
// reports 8 instead of 4.
long GetString(Hkey key, const std::string& name, std::string* text) {
    char buffer[1024];
    std::uint32_t size = sizeof buffer;
    std::uint32_t type = REG_NONE;
    const long status =
        RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<std::uint8_t*>(buffer), &size);
    if (status == ERROR_SUCCESS) {
        EXPECT_EQ(type, REG_SZ);
        EXPECT_EQ(buffer[size - 1], '\0');
        text->assign(buffer, size - 1);
    }
    return status;
}

// Leaves the value alone on failure. The top byte is widened to unsigned before the shift by 24,
// because a byte of 0x80 or more would not fit in a signed int there.
long GetDword(Hkey key, const std::string& name, std::uint32_t* value) {
    std::uint8_t bytes[4];
    std::uint32_t size = 4;
    std::uint32_t type = REG_NONE;
    const long status = RegQueryValueEx(key, name, nullptr, &type, bytes, &size);
    if (status == ERROR_SUCCESS) {
        EXPECT_EQ(type, REG_DWORD);
        EXPECT_EQ(size, 4u);
        *value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                 (static_cast<std::uint32_t>(bytes[3]) << 24);
    }
    return status;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; a failed call is
// reported and the caller gets whatever key holds, initially null. The class name leaves no trace
// in the file texts the tests expect.
Hkey Create(Hkey root, const std::string& path, std::uint32_t* disposition = nullptr) {
    Hkey key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(root, path, 0, "Class", REG_OPTION_NON_VOLATILE, 0, nullptr, &key,
                             disposition),
              ERROR_SUCCESS);
    return key;
}

class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "/registry_test_XXXXXX";
        // mkdtemp replaces the X characters in the string itself, so afterwards the pattern is the
        // name of the new folder. The registry file is only named here, not created: each test
        // starts without one.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ + "/registry.reg";
        SetRegistryFile(file_);
    }
    void TearDown() override {
        // The setting is cleared before the folder goes, so that no later test works on a path
        // that was removed.
        SetRegistryFile("");
        fs::remove_all(dir_);
    }

    std::string dir_;
    std::string file_;
};

TEST(RegistryText, ExampleParsesAndFormatsBackByteForByte) {
    RegData data;
    RegParseError error;
    ASSERT_TRUE(ParseRegistryText(kExample, &data, &error)) << error.what;
    ASSERT_EQ(data.keys.size(), 2u);
    EXPECT_EQ(data.keys[0].root, RegRoot::LocalMachine);
    // A section without values has to survive parsing, or the key would vanish at the next write.
    EXPECT_TRUE(data.keys[0].values.empty());
    const RegKey& swapper = data.keys[1];
    ASSERT_EQ(swapper.values.size(), 3u);
    EXPECT_EQ(swapper.values[0].dword, 30u);
    EXPECT_EQ(swapper.values[1].text, "\\Windows\\sunset.bmp");
    EXPECT_EQ(swapper.values[2].name, "");
    EXPECT_EQ(swapper.values[2].text, "default value");
    EXPECT_EQ(FormatRegistryText(data), kExample);
}

TEST(RegistryText, EscapesAndOddTextRoundTrip) {
    RegData data;
    // The values are added before the next AddKey, which puts the local machine key in front of
    // this one, so the pointer should not be used after that.
    RegKey* key = AddKey(&data, RegRoot::CurrentUser, "A\\B \"q\"");
    key->values.push_back({"quote\"and\\slash", REG_SZ, "say \"hi\" \\ \\\\ \ttab \xC3\xA9", 0});
    // A value really named @ must not be confused with the default value: the first has to be
    // written in quotes, the second as a bare @.
    key->values.push_back({"@", REG_SZ, "", 0});
    key->values.push_back({"max", REG_DWORD, "", 0xFFFFFFFFu});
    // An empty path means the root itself, written as a section with no backslash after the root's
    // name.
    AddKey(&data, RegRoot::LocalMachine, "");
    const std::string text = FormatRegistryText(data);
    RegData back;
    RegParseError error;
    ASSERT_TRUE(ParseRegistryText(text, &back, &error)) << error.line << ": " << error.what;
    EXPECT_EQ(back, data);
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE]\n"), std::string::npos);
    EXPECT_NE(text.find("\"max\"=dword:ffffffff\n"), std::string::npos);
}

TEST(RegistryText, HandEditsAreReadLikeAnImport) {
    // CR LF, blanks, short dwords, upper-case hex, a repeated section with a repeated value.
    const std::string text =
        "\xEF\xBB\xBFREGEDIT4\r\n\r\n"
        "  [hkey_current_user\\Zeta]  \r\n"
        "\"N\" = dword:1F\r\n"
        "[HKEY_CURRENT_USER\\alpha\\Sub]\n"
        "[HKEY_CURRENT_USER\\ZETA]\n"
        "\"n\"=\"later\"\n"
        "\"Other\"=\"x\"";
    RegData data;
    RegParseError error;
    ASSERT_TRUE(ParseRegistryText(text, &data, &error)) << error.line << ": " << error.what;
    // Three section lines give two keys, because ZETA is folded into Zeta. The last line also
    // shows that a final line end is not needed.
    ASSERT_EQ(data.keys.size(), 2u);
    EXPECT_EQ(data.keys[0].path, "alpha\\Sub");  // sorted ignoring case
    const RegKey& zeta = data.keys[1];
    EXPECT_EQ(zeta.path, "Zeta");
    ASSERT_EQ(zeta.values.size(), 2u);
    EXPECT_EQ(zeta.values[0].name, "N");  // first spelling kept, last data wins
    EXPECT_EQ(zeta.values[0].type, REG_SZ);
    EXPECT_EQ(zeta.values[0].text, "later");
}

TEST(RegistryText, SubkeysFollowTheirParent) {
    RegData data;
    // Added out of order on purpose: AddKey must keep the list sorted by itself.
    for (const char* path : {"A B", "a\\z", "AB", "A", "a\\B"}) {
        AddKey(&data, RegRoot::LocalMachine, path);
    }
    AddKey(&data, RegRoot::CurrentUser, "0");
    std::vector<std::string> order;
    for (const RegKey& key : data.keys)
        order.push_back(key.path);
    // The order goes name by name along the path, ignoring case. Comparing whole strings would put
    // "A B" and "AB" before "A\B", since a blank and B sort below the backslash, and so tear the
    // subkeys away from A. The current user key comes last although "0" sorts before letters,
    // because the root is compared first.
    EXPECT_EQ(order, (std::vector<std::string>{"A", "a\\B", "a\\z", "A B", "AB", "0"}));
    EXPECT_TRUE(KeyExists(data, RegRoot::LocalMachine, "a"));
    // A trailing backslash does not name the key before it, and having a stored parent does not
    // make a subkey exist.
    EXPECT_FALSE(KeyExists(data, RegRoot::LocalMachine, "a\\"));
    EXPECT_FALSE(KeyExists(data, RegRoot::LocalMachine, "A\\b\\c"));
    EXPECT_FALSE(KeyExists(data, RegRoot::CurrentUser, "A"));
    // The part that is stored takes its stored spelling, here a\B for a\b, and the new remainder
    // keeps the one it was given.
    EXPECT_EQ(StoredKeyPath(data, RegRoot::LocalMachine, "a\\b\\NEW"), "a\\B\\NEW");
}

TEST_F(RegistryTest, CallsWriteTheDocumentedFile) {
    std::uint32_t disposition = 0;
    Hkey game = Create(HKEY_LOCAL_MACHINE, "Software\\Apps\\Kelvorn", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_EQ(RegCloseKey(game), ERROR_SUCCESS);
    // The key without values is there, as an empty section.
    EXPECT_EQ(ReadText(file_), "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Apps\\Kelvorn]\n\n");

    Hkey swapper = Create(HKEY_CURRENT_USER, "Software\\Apps\\Ornavel");
    EXPECT_EQ(SetDword(swapper, "SwapTime", 30), ERROR_SUCCESS);
    EXPECT_EQ(SetString(swapper, "LastFile", "\\Windows\\sunset.bmp"), ERROR_SUCCESS);
    // The three values are set in the order kExample lists them, since the file keeps the order of
    // setting and does not sort by name.
    EXPECT_EQ(SetString(swapper, "", "default value"), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(swapper), ERROR_SUCCESS);
    EXPECT_EQ(ReadText(file_), kExample);

    // Creating a key that exists opens it, says so in the disposition and leaves the file's text
    // unchanged.
    Hkey again = Create(HKEY_LOCAL_MACHINE, "Software\\Apps\\Kelvorn", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(again);
    EXPECT_EQ(ReadText(file_), kExample);
    // Nothing but the file and its lock is left in the folder.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    Hkey key = Create(HKEY_LOCAL_MACHINE, "Software\\Apps\\Ornavel");
    ASSERT_EQ(SetDword(key, "SwapTime", 10), ERROR_SUCCESS);

    Hkey upper = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\apps\\ORNAVEL", 0, 0, &upper),
              ERROR_SUCCESS);
    std::uint32_t value = 0;
    EXPECT_EQ(GetDword(upper, "swaptime", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 10u);
    // Writes to the value already there instead of adding a second one under another spelling; 20
    // shows up below as 00000014 after the name SwapTime.
    EXPECT_EQ(SetDword(upper, "SWAPTIME", 20), ERROR_SUCCESS);
    EXPECT_EQ(GetDword(key, "SwapTime", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 20u);

    // A new key below keeps the stored spelling of its parents; a parent opens by itself.
    Hkey sibling = Create(HKEY_LOCAL_MACHINE, "software\\APPS\\Other");
    Hkey parent = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software", 0, 0, &parent), ERROR_SUCCESS);
    // The path is relative to the parent's handle, so this becomes Software\Apps\Ornavel\Deeper,
    // with only the last name spelled as given here.
    Hkey child = Create(parent, "apps\\ornavel\\Deeper");
    EXPECT_EQ(ReadText(file_),
              "REGEDIT4\n\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Apps\\Ornavel]\n"
              "\"SwapTime\"=dword:00000014\n\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Apps\\Ornavel\\Deeper]\n\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Apps\\Other]\n\n");
    for (Hkey h : {key, upper, sibling, parent, child})
        EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);
}

TEST_F(RegistryTest, QueryReportsSizesAndMissingEntries) {
    Hkey key = Create(HKEY_CURRENT_USER, "ControlPanel\\Desktop");
    ASSERT_EQ(SetString(key, "wallpaper", "\\Windows\\a.bmp"), ERROR_SUCCESS);
    const std::uint32_t need = 15;  // 14 bytes of text and the NUL

    std::uint32_t size = 0;
    std::uint32_t type = REG_NONE;
    // A null buffer asks for the size alone, and a size of 0 on entry is no error then.
    EXPECT_EQ(RegQueryValueEx(key, "wallpaper", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, need);
    EXPECT_EQ(type, REG_SZ);

    std::uint8_t buffer[32];
    std::memset(buffer, 0xAA, sizeof buffer);
    size = need - 1;
    // One byte short: the call gives the size it needs, 15, instead of cutting the text off. A
    // caller can therefore retry with the returned size.
    EXPECT_EQ(RegQueryValueEx(key, "wallpaper", nullptr, &type, buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, need);
    EXPECT_EQ(buffer[0], 0xAA);  // nothing written on a short buffer
    size = need;
    EXPECT_EQ(RegQueryValueEx(key, "wallpaper", nullptr, &type, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), "\\Windows\\a.bmp");
    // The byte after the NUL keeps its filler, so no more than the reported size was written.
    EXPECT_EQ(buffer[need], 0xAA);

    // A dword is four little-endian bytes; a 32-bit field is read without looking at the type.
    ASSERT_EQ(SetDword(key, "n", 0x01020304), ERROR_SUCCESS);
    size = 4;
    EXPECT_EQ(RegQueryValueEx(key, "n", nullptr, nullptr, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::vector<int>(buffer, buffer + 4), (std::vector<int>{4, 3, 2, 1}));
    size = 4;
    // The same 4-byte read on a string of 15 bytes must fail by size, as the caller did not ask
    // for the type.
    EXPECT_EQ(RegQueryValueEx(key, "wallpaper", nullptr, nullptr, buffer, &size), ERROR_MORE_DATA);

    EXPECT_EQ(RegQueryValueEx(key, "absent", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    // A buffer without a size pointer is refused, because the call could not know how much room
    // there is.
    EXPECT_EQ(RegQueryValueEx(key, "n", nullptr, nullptr, buffer, nullptr),
              ERROR_INVALID_PARAMETER);
    // Starts as a non-null value, so the check below proves that a failed open resets the handle
    // rather than leaving it alone.
    Hkey missing = reinterpret_cast<Hkey>(1);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "ControlPanel\\Nothing", 0, 0, &missing),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, nullptr);

    EXPECT_EQ(RegDeleteValue(key, "WALLPAPER"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueEx(key, "wallpaper", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValue(key, "wallpaper"), ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A closed handle has to be recognised as such in later calls, for closing as well as for
    // setting a value.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetDword(key, "n", 1), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, MissingFileIsAnEmptyRegistryUntilTheFirstChange) {
    EXPECT_TRUE(CheckRegistry());
    Hkey key = nullptr;
    // Opening and querying report not found, the same as for a key that is absent from an existing
    // file, and neither of them creates the file.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software", 0, 0, &key), ERROR_FILE_NOT_FOUND);
    std::uint32_t size = 0;
    EXPECT_EQ(RegQueryValueEx(HKEY_LOCAL_MACHINE, "x", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(fs::exists(file_));
    // The root constants serve as handles without being opened, and a value can sit directly on a
    // root.
    EXPECT_EQ(SetDword(HKEY_LOCAL_MACHINE, "x", 7), ERROR_SUCCESS);
    EXPECT_EQ(ReadText(file_), "REGEDIT4\n\n[HKEY_LOCAL_MACHINE]\n\"x\"=dword:00000007\n\n");
}

TEST_F(RegistryTest, EveryCallReadsTheFileAnew) {
    Hkey key = Create(HKEY_LOCAL_MACHINE, "Software\\Apps\\Ornavel");
    ASSERT_EQ(SetString(key, "HomeDirectory", "\\Old"), ERROR_SUCCESS);
    WriteText(file_,
              "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Apps\\Ornavel]\n"
              "\"HomeDirectory\"=\"\\\\New\"\n");
    std::string text;
    EXPECT_EQ(GetString(key, "HomeDirectory", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "\\New");
    // A key removed by hand comes back when a value is set through an open handle.
    WriteText(file_, "REGEDIT4\n");
    // The handle stays valid while its key is gone from the file, so the answer is not found and
    // not an invalid handle. The set below needs the key's path from the handle to write the
    // section again.
    EXPECT_EQ(GetString(key, "HomeDirectory", &text), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(SetDword(key, "Refresh", 1), ERROR_SUCCESS);
    EXPECT_EQ(ReadText(file_),
              "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Apps\\Ornavel]\n"
              "\"Refresh\"=dword:00000001\n\n");
    RegCloseKey(key);
}

// One damaged file text, with the line the report must name and a part of the message it must
// contain.
struct BrokenCase {
    const char* label;
    const char* text;
    // Counted from 1, with the header and blank lines included.
    int line;
    const char* what;
};

TEST_F(RegistryTest, BrokenFileIsReportedAndNeverWritten) {
    const BrokenCase cases[] = {
        {"section without ]", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\n", 3,
         "does not end with ]"},
        {"unknown root", "REGEDIT4\n[HKEY_USERS\\x]\n", 2, "unknown root key \"HKEY_USERS\""},
        {"empty key name", "REGEDIT4\n[HKEY_CURRENT_USER\\a\\\\b]\n", 2, "bad key name"},
        {"value without =", "REGEDIT4\n[HKEY_CURRENT_USER\\a]\n\"x\" \"y\"\n", 3, "missing ="},
        {"unterminated string", "REGEDIT4\n[HKEY_CURRENT_USER\\a]\n\n\"x\"=\"y\n", 4,
         "closing quote"},
        {"unknown escape", "REGEDIT4\n[HKEY_CURRENT_USER\\a]\n\"x\"=\"C:\\temp\"\n", 3,
         "unknown escape \\t"},
        {"bad dword digits", "REGEDIT4\n[HKEY_CURRENT_USER\\a]\n\"x\"=dword:12g4\n", 3,
         "bad dword"},
        {"dword too long", "REGEDIT4\n[HKEY_CURRENT_USER\\a]\n\"x\"=dword:123456789\n", 3,
         "bad dword"},
        {"empty dword", "REGEDIT4\n[HKEY_CURRENT_USER\\a]\n@=dword:\n", 3, "bad dword"},
        {"binary value", "REGEDIT4\n[HKEY_CURRENT_USER\\a]\n\"x\"=hex:01,02\n", 3,
         "unsupported value type"},
        {"value before section", "REGEDIT4\n\"x\"=\"y\"\n", 2, "before any section"},
        {"no header", "[HKEY_CURRENT_USER\\a]\n", 1, "REGEDIT4"},
        {"comment line", "REGEDIT4\n; note\n", 2, "not a section or a value"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.label);
        WriteText(file_, c.text);
        EXPECT_FALSE(CheckRegistry());
        // The report has to begin with the file and line, so only the start of it is compared; the
        // wording after that is searched for the fragment.
        const std::string expected = file_ + ", line " + std::to_string(c.line) + ": ";
        const std::string problem = RegistryProblem();
        EXPECT_EQ(problem.substr(0, expected.size()), expected) << problem;
        EXPECT_NE(problem.find(c.what), std::string::npos) << problem;

        // Creating, setting, deleting and querying are all refused while the text cannot be
        // parsed. Writing would replace the file with only what had been understood, and the
        // user's other entries would be lost.
        Hkey key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "a", 0, "", 0, 0, nullptr, &key, nullptr),
                  ERROR_BADDB);
        EXPECT_EQ(key, nullptr);
        EXPECT_EQ(SetDword(HKEY_CURRENT_USER, "x", 1), ERROR_BADDB);
        EXPECT_EQ(RegDeleteValue(HKEY_CURRENT_USER, "x"), ERROR_BADDB);
        std::uint32_t size = 0;
        EXPECT_EQ(RegQueryValueEx(HKEY_CURRENT_USER, "x", nullptr, nullptr, nullptr, &size),
                  ERROR_BADDB);
        EXPECT_EQ(ReadText(file_), c.text);
    }
    // Once repaired by hand the file is used again and the problem is gone.
    WriteText(file_, "REGEDIT4\n");
    EXPECT_TRUE(CheckRegistry());
    EXPECT_EQ(RegistryProblem(), "");
}

TEST_F(RegistryTest, AbsurdInputIsRefusedAndLeavesTheFileAlone) {
    Hkey key = Create(HKEY_LOCAL_MACHINE, "Software");
    ASSERT_EQ(SetDword(key, "keep", 1), ERROR_SUCCESS);
    // Compared again after the refused calls, which must not leave even a partial change.
    const std::string before = ReadText(file_);

    Hkey other = nullptr;
    const std::string longName(kRegMaxKeyComponent + 1, 'k');
    EXPECT_EQ(RegCreateKeyEx(key, longName, 0, "", 0, 0, nullptr, &other, nullptr),
              ERROR_INVALID_PARAMETER);
    // Each name here is short, so it is the whole path that is too long: 200 times 9 characters
    // plus 3 makes 1803.
    std::string deep;
    for (int i = 0; i < 200; ++i)
        deep += "abcdefgh\\";
    deep += "end";
    EXPECT_EQ(RegCreateKeyEx(key, deep, 0, "", 0, 0, nullptr, &other, nullptr),
              ERROR_INVALID_PARAMETER);
    // Empty names and line feeds could not be written as a section that reads back as the same
    // key.
    for (const char* bad : {"\\lead", "trail\\", "two\\\\slashes", "line\nbreak"}) {
        EXPECT_EQ(RegCreateKeyEx(key, bad, 0, "", 0, 0, nullptr, &other, nullptr),
                  ERROR_INVALID_PARAMETER)
            << bad;
    }
    EXPECT_EQ(RegCreateKeyEx(key, "x", 0, "", 0, 0, nullptr, nullptr, nullptr),
              ERROR_INVALID_PARAMETER);

    EXPECT_EQ(SetDword(key, std::string(kRegMaxValueName + 1, 'n'), 1), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SetString(key, "s", std::string(kRegMaxStringData + 1, 's')),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SetString(key, "s", "two\nlines"), ERROR_INVALID_PARAMETER);
    const std::uint8_t three[3] = {1, 2, 3};
    // A dword must be exactly four bytes, types other than string and dword are refused, and null
    // data is not accepted with a size of 5.
    EXPECT_EQ(RegSetValueEx(key, "d", 0, REG_DWORD, three, 3), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueEx(key, "b", 0, 3 /* binary */, three, 3), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueEx(key, "d", 0, REG_SZ, nullptr, 5), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(ReadText(file_), before);

    // Text without its NUL, or with bytes after it, stores the text up to the NUL.
    const std::uint8_t bare[3] = {'a', 'b', 'c'};
    EXPECT_EQ(RegSetValueEx(key, "s", 0, REG_SZ, bare, 3), ERROR_SUCCESS);
    const std::uint8_t early[5] = {'a', 0, 'x', 'y', 0};
    EXPECT_EQ(RegSetValueEx(key, "t", 0, REG_SZ, early, 5), ERROR_SUCCESS);
    std::string text;
    EXPECT_EQ(GetString(key, "s", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(GetString(key, "t", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "a");
    RegCloseKey(key);
}

// Sets `count` values named prefix0.. in the registry from a child process; the child's
// exit status says whether every call succeeded.
pid_t SetValuesInChild(const std::string& prefix, int count) {
    // The parent returns at once with the child's id, or with -1 if fork failed, which the caller
    // has to check. Only the child runs the code below.
    const pid_t pid = fork();
    if (pid != 0) return pid;
    Hkey key = nullptr;
    bool ok = RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Shared", 0, "", 0, 0, nullptr, &key,
                             nullptr) == ERROR_SUCCESS;
    for (int i = 0; ok && i < count; ++i) {
        ok = SetDword(key, prefix + std::to_string(i), static_cast<std::uint32_t>(i)) ==
             ERROR_SUCCESS;
    }
    // _exit skips the exit handlers and the output buffers copied from the parent, so the child
    // does not print the test program's output a second time.
    _exit(ok ? 0 : 1);
}

// Each set reads the file, changes one value and writes the whole text back. Without a lock around
// all three steps, one process could write a copy read before the other's change and drop it. Two
// times 200 values give many chances for that, and both children may also be first to create the
// shared key.
TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
    const int kCount = 200;
    const pid_t first = SetValuesInChild("first", kCount);
    const pid_t second = SetValuesInChild("second", kCount);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    for (pid_t pid : {first, second}) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Hkey key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Shared", 0, 0, &key), ERROR_SUCCESS);
    for (const char* prefix : {"first", "second"}) {
        for (int i = 0; i < kCount; ++i) {
            // Outside the range 0 to 199 that the children write, so a value left untouched cannot
            // pass for a stored one.
            std::uint32_t value = 0xFFFFFFFF;
            ASSERT_EQ(GetDword(key, prefix + std::to_string(i), &value), ERROR_SUCCESS)
                << prefix << i;
            EXPECT_EQ(value, static_cast<std::uint32_t>(i));
        }
    }
    RegCloseKey(key);
}

// Kills and reaps a child that a failed assertion would otherwise leave behind.
struct ChildGuard {
    pid_t pid = -1;
    ~ChildGuard() {
        // The test for a positive id matters: kill with -1 would signal every process the user may
        // signal. The kill has to come before the wait, because the children in these tests never
        // end by themselves.
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

TEST_F(RegistryTest, LockOfAKilledProcessDoesNotBlock) {
    // Carries one byte from the child to say that it holds the lock, so the parent does not have
    // to guess with a delay.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Takes the same lock file as the registry calls and then sleeps for good, keeping the
        // descriptor and with it the lock.
        const int fd = open(RegistryLockPath().c_str(), O_RDWR | O_CREAT, 0644);
        if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        for (;;)
            pause();
    }
    ChildGuard guard{pid};
    // With the parent's copy of the write end closed, a child that dies early ends the read with 0
    // bytes; otherwise the read would wait forever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // The lock is really held: a writer must wait for it.
    const int probe = open(RegistryLockPath().c_str(), O_RDWR);
    ASSERT_GE(probe, 0);
    EXPECT_NE(flock(probe, LOCK_EX | LOCK_NB), 0);
    close(probe);

    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    // Once the child is reaped its descriptors are closed and the kernel has dropped the lock,
    // although the file remains. The guard is then disarmed, as the id may be given to another
    // process.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    guard.pid = -1;
    EXPECT_TRUE(fs::exists(RegistryLockPath()));  // the stale lock file is still there
    EXPECT_EQ(SetDword(HKEY_CURRENT_USER, "after", 5), ERROR_SUCCESS);
    std::uint32_t value = 0;
    EXPECT_EQ(GetDword(HKEY_CURRENT_USER, "after", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 5u);
}

// Files that are no registry text are refused before anything is read: none of them makes a
// call wait or read a gigabyte.
TEST_F(RegistryTest, WhatIsNotASmallRegularFileIsRefusedAtOnce) {
    struct Case {
        const char* name;
        const char* says;
    };
    // A fifo without a writer would block a plain open for reading, and the sparse file has a size
    // of 1 << 30 bytes without that much data on disk. Both would show up as a long wait if the
    // kind and size were not checked first.
    for (const Case& c : {Case{"fifo", "not a regular file"}, Case{"folder", "not a regular file"},
                          Case{"sparse", "file of 1073741824 bytes"}}) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case left, since the three kinds share one path.
        fs::remove_all(file_);
        const std::string name = c.name;
        if (name == "fifo") {
            ASSERT_EQ(mkfifo(file_.c_str(), 0600), 0);
        }
        if (name == "folder") {
            ASSERT_TRUE(fs::create_directory(file_));
        }
        if (name == "sparse") {
            const int fd = open(file_.c_str(), O_WRONLY | O_CREAT, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(ftruncate(fd, off_t{1} << 30), 0);
            close(fd);
        }
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(CheckRegistry());
        EXPECT_NE(RegistryProblem().find(c.says), std::string::npos) << RegistryProblem();
        // A change is refused as for a damaged text, so the thing at the path is not replaced by a
        // new file.
        EXPECT_EQ(SetDword(HKEY_CURRENT_USER, "x", 1), ERROR_BADDB);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    // The sparse file is the last case and still has its full size, so the refused set did not cut
    // it.
    EXPECT_EQ(fs::file_size(file_), std::uintmax_t{1} << 30);
}

// The new files of writers killed half-way go with the next change, under the lock; files
// of other names stay.
TEST_F(RegistryTest, NewFileOfAKilledWriterIsRemovedByTheNextWriter) {
    // A registry of some megabytes, so that a write takes long enough to be caught at it.
    std::string big = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Big]\n";
    // 120 strings of 60000 characters make about 7.2 million bytes, all of which are written again
    // for a change to one small value.
    for (int i = 0; i < 120; ++i)
        big += "\"v" + std::to_string(i) + "\"=\"" + std::string(60000, 'a' + i % 26) + "\"\n";
    WriteText(file_, big);
    WriteText(file_ + ".backup", "mine");
    const std::string prefix = "registry.reg.new-";
    // Lists the unfinished files in the folder by their prefix; rfind with position 0 matches only
    // at the start of a name, so registry.reg.backup is not among them.
    auto leftOver = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        return names;
    };
    bool caught = false;
    // Whether the kill lands during a write is a matter of timing, so it is tried up to 50 times
    // and ends at the first success.
    for (int attempt = 0; attempt < 50 && !caught; ++attempt) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (std::uint32_t i = 0;; ++i)
                SetDword(HKEY_CURRENT_USER, "counter", i);
        }
        ChildGuard guard{pid};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Polls without sleeping, because a pause could outlast the short time in which the new
        // file exists. The deadline ends the wait if the child never gets that far.
        while (leftOver().empty() && std::chrono::steady_clock::now() < deadline) {
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        guard.pid = -1;
        // The folder is read again after the child is gone: the write may have finished between
        // the sighting and the kill, and that attempt does not count.
        caught = !leftOver().empty();
    }
    ASSERT_TRUE(caught) << "no writer was killed while it wrote";
    EXPECT_TRUE(CheckRegistry()) << RegistryProblem();  // the old file or the new one, whole

    // One successful change is enough to clear away the leftovers, and the backup keeps its
    // content because its name does not have the prefix.
    EXPECT_EQ(SetDword(HKEY_CURRENT_USER, "after", 5), ERROR_SUCCESS);
    EXPECT_TRUE(leftOver().empty());
    EXPECT_EQ(ReadText(file_ + ".backup"), "mine");
}

// With an empty path calls fail as for a damaged file, unlike a path where no file exists yet,
// which counts as an empty registry.
TEST(RegistryNoFile, CallsFailUntilAFileIsSet) {
    SetRegistryFile("");
    std::uint32_t size = 0;
    EXPECT_EQ(RegQueryValueEx(HKEY_LOCAL_MACHINE, "x", nullptr, nullptr, nullptr, &size),
              ERROR_BADDB);
    EXPECT_EQ(SetDword(HKEY_LOCAL_MACHINE, "x", 1), ERROR_BADDB);
    EXPECT_FALSE(CheckRegistry());
    EXPECT_EQ(RegistryProblem(), "no registry file set");
}

// REG_SZ sizes in the units of the registry's machine.
class RegistryUnitsTest : public RegistryTest {
  protected:
    void TearDown() override {
        // The machine setting would otherwise carry over into later tests and change the sizes
        // they expect. It is cleared before the base class removes the file.
        SetRegistryMachine(std::nullopt);
        RegistryTest::TearDown();
    }
};

TEST_F(RegistryUnitsTest, TextSizesCountInTheMachinesUnits) {
    struct Case {
        std::string text;
        std::optional<Machine> machine;
        // The reported size with its terminator: UTF-8 bytes plus 1 on the desktop or without a
        // machine, UTF-16 units plus 1 times 2 on the handheld. The emoji gives 4 + 1 = 5 and (2 +
        // 1) * 2 = 6.
        std::uint32_t size;
    };
    const std::string cjk = "\xE6\x97\xA5\xE6\x9C\xAC";  // two characters of three bytes
    const std::string emoji = "\xF0\x9F\x98\x80";        // one character, two UTF-16 units
    const Case cases[] = {
        {"abc", std::nullopt, 4},           {"abc", Machine::Desktop, 4},
        {"abc", Machine::Handheld, 8},      {"\xC3\x9C", Machine::Desktop, 3},
        {"\xC3\x9C", Machine::Handheld, 4}, {emoji, Machine::Desktop, 5},
        {emoji, Machine::Handheld, 6},      {cjk, Machine::Desktop, 7},
        {cjk, Machine::Handheld, 6},        {"", Machine::Handheld, 2},
    };
    Hkey key = Create(HKEY_CURRENT_USER, "Units");
    for (const Case& c : cases) {
        SetRegistryMachine(c.machine);
        const std::string what =
            "'" + c.text + "' on " +
            (c.machine ? (*c.machine == Machine::Handheld ? "handheld" : "desktop") : "no machine");
        ASSERT_EQ(SetString(key, "v", c.text), ERROR_SUCCESS) << what;
        std::uint32_t size = 0;
        EXPECT_EQ(RegQueryValueEx(key, "v", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(size, c.size) << what;

        // A string buffer of exactly the size holds it; one unit less does not.
        std::string text = "untouched";
        size = c.size - 1;
        EXPECT_EQ(RegQueryValueEx(key, "v", nullptr, nullptr, &text, &size), ERROR_MORE_DATA);
        EXPECT_EQ(size, c.size) << what;
        EXPECT_EQ(text, "untouched");
        // The size was set to the needed value by the failed call above and is used as it stands.
        EXPECT_EQ(RegQueryValueEx(key, "v", nullptr, nullptr, &text, &size), ERROR_SUCCESS);
        EXPECT_EQ(text, c.text) << what;

        // A byte buffer always has room for the UTF-8 text it receives.
        std::uint8_t bytes[16];
        std::memset(bytes, 0xAA, sizeof bytes);
        // The size reported for the handheld can be smaller than the UTF-8 text: the two CJK
        // characters count 6 there but take 7 bytes with the NUL. The call must then demand 7, and
        // still report 6 once it has copied the text.
        const auto room = std::max<std::uint32_t>(c.size, c.text.size() + 1);
        size = room - 1;
        EXPECT_EQ(RegQueryValueEx(key, "v", nullptr, nullptr, bytes, &size), ERROR_MORE_DATA);
        EXPECT_EQ(size, room) << what;
        EXPECT_EQ(bytes[0], 0xAA);
        EXPECT_EQ(RegQueryValueEx(key, "v", nullptr, nullptr, bytes, &size), ERROR_SUCCESS);
        EXPECT_EQ(size, c.size) << what;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes)), c.text);
        // The largest room in the table is 8, so this index stays inside the 16 bytes.
        EXPECT_EQ(bytes[room], 0xAA) << what;
    }
    RegCloseKey(key);
}

// 259 units and the terminator make 260 * 2 = 520 bytes, which just fits; one more character needs
// 522 and must be refused whole, not shortened.
TEST_F(RegistryUnitsTest, AHandheldBufferOf520BytesHolds259Characters) {
    SetRegistryMachine(Machine::Handheld);
    Hkey key = Create(HKEY_CURRENT_USER, "ControlPanel\\Desktop");
    std::string fits;
    for (int i = 0; i < 259; ++i)
        fits += "\xC3\xA9";  // 518 bytes of UTF-8, 259 UTF-16 units
    ASSERT_EQ(RegSetValueEx(key, "wallpaper", 0, REG_SZ, fits, 520), ERROR_SUCCESS);
    std::string text;
    std::uint32_t size = 520;
    EXPECT_EQ(RegQueryValueEx(key, "wallpaper", nullptr, nullptr, &text, &size), ERROR_SUCCESS);
    EXPECT_EQ(text, fits);
    EXPECT_EQ(size, 520u);

    ASSERT_EQ(RegSetValueEx(key, "wallpaper", 0, REG_SZ, fits + "x", 522), ERROR_SUCCESS);
    size = 520;
    text = "untouched";
    EXPECT_EQ(RegQueryValueEx(key, "wallpaper", nullptr, nullptr, &text, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 522u);
    EXPECT_EQ(text, "untouched");
    RegCloseKey(key);
}

// The string form of the set call reads its size in the machine's units, stops at a NUL and drops
// a character that the size would cut in two. Each case stores a text with a given size and reads
// back what was kept.
TEST_F(RegistryUnitsTest, AStringIsStoredAsFarAsItsSizeReaches) {
    Hkey key = Create(HKEY_CURRENT_USER, "Units");
    struct Case {
        Machine machine;
        std::string text;
        std::uint32_t size;
        std::string stored;
    };
    const Case cases[] = {
        {Machine::Handheld, "h\xC3\xA9llo", 12, "h\xC3\xA9llo"},  // (5 + 1) * 2
        {Machine::Handheld, "h\xC3\xA9llo", 5, "h\xC3\xA9"},      // 2 whole units
        {Machine::Handheld, "a\xF0\x9F\x98\x80", 4, "a"},         // no half of a pair
        {Machine::Desktop, "h\xC3\xA9llo", 7, "h\xC3\xA9llo"},    // 6 bytes + 1
        {Machine::Desktop, "h\xC3\xA9llo", 2, "h"},               // no half of a character
        {Machine::Desktop, std::string("ab\0cd", 5), 6, "ab"},    // ends at its NUL
        {Machine::Desktop, "abc", 0, ""},
    };
    for (const Case& c : cases) {
        SetRegistryMachine(c.machine);
        ASSERT_EQ(RegSetValueEx(key, "v", 0, REG_SZ, c.text, c.size), ERROR_SUCCESS) << c.size;
        std::string text;
        // Larger than any text in the table needs, so the query cannot fail for lack of room.
        std::uint32_t size = 64;
        ASSERT_EQ(RegQueryValueEx(key, "v", nullptr, nullptr, &text, &size), ERROR_SUCCESS);
        EXPECT_EQ(text, c.stored) << c.size;
    }
    // The string form stores text only: a dword is refused even though four bytes would be the
    // right size for one.
    EXPECT_EQ(RegSetValueEx(key, "v", 0, REG_DWORD, std::string("1234"), 4),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueEx(key, "v", 0, REG_SZ, std::string("two\nlines"), 10),
              ERROR_INVALID_PARAMETER);

    // A dword read as text gives its bytes up to the first NUL, as a byte buffer would.
    ASSERT_EQ(SetDword(key, "n", 0x00004241), ERROR_SUCCESS);
    std::string text;
    // A dword needs its four bytes of room even when read as text. 0x00004241 is stored as 41 42
    // 00 00, which gives "AB" before the first NUL.
    std::uint32_t size = 3;
    std::uint32_t type = REG_NONE;
    EXPECT_EQ(RegQueryValueEx(key, "n", nullptr, &type, &text, &size), ERROR_MORE_DATA);
    size = 4;
    EXPECT_EQ(RegQueryValueEx(key, "n", nullptr, &type, &text, &size), ERROR_SUCCESS);
    EXPECT_EQ(text, "AB");
    EXPECT_EQ(type, REG_DWORD);
    RegCloseKey(key);
}

}  // namespace
}  // namespace plat
