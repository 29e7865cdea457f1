/*
 * Checks how values are found in INI text and copied to a caller's buffer, first on text in memory
 * and then on files. Tables of cases drive the lookup rules for strings and numbers, a separate
 * test covers buffer sizes, and the last tests read through the file layer with a desktop machine
 * set. That machine is state of the whole process, so the file fixture clears it after each test.
 */
#include "platform/storage/ini.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "platform/storage/file.h"
#include "tests/support/process.h"

namespace {

using testsupport::ScratchDir;
using testsupport::WriteFile;

// No case in the table has this as a value, so getting it back can only mean that the key was not
// found.
constexpr char kDefault[] = "DEF";

// One file text, one lookup in section "App", and the value expected (nullopt: the default).
struct LookupCase {
    const char* name;
    // A string object and not a pointer, because one text contains a NUL.
    std::string text;
    std::string key;
    std::optional<std::string> value;
};

// The test library calls this when it reports a parameter; without it a failure would show the
// bytes of the struct.
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

class IniLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(IniLookup, GivesTheValueTheDesktopWould) {
    const LookupCase& c = GetParam();
    char buffer[64];
    // Filled with something other than zeros, so the terminator must come from the call itself.
    std::memset(buffer, 'x', sizeof buffer);
    const std::uint32_t copied =
        plat::ProfileStringFromText(c.text, "App", c.key, kDefault, buffer, sizeof buffer);
    const std::string expected = c.value.value_or(kDefault);
    EXPECT_EQ(std::string(buffer), expected);
    // The count leaves out the terminator.
    EXPECT_EQ(copied, expected.size());
}

using namespace std::string_literals;

// Quotes go as one matching outer pair: ""v"" becomes "v" with one pair left, and a lone quote
// stays. Blanks are trimmed outside the quotes only. The search ends with the first section of the
// name: when it holds just x, the k=2 in a later [app] is not seen and the default is given. A key
// with nothing after "=" is found and empty, which differs from a missing key. The text with a NUL
// needs the s suffix, or it would be cut there.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniLookup,
    testing::Values(
        LookupCase{"NamesIgnoreCase", "[aPP]\nNAME=x", "name", "x"},
        LookupCase{"BlanksAroundTrimmedInsideKept", "[App]\n \t Name \t=  a  b \t\n", "Name",
                   "a  b"},
        LookupCase{"SectionNameTrimmed", "[ \tApp  ]\nk=v", "k", "v"},
        LookupCase{"DoubleQuotesRemovedBlanksInsideKept", "[App]\nk = \"  v  \" ", "k", "  v  "},
        LookupCase{"SingleQuotesRemoved", "[App]\nk='v'", "k", "v"},
        LookupCase{"OnlyOnePairRemoved", "[App]\nk=\"\"v\"\"", "k", "\"v\""},
        LookupCase{"MismatchedQuotesKept", "[App]\nk=\"v'", "k", "\"v'"},
        LookupCase{"LoneQuoteKept", "[App]\nk=\"", "k", "\""},
        LookupCase{"QuotesOfNothingGiveEmpty", "[App]\nk=\"\"", "k", ""},
        LookupCase{"CommentLineSkipped", "[App]\n  ;k=comment\nk=v", "k", "v"},
        LookupCase{"SemicolonInValueKept", "[App]\nk=a;b ; c", "k", "a;b ; c"},
        LookupCase{"HashIsNoComment", "[App]\n#k=1\nk=2", "#k", "1"},
        LookupCase{"FirstDuplicateWins", "[App]\nk=1\nK=2", "k", "1"},
        LookupCase{"OnlyFirstCopyOfSectionSearched", "[App]\nx=1\n[Other]\n[app]\nk=2", "k",
                   std::nullopt},
        LookupCase{"FirstCopyWinsOverLaterCopy", "[App]\nk=1\n[App]\nk=2", "k", "1"},
        LookupCase{"TextAfterBracketIgnored", "[App] ; [Other]\nk=v", "k", "v"},
        LookupCase{"UnclosedHeaderNamesToLineEnd", "[App\nk=v", "k", "v"},
        LookupCase{"CrLfLines", "[App]\r\nj=1\r\nk=v\r\n", "k", "v"},
        LookupCase{"CrLines", "[App]\rj=1\rk=v\r", "k", "v"},
        LookupCase{"MixedLines", "[Other]\r\nk=no\n[App]\rk=v", "k", "v"},
        LookupCase{"LastLineNeedsNoEnd", "[App]\nk=v", "k", "v"},
        LookupCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBF[App]\nk=v", "k", "v"},
        LookupCase{"EmptyValueIsNotTheDefault", "[App]\nk=\n", "k", ""},
        LookupCase{"BlankValueIsEmpty", "[App]\nk= \t ", "k", ""},
        LookupCase{"EqualsInValueKept", "[App]\nk=a=b", "k", "a=b"},
        LookupCase{"LineWithoutEqualsNamesNoKey", "[App]\nk\nk=v", "k", "v"},
        LookupCase{"ValueEndsAtNul", "[App]\nk=a\0b"s, "k", "a"},
        LookupCase{"MissingKey", "[App]\nkey=v", "k", std::nullopt},
        LookupCase{"MissingSection", "[Apps]\nk=v", "k", std::nullopt},
        LookupCase{"KeysBeforeAnySectionBelongToNone", "k=v\n[App]\n", "k", std::nullopt},
        LookupCase{"EmptyText", "", "k", std::nullopt}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

// One value of key k in section App, and the number expected with the default -5.
struct IntCase {
    const char* name;
    std::string text;
    // Unsigned, so negative results appear as their value modulo 2 to the 32: -1 is 0xFFFFFFFF and
    // the default -5 is 0xFFFFFFFB.
    std::uint32_t value;
};

void PrintTo(const IntCase& c, std::ostream* os) {
    *os << c.name;
}

class IniInt : public testing::TestWithParam<IntCase> {};

TEST_P(IniInt, ReadsLeadingDigitsModulo2To32) {
    const IntCase& c = GetParam();
    EXPECT_EQ(plat::ProfileIntFromText(c.text, "App", "k", -5), c.value);
}

// Reading stops at the first character that is no digit, so "0x1F" gives 0 and "42abc 9" gives 42.
// 4294967297 is 2 to the 32 plus 1 and wraps to 1. Text without a leading number gives 0, but an
// empty value, quoted or not, gives the default, unlike in the string lookup.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniInt,
    testing::Values(IntCase{"Plain", "[App]\nk=100000", 100000},
                    IntCase{"PlusSignAndQuotedBlanks", "[App]\nk=\"  +7\"", 7},
                    IntCase{"MinusWraps", "[App]\nk=-1", 0xFFFFFFFFu},
                    IntCase{"DigitsUpToTheFirstOther", "[App]\nk=42abc 9", 42},
                    IntCase{"NoDigitGivesZero", "[App]\nk=abc", 0},
                    IntCase{"SignWithoutDigitGivesZero", "[App]\nk=-", 0},
                    IntCase{"HexIsNotRead", "[App]\nk=0x1F", 0},
                    IntCase{"WrapsPast2To32", "[App]\nk=4294967297", 1},
                    IntCase{"EmptyValueGivesDefault", "[App]\nk=", 0xFFFFFFFBu},
                    IntCase{"EmptyQuotesGiveDefault", "[App]\nk=''", 0xFFFFFFFBu},
                    IntCase{"MissingKeyGivesDefault", "[App]\nj=1", 0xFFFFFFFBu},
                    IntCase{"MissingFileGivesDefault", "", 0xFFFFFFFBu}),
    [](const testing::TestParamInfo<IntCase>& info) { return std::string(info.param.name); });

TEST(IniBuffer, LongValuesKeepWhatFitsAndDefaultsLoseTrailingSpaces) {
    const std::string text = "[App]\nk=abcdef\nu=a\xC3\xA9z";  // "aéz": é is two bytes
    // As large as the largest size in the table; for smaller sizes the bytes behind show whether
    // the call kept to its limit.
    char buffer[8];
    struct Case {
        const char* key;
        const char* defaultText;
        std::uint32_t size;
        const char* expected;
    };
    // One byte always goes to the terminator. With size 3, "u" has room for two bytes: "a" and
    // half of the é, so the half is dropped and "a" remains. With size 4 both fit and only "z" is
    // lost. The default loses its trailing spaces, but a tab stays.
    const Case cases[] = {
        {"k", "", 7, "abcdef"},  // fits exactly with its terminator
        {"k", "", 4, "abc"},     // size - 1 characters kept
        {"k", "", 1, ""},        // room for the terminator only
        {"u", "", 3, "a"},       // a character is never split
        {"u", "", 4, "a\xC3\xA9"},
        {"none", "dflt  ", 8, "dflt"},   // trailing spaces of the default removed
        {"none", "  d\t ", 8, "  d\t"},  // only spaces, only trailing
        {"none", "default", 4, "def"},   // the default is cut like a value
    };
    for (const Case& c : cases) {
        std::memset(buffer, 'x', sizeof buffer);
        const std::uint32_t copied =
            plat::ProfileStringFromText(text, "App", c.key, c.defaultText, buffer, c.size);
        EXPECT_STREQ(buffer, c.expected) << c.key << " in " << c.size;
        EXPECT_EQ(copied, std::strlen(c.expected));
        // At the full size there is no byte behind to look at.
        if (c.size < sizeof buffer) {
            EXPECT_EQ(buffer[c.size], 'x') << "written past the size";
        }
    }
    // Without room nothing is written.
    buffer[0] = 'x';
    EXPECT_EQ(plat::ProfileStringFromText(text, "App", "k", "", buffer, 0), 0u);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(plat::ProfileStringFromText(text, "App", "k", "", nullptr, 8), 0u);
}

// Files read through the file layer, as devsetup reads ".\setup.ini" from where it started.
class IniFile : public testing::Test {
  protected:
    void SetUp() override {
        // dir is a member and exists before SetUp runs, so its path can be used here. The start
        // folder is where relative names are looked up.
        plat::SetMachineFileSystem(plat::Machine::Desktop, (dir.path() / "pc").string(),
                                   (dir.path() / "start").string());
        std::filesystem::create_directories(dir.path() / "pc" / "c");
        std::filesystem::create_directories(dir.path() / "start");
    }
    void TearDown() override { plat::ClearMachineFileSystem(); }

