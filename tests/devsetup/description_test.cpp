// What application authors and users see of devsetup outside its pages: --print-description,
// --help, and the Application Manager stand-in started on its own.
#include <gtest/gtest.h>

#include <string>

#include "tests/devsetup/devsetup_runs.h"

namespace {

using nlohmann::json;

class DescriptionTest : public DevsetupRun {
  protected:
    // The description comes back on standard output and problems on standard error, so these tests
    // read `out` and `err` instead of the transcript.
    testsupport::ProgramRun Print() {
        return testsupport::RunProgram(DEVSETUP_BIN, {"--print-description"}, App());
    }
};

TEST_F(DescriptionTest, PrintsEveryFieldByItsName) {
    // The values show the reading rules. A list ends at its first gap or empty entry: without
    // entry 2, d.CAB is not taken, and the empty entry 0 hides x.exe. Size is read as a decimal
    // number, so 0x10 stops at the x and gives 0. Desc2 loses its outer blanks and quotes but
    // keeps the semicolon.
    WriteSetupIni(
        "[Application]\nName=Harbour Notes\nDirName=\\Storage\\Notes\nLocalDirName=Notes\n"
        "Desc1=First.\nDesc2= \"Second; with a semicolon\" \nSize=0x10\n"
        "[Ver2Files]\n0=a.CAB\n1=b.CAB\n3=d.CAB\n[Ver1PreRenameFiles]\n0=\n1=x.exe\n");
    auto run = Print();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(json::parse(run.out), json::parse(R"({
        "Name": "Harbour Notes", "DirName": "\\Storage\\Notes", "LocalDirName": "Notes",
        "Desc1": "First.", "Desc2": "Second; with a semicolon", "Size": 0,
        "Ver2Files": ["a.CAB", "b.CAB"], "Ver1PreRenameFiles": [],
        "DeviceDir": "\\Storage\\Notes", "AskDeviceDir": false})"));
    EXPECT_EQ(run.err, "");
    // Nothing but the description is read or written: no PC folder is made.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Machine()) / "registry.reg"));
}

TEST_F(DescriptionTest, NoSetupIniGivesTheDefaults) {
    auto run = Print();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(json::parse(run.out), json::parse(R"({
        "Name": "", "DirName": "", "LocalDirName": "", "Desc1": "", "Desc2": "",
        "Size": 100000, "Ver2Files": [], "Ver1PreRenameFiles": [],
        "DeviceDir": "\\Program Files\\", "AskDeviceDir": true})"));
}

TEST_F(DescriptionTest, RefusedEntriesAreSaidOnStandardError) {
    std::string list;
    // Entries 0 to 20 make 21, one above the limit.
    for (int i = 0; i < 21; ++i)
        list += std::to_string(i) + "=f" + std::to_string(i) + "\n";
    WriteSetupIni("[Ver1PreRenameFiles]\n" + list);
    auto run = Print();
    ASSERT_EQ(run.status, 0) << run.err;
    // The output still parses as JSON with 20 entries, since the complaint goes to standard error
    // and the exit status stays 0.
    EXPECT_EQ(json::parse(run.out)["Ver1PreRenameFiles"].size(), 20u);
    EXPECT_NE(run.err.find("Ver1PreRenameFiles"), std::string::npos) << run.err;
}

TEST_F(DescriptionTest, HelpNamesTheOptionAndTheKeys) {
    auto run = testsupport::RunProgram(DEVSETUP_BIN, {"--help"}, App());
    ASSERT_EQ(run.status, 0) << run.err;
    // Only the words are looked for, so the help text can be reworded freely as long as it names
    // each of them.
    for (const char* word : {"--print-description", "setup.ini", "LocalDirName", "Ver2Files",
                             "Ver1PreRenameFiles", "--pc", "--script"}) {
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
    }
}

TEST_F(DescriptionTest, TheAppManagerStandInNamesTheMissingPackages) {
    RegisterAppManager(R"(C:\WCE\CEAPPMGR.EXE)");
    const auto drop = DriveC() / "WCE" / "Kit";
    std::filesystem::create_directories(drop);
    // Two packages are listed but only kit.SH3.CAB is written beside the description, so
    // kit.MIPS.CAB must be reported missing.
    testsupport::WriteFile(drop / "Kit.ini",
                           "[Application]\nName=Kit\n[Packages]\n0=kit.SH3.CAB\n1=kit.MIPS.CAB\n");
    testsupport::WriteFile(drop / "kit.SH3.CAB", "package");
    auto run = Run("", {R"(C:\WCE\Kit\Kit.ini)"}, CEAPPMGR_BIN);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto events = Events("ceappmgr");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["args"], json::array({R"(C:\WCE\Kit\Kit.ini)"}));
    EXPECT_EQ(events[1]["name"], "Kit");
    EXPECT_EQ(events[1]["packages"], json::array({"kit.SH3.CAB", "kit.MIPS.CAB"}));
    EXPECT_EQ(events[1]["missing"], json::array({"kit.MIPS.CAB"}));
}

TEST_F(DescriptionTest, TheAppManagerStandInSaysWhenTheDescriptionIsMissing) {
    auto run = Run("", {R"(C:\Nowhere\Kit.ini)"}, CEAPPMGR_BIN);
    // A description that cannot be read is not an error exit. The second event is still logged,
    // with `readable` false and an empty package list.
    ASSERT_EQ(run.status, 0) << run.err;
    const auto events = Events("ceappmgr");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["readable"], false);
    EXPECT_EQ(events[1]["packages"], json::array());
}

}  // namespace
