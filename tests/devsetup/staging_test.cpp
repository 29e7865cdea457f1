/*
 * Checks the two copying steps driven by the lists in setup.ini: StageVer2Files copies entries
 * from the start folder to a folder on the PC, and PreRenameVer1Files copies a processor's variant
 * over the plain name within the start folder. Both work on the lists of the latest ReadSetupIni,
 * so UseLists has to run before them. They return 0 or -1 for the whole list, while entries
 * rejected because of their path are collected separately and fetched with TakeRefusals.
 */
#include "devsetup/staging.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "devsetup/setup_ini.h"
#include "platform/storage/file.h"
#include "tests/devsetup/desktop_fixture.h"
#include "tests/support/process.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

class StagingTest : public DesktopTest {
  protected:
    // Every file below the scratch folder with its contents.
    std::map<std::string, std::string> Tree() {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(scratch.path())) {
            const std::string name = fs::relative(e.path(), scratch.path()).string();
            files[name] = e.is_regular_file() ? ReadFile(e.path()) : "<folder>";
        }
        return files;
    }
    // Each list text must be empty or end with a line break, because the next section header
    // follows directly. The closing TakeRefusals empties the collected refusals, so a test sees
    // only its own.
    void UseLists(const std::string& ver2, const std::string& ver1) {
        WriteSetupIni("[Ver2Files]\n" + ver2 + "[Ver1PreRenameFiles]\n" + ver1);
        ReadSetupIni();
        TakeRefusals();
    }
};

TEST_F(StagingTest, EmptyListsTouchNothing) {
    UseLists("", "");
    WriteFile(Start() / "app.exe", "plain");
    const auto before = Tree();
    // The target folder does not exist, yet the result is 0: with no entries there is nothing that
    // could fail.
    EXPECT_EQ(StageVer2Files("C:\\WCE\\Apps"), 0);
    EXPECT_EQ(PreRenameVer1Files("SH3"), 0);
    EXPECT_EQ(Tree(), before);
}

TEST_F(StagingTest, EveryEntryIsTriedAndAMissingSourceFailsTheWhole) {
    UseLists("0=a.cab\n1=b.cab\n2=c.ini\n", "");
    WriteFile(Start() / "a.cab", "A");
    WriteFile(Start() / "C.INI", "C");
    // CreateLocalFolder makes one level only, so the parent has to be there first.
    fs::create_directories(DriveC() / "WCE");
    ASSERT_EQ(CreateLocalFolder("C:\\WCE\\Apps"), 0);
    // b.cab is missing, which makes the result -1, but c.ini after it is still copied. Its source
    // C.INI is found despite the letter case, and the copy takes the spelling of the list.
    EXPECT_EQ(StageVer2Files("C:\\WCE\\Apps"), -1);
    EXPECT_EQ(testsupport::FolderNames(DriveC() / "WCE" / "Apps"),
              (std::vector<std::string>{"a.cab", "c.ini"}));
    EXPECT_EQ(ReadFile(DriveC() / "WCE" / "Apps" / "c.ini"), "C");
    // A missing source is a failed copy and not a refusal.
    EXPECT_TRUE(TakeRefusals().empty());

    // Once the source is there every copy goes over the old ones.
    WriteFile(Start() / "b.cab", "B");
    WriteFile(Start() / "a.cab", "A2");
    EXPECT_EQ(StageVer2Files("c:\\wce\\apps"), 0);
    EXPECT_EQ(testsupport::FolderNames(DriveC() / "WCE" / "Apps"),
              (std::vector<std::string>{"a.cab", "b.cab", "c.ini"}));
    EXPECT_EQ(ReadFile(DriveC() / "WCE" / "Apps" / "a.cab"), "A2");
}

TEST_F(StagingTest, AFailedWriteLeavesNoHalfCopy) {
    UseLists("0=a.cab\n1=b.cab\n", "");
    WriteFile(Start() / "a.cab", "A");
    WriteFile(Start() / "b.cab", "B");
    fs::create_directories(DriveC() / "Apps");
    // The injected failure hits the first entry, a.cab, and is used up by then, so b.cab is still
    // written. No partial a.cab may remain.
    plat::InjectWriteFailure(1);
    EXPECT_EQ(StageVer2Files("C:\\Apps"), -1);
    EXPECT_EQ(testsupport::FolderNames(DriveC() / "Apps"), (std::vector<std::string>{"b.cab"}));
}

