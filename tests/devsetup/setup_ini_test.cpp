/*
 * Checks how setup.ini in the start folder is turned into the setupIni structure, with complaints
 * gathered in setupIniProblems. The tests write the ini text, call ReadSetupIni, which takes no
 * arguments, and compare what it left in those two. Because both outlive a call, a reading has to
 * replace everything from the one before, and one test reads twice to prove it. SetupIniJson then
 * turns the filled structure into text.
 */
#include "devsetup/setup_ini.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "tests/devsetup/desktop_fixture.h"

namespace {

// Looks only at the first count entries; what lies in the slots behind them is not compared.
std::vector<std::string> Entries(const SetupFileList& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.count; ++i)
        entries.push_back(list.entries[i]);
    return entries;
}

// A numbered list section with `count` entries "f0.cab", "f1.cab", ...
std::string ListSection(const std::string& section, int count) {
    // These sections end their lines with CR LF while other tests use a bare LF; both must read
    // alike.
    std::string text = "[" + section + "]\r\n";
    for (int i = 0; i < count; ++i)
        text += std::to_string(i) + "=f" + std::to_string(i) + ".cab\r\n";
    return text;
}

class SetupIniTest : public DesktopTest {};

TEST_F(SetupIniTest, WithoutSetupIniEveryDefaultApplies) {
    // One on drive C: is not the one in the start folder.
    testsupport::WriteFile(DriveC() / "setup.ini", "[Application]\nName=Not mine\n");
    ReadSetupIni();
    EXPECT_STREQ(setupIni.Name, "");
    EXPECT_STREQ(setupIni.DirName, "");
    EXPECT_STREQ(setupIni.LocalDirName, "");
    EXPECT_STREQ(setupIni.Desc1, "");
    EXPECT_STREQ(setupIni.Desc2, "");
    EXPECT_EQ(setupIni.Size, 100000u);
    EXPECT_EQ(setupIni.Ver2Files.count, 0);
    EXPECT_EQ(setupIni.Ver1PreRenameFiles.count, 0);
    EXPECT_STREQ(setupIni.DeviceDir, "\\Program Files\\");
    EXPECT_TRUE(setupIni.AskDeviceDir);
    EXPECT_STREQ(setupIni.AppManagerPath, "");
    EXPECT_STREQ(setupIni.LocalDir, "");
    EXPECT_TRUE(setupIniProblems.empty());
}

// Values that are too long are shortened, not dropped: Name from 300 to 255 characters, Desc2 from
// 600 to 511, a list entry from 70 to 63. The quotes around Desc1 are removed, but the blanks they
// protect stay.
TEST_F(SetupIniTest, ReadsEveryFieldCutToItsWidth) {
    const std::string longName(300, 'n');
    const std::string longDesc(600, 'd');
    const std::string longEntry(70, 'e');
    WriteSetupIni("[Application]\r\nName=" + longName +
                  "\r\nDirName=Tools\r\nLocalDirName=Apps\r\n" + "Desc1=\"  An app  \"\r\nDesc2=" +
                  longDesc + "\r\nSize=2048\r\n" + "[Ver2Files]\r\n0=app.ini\r\n1=" + longEntry +
                  "\r\n" + "[Ver1PreRenameFiles]\r\n0=app.exe\r\n");
    ReadSetupIni();
    EXPECT_EQ(std::string(setupIni.Name), longName.substr(0, 255));
    EXPECT_STREQ(setupIni.LocalDirName, "Apps");
    EXPECT_STREQ(setupIni.Desc1, "  An app  ");
    EXPECT_EQ(std::string(setupIni.Desc2), longDesc.substr(0, 511));
    EXPECT_EQ(setupIni.Size, 2048u);
    EXPECT_EQ(Entries(setupIni.Ver2Files),
              (std::vector<std::string>{"app.ini", longEntry.substr(0, 63)}));
    EXPECT_EQ(Entries(setupIni.Ver1PreRenameFiles), (std::vector<std::string>{"app.exe"}));
}

// A DirName with the device folder derived from it, and whether the user is still asked about that
// folder.
struct DirNameCase {
    const char* name;
    const char* dirName;
    const char* deviceDir;
    bool ask;
};

// GoogleTest finds this by argument type and prints the case name; without it a failure would show
// the raw bytes of the structure.
void PrintTo(const DirNameCase& c, std::ostream* os) {
    *os << c.name;
}

class DeviceDirTest : public DesktopTest, public testing::WithParamInterface<DirNameCase> {};

TEST_P(DeviceDirTest, FollowsDirName) {
    WriteSetupIni(std::string("[Application]\nDirName=") + GetParam().dirName + "\n");
    ReadSetupIni();
    EXPECT_STREQ(setupIni.DeviceDir, GetParam().deviceDir);
    EXPECT_EQ(setupIni.AskDeviceDir, GetParam().ask);
}