    // Looks up one fixed key; "none" stands for a file, section or key that was not found, and no
    // file written here has it as a value.
    std::string Name(const std::string& path) {
        char buffer[64];
        plat::GetPrivateProfileString("Application", "Name", "none", buffer, sizeof buffer, path);
        return buffer;
    }

    ScratchDir dir{"ini_file"};
};

TEST_F(IniFile, RelativePathsReadTheStartFolder) {
    // Both files answer to the same name but hold different values, so the result tells which one
    // was read. Setup.INI is asked for in lower case and must still be found.
    WriteFile(dir.path() / "start" / "Setup.INI", "[Application]\r\nName=Started\r\nSize=7\r\n");
    WriteFile(dir.path() / "pc" / "c" / "setup.ini", "[Application]\nName=Drive\n");
    EXPECT_EQ(Name(".\\setup.ini"), "Started");
    EXPECT_EQ(Name("setup.ini"), "Started");
    EXPECT_EQ(Name("C:\\setup.ini"), "Drive");
    EXPECT_EQ(plat::GetPrivateProfileInt("application", "SIZE", 100000, ".\\setup.ini"), 7u);
    EXPECT_EQ(plat::GetPrivateProfileInt("Application", "Other", 100000, ".\\setup.ini"), 100000u);
}

TEST_F(IniFile, WhatCannotBeReadCountsAsMissing) {
    const auto start = dir.path() / "start";
    std::filesystem::create_directories(start / "folder.ini");
    ASSERT_EQ(::mkfifo((start / "fifo.ini").c_str(), 0644), 0);  // would block a plain open
    const std::string line = "[Application]\nName=Big\n";
    std::string big = line;
    // The padding follows the line end, so it forms one long comment line and leaves the value as
    // it is. The file has exactly the largest size allowed, and the one byte added below takes it
    // over.
    big.resize(plat::kMaxProfileFileSize, ';');
    WriteFile(start / "limit.ini", big);
    big += ';';
    WriteFile(start / "over.ini", big);

    EXPECT_EQ(Name(".\\missing.ini"), "none");
    EXPECT_EQ(Name(".\\folder.ini"), "none");
    EXPECT_EQ(Name(".\\fifo.ini"), "none");
    EXPECT_EQ(Name(".\\limit.ini"), "Big");
    EXPECT_EQ(Name(".\\over.ini"), "none");
    // The path would lead back to limit.ini, which was just read, so only the ".." can be why it
    // counts as missing.
    EXPECT_EQ(Name("..\\start\\limit.ini"), "none");  // never climbs out
}

}  // namespace