// The cases run in order on one drive. The last path is 3 + 253 = 256 characters, one over the
// limit. The one with ".." is refused even though the folder it leads to, C:\, exists.
TEST_F(StagingTest, CreateLocalFolderMakesOneNewLevel) {
    fs::create_directories(DriveC() / "WCE" / "Old");
    struct Case {
        std::string folder;
        int result;
    };
    const Case cases[] = {
        {"C:\\WCE\\Apps", 0},
        {"C:\\wce\\old", -1},                  // exists
        {"C:\\WCE\\No\\Apps", -1},             // parent missing
        {"C:\\WCE\\..\\Apps", -1},             // never climbs out
        {"C:\\" + std::string(253, 'd'), -1},  // 256 characters
        {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CreateLocalFolder(c.folder), c.result) << c.folder;
    EXPECT_TRUE(fs::is_directory(DriveC() / "WCE" / "Apps"));
    // Shows that the refused cases created nothing at the top of the drive.
    EXPECT_EQ(testsupport::FolderNames(DriveC()), (std::vector<std::string>{"WCE"}));
}

// The entry and the processor are joined with a dot: for P, app.exe.P replaces the existing
// app.exe, and help.dll.P creates a help.dll that was not there. Variants are copied, not moved,
// so they can be used again.
TEST_F(StagingTest, PreRenamePutsTheProcessorVariantUnderThePlainName) {
    UseLists("", "0=app.exe\n1=help.dll\n");
    WriteFile(Start() / "app.exe", "generic");
    WriteFile(Start() / "app.exe.P", "for P");
    WriteFile(Start() / "help.dll.P", "help for P");
    EXPECT_EQ(PreRenameVer1Files("P"), 0);
    EXPECT_EQ(ReadFile(Start() / "app.exe"), "for P");
    EXPECT_EQ(ReadFile(Start() / "app.exe.P"), "for P");
    EXPECT_EQ(ReadFile(Start() / "help.dll"), "help for P");

    // No variant for this processor: a failed copy.
    EXPECT_EQ(PreRenameVer1Files("Q"), -1);
    EXPECT_EQ(ReadFile(Start() / "app.exe.P"), "for P");
}

// Each refusal is decided by the path text: "..", a leading slash of either kind, or a drive
// letter, even the relative c:rel.txt. A subfolder is allowed, and the good entries after the
// refused ones are still copied.
TEST_F(StagingTest, EntriesThatCouldLeaveTheApplicationsFolderAreRefused) {
    UseLists(
        "0=..\\secret.txt\n1=\\abs.txt\n2=/abs.txt\n3=C:\\abs.txt\n4=c:rel.txt\n"
        "5=sub\\..\\..\\secret.txt\n6=ok.txt\n7=sub\\in.txt\n",
        "0=..\\secret.txt\n1=app.exe\n");
    WriteFile(scratch.path() / "secret.txt", "secret");
    // This file really exists, so C:\abs.txt fails because of its form and not for want of a
    // source.
    WriteFile(DriveC() / "abs.txt", "abs");
    WriteFile(Start() / "ok.txt", "ok");
    fs::create_directories(Start() / "sub");
    WriteFile(Start() / "sub" / "in.txt", "in");
    // The target's sub is made beforehand, so that sub\in.txt has somewhere to go.
    fs::create_directories(DriveC() / "Apps" / "sub");

    EXPECT_EQ(StageVer2Files("C:\\Apps"), -1);
    EXPECT_EQ(testsupport::FolderNames(DriveC() / "Apps"),
              (std::vector<std::string>{"ok.txt", "sub"}));
    EXPECT_EQ(ReadFile(DriveC() / "Apps" / "sub" / "in.txt"), "in");
    // Refusals read list|entry|reason and keep the order of the list.
    EXPECT_EQ(TakeRefusals(), (std::vector<std::string>{
                                  "Ver2Files|..\\secret.txt|a .. component",
                                  "Ver2Files|\\abs.txt|an absolute path",
                                  "Ver2Files|/abs.txt|an absolute path",
                                  "Ver2Files|C:\\abs.txt|a drive letter",
                                  "Ver2Files|c:rel.txt|a drive letter",
                                  "Ver2Files|sub\\..\\..\\secret.txt|a .. component",
                              }));

    // The processor text is part of a name too.
    WriteFile(Start() / "app.exe", "generic");
    EXPECT_EQ(PreRenameVer1Files("\\..\\..\\x"), -1);
    // app.exe is harmless by itself; the ".." comes from the processor text joined to it. The
    // refusal still names the entry as it stands in the list.
    EXPECT_EQ(TakeRefusals(), (std::vector<std::string>{
                                  "Ver1PreRenameFiles|..\\secret.txt|a .. component",
                                  "Ver1PreRenameFiles|app.exe|a .. component",
                              }));
    EXPECT_EQ(ReadFile(Start() / "app.exe"), "generic");
    EXPECT_EQ(ReadFile(scratch.path() / "secret.txt"), "secret");
}

TEST_F(StagingTest, ComposedPathsOver255CharactersAreRefusedNotCut) {
    const std::string folder = "C:\\" + std::string(200, 'd');  // 203 characters
    const std::string fits(51, 'f');                            // 203 + 1 + 51 = 255
    const std::string over(52, 'o');
    UseLists("0=" + fits + "\n1=" + over + "\n", "");
    WriteFile(Start() / fits, "fits");
    WriteFile(Start() / over, "over");
    ASSERT_EQ(CreateLocalFolder(folder), 0);
    EXPECT_EQ(StageVer2Files(folder), -1);
    // A name cut to fit would show up here as a second file of 51 o's.
    EXPECT_EQ(testsupport::FolderNames(DriveC() / std::string(200, 'd')),
              (std::vector<std::string>{fits}));
    EXPECT_EQ(TakeRefusals(),
              (std::vector<std::string>{"Ver2Files|" + over + "|longer than 255 characters"}));
}

}  // namespace