// A leading backslash decides: such a name is used unchanged and not asked about. Anything else is
// appended to \Program Files\, so "Tools" gives \Program Files\Tools and an empty name adds
// nothing.
INSTANTIATE_TEST_SUITE_P(
    DirNames, DeviceDirTest,
    testing::Values(DirNameCase{"AbsoluteTakenAsIs", "\\Storage\\Tools", "\\Storage\\Tools", false},
                    DirNameCase{"BareBelowProgramFiles", "Tools", "\\Program Files\\Tools", true},
                    DirNameCase{"EmptyKeepsTheBackslash", "", "\\Program Files\\", true}),
    [](const testing::TestParamInfo<DirNameCase>& info) { return std::string(info.param.name); });

struct ListCase {
    const char* name;
    std::string section;
    std::vector<std::string> entries;
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class ListTest : public DesktopTest, public testing::WithParamInterface<ListCase> {};

// An early end is a normal end of the list, so no problem may be recorded for it.
TEST_P(ListTest, EndsAtTheFirstMissingOrEmptyKey) {
    WriteSetupIni(GetParam().section);
    ReadSetupIni();
    EXPECT_EQ(Entries(setupIni.Ver2Files), GetParam().entries);
    EXPECT_TRUE(setupIniProblems.empty());
}

// Keys are looked up by number from 0, not taken in file order. In the first case key 2 is
// missing, so the list has two entries and key 3 is never reached. The section name matches in any
// letter case, and exactly twenty entries fit without a complaint.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListTest,
    testing::Values(
        ListCase{"GapEndsTheList", "[Ver2Files]\n0=a.cab\n1=b.cab\n3=d.cab\n", {"a.cab", "b.cab"}},
        ListCase{"EmptyKeyZero", "[Ver2Files]\n0=\n1=b.cab\n", {}},
        ListCase{"KeysInAnyOrder", "[ver2files]\n1=b.cab\n0=a.cab\n", {"a.cab", "b.cab"}},
        ListCase{"TwentyFit",
                 ListSection("Ver2Files", 20),
                 {"f0.cab",  "f1.cab",  "f2.cab",  "f3.cab",  "f4.cab",  "f5.cab",  "f6.cab",
                  "f7.cab",  "f8.cab",  "f9.cab",  "f10.cab", "f11.cab", "f12.cab", "f13.cab",
                  "f14.cab", "f15.cab", "f16.cab", "f17.cab", "f18.cab", "f19.cab"}}),
    [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST_F(SetupIniTest, MoreThanTwentyEntriesKeepTheFirstTwentyAndSaySo) {
    WriteSetupIni(ListSection("Ver2Files", 21) + ListSection("Ver1PreRenameFiles", 25));
    ReadSetupIni();
    EXPECT_EQ(setupIni.Ver2Files.count, 20);
    EXPECT_STREQ(setupIni.Ver2Files.entries[19], "f19.cab");
    EXPECT_EQ(setupIni.Ver1PreRenameFiles.count, 20);
    // One message per list, whether one entry was dropped (21) or five (25).
    ASSERT_EQ(setupIniProblems.size(), 2u);
    EXPECT_NE(setupIniProblems[0].find("Ver2Files"), std::string::npos) << setupIniProblems[0];
    EXPECT_NE(setupIniProblems[1].find("Ver1PreRenameFiles"), std::string::npos);

    // A second reading starts afresh.
    WriteSetupIni(ListSection("Ver2Files", 2));
    // The new file has no Ver1PreRenameFiles section, so its count must fall from 20 to 0 and the
    // old messages must go.
    ReadSetupIni();
    EXPECT_EQ(setupIni.Ver2Files.count, 2);
    EXPECT_EQ(setupIni.Ver1PreRenameFiles.count, 0);
    EXPECT_TRUE(setupIniProblems.empty());
}

TEST_F(SetupIniTest, DescriptionAsJsonNamesEveryFieldByItsCodeName) {
    WriteSetupIni(
        "[Application]\nName=Tool \"One\"\nDirName=\\Storage\\Tools\nLocalDirName=Apps\n"
        "Desc1=First\nDesc2=Second\nSize=4294967295\n[Ver2Files]\n0=a.ini\n1=a.cab\n");
    ReadSetupIni();
    // parse throws on malformed text, so the quotes in Name also test the escaping.
    const auto json = nlohmann::json::parse(SetupIniJson(setupIni));
    // Whole objects are compared, so an added or missing key fails the test; AppManagerPath and
    // LocalDir are not part of the output. The empty list is spelled json::array() because plain
    // braces would not make an empty array.
    const nlohmann::json expected = {
        {"Name", "Tool \"One\""},
        {"DirName", "\\Storage\\Tools"},
        {"LocalDirName", "Apps"},
        {"Desc1", "First"},
        {"Desc2", "Second"},
        {"Size", 4294967295u},
        {"Ver2Files", {"a.ini", "a.cab"}},
        {"Ver1PreRenameFiles", nlohmann::json::array()},
        {"DeviceDir", "\\Storage\\Tools"},
        {"AskDeviceDir", false},
    };
    EXPECT_EQ(json, expected);
    // The text has to stay on a single line.
    EXPECT_EQ(SetupIniJson(setupIni).find('\n'), std::string::npos);
}

}  // namespace
