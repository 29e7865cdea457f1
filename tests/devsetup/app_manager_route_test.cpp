// devsetup's Application Manager route end to end: the local-folder page, the copies, the
// start of the Application Manager stand-in, and what is refused.
#include <gtest/gtest.h>

#include <string>

#include "tests/devsetup/devsetup_runs.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::ReadFile;

// C:\WCE, the folder of this path, is where the run puts the offered copy folder:
// LocalDirName=Notes makes it C:\WCE\Notes.
constexpr char AppManager[] = R"(C:\WCE\CEAPPMGR.EXE)";

// Each test writes a setup.ini, plays a script of clicks and typing through devsetup, then checks
// the PC folder and the transcript events. In a script, "click 1" goes on from a page, "click 2"
// leaves it, and "type 1000" fills the folder field. Pages() gives the outcome as page:button, so
// 103:1 means the local-folder page was accepted.
class AppManagerRouteTest : public DevsetupRun {
  protected:
    void SetUp() override {
        RegisterAppManager(AppManager);
        WriteApp("Harbour Notes.ini", "[Application]\nName=Harbour Notes\n[Packages]\n0=n.CAB\n");
        WriteApp("n.CAB", "package");
        // The loader's list plays no part on this route.
        WriteApp("notes.exe.SH3", "variant");
    }
    // `ver2Files` must end with a newline, because the next section header is appended straight
    // after it. An empty `name` is allowed and still writes the Name key. notes.exe is listed
    // under Ver1PreRenameFiles and has a variant from SetUp, so the other route would have work to
    // do if it were taken by mistake.
    void WriteNotesIni(const std::string& ver2Files, const std::string& name = "Harbour Notes") {
        WriteSetupIni("[Application]\nName=" + name +
                      "\nLocalDirName=Notes\nDirName=Notes\n[Ver2Files]\n" + ver2Files +
                      "[Ver1PreRenameFiles]\n0=notes.exe\n");
    }
    // What the Application Manager stand-in was started with.
    std::vector<std::string> AppManagerArgs() const {
        for (const json& e : Events("ceappmgr")) {
            if (e.contains("args")) return e["args"].get<std::vector<std::string>>();
        }
        // A marker instead of an empty list keeps "never started" apart from "started without
        // arguments" in a failure message.
        return {{"<not started>"}};
    }
};

TEST_F(AppManagerRouteTest, CopiesIntoTheEditedFolderAndStartsTheAppManagerOnIt) {
    WriteNotesIni("0=Harbour Notes.ini\n1=n.CAB\n");
    // The typed folder replaces the offered C:\WCE\Notes. Its space also tests the quoting of the
    // parameter.
    auto run = RunDevsetup("click 1\ntype 1000 C:\\WCE\\My Copy\nclick 1\n");
    ASSERT_EQ(run.status, 0) << run.err;

    EXPECT_EQ(ReadFile(DriveC() / "WCE" / "My Copy" / "n.CAB"), "package");
    EXPECT_TRUE(fs::exists(DriveC() / "WCE" / "My Copy" / "Harbour Notes.ini"));
    // The offered folder must not appear once the user has chosen another.
    EXPECT_FALSE(fs::exists(DriveC() / "WCE" / "Notes"));
    const auto starts = Events("start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["call"], "ShellExecuteEx");
    EXPECT_EQ(starts[0]["program"], AppManager);
    EXPECT_EQ(starts[0]["args"], R"("C:\WCE\My Copy\Harbour Notes.ini")");
    EXPECT_FALSE(starts[0].contains("verb"));
    EXPECT_FALSE(starts[0].contains("directory"));
    // The stand-in ran and found the description and its package where they were copied.
    EXPECT_EQ(AppManagerArgs(), std::vector<std::string>{R"(C:\WCE\My Copy\Harbour Notes.ini)"});
    const json described = Events("ceappmgr").back();
    EXPECT_EQ(described["readable"], true);
    EXPECT_EQ(described["packages"], json::array({"n.CAB"}));
    EXPECT_EQ(described["missing"], json::array());

    // Neither the loader nor the renaming of notes.exe.SH3 to notes.exe may happen here, although
    // setup.ini and the application folder hold everything needed for both.
    EXPECT_TRUE(LoaderCalls().empty());
    EXPECT_FALSE(fs::exists(App() / "notes.exe"));
    EXPECT_TRUE(Events("msgbox").empty());
    EXPECT_EQ(Pages(), (std::vector<std::string>{"101:1", "103:1"}));
}

// The description's file name is Name followed by ".ini", so an empty Name gives just ".ini". The
// start goes ahead although no such file is in the copy list.
TEST_F(AppManagerRouteTest, AnEmptyNameHandsOverDotIniInTheOfferedFolder) {
    WriteNotesIni("0=n.CAB\n", "");
    auto run = RunDevsetup("click 1\nclick 1\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(DriveC() / "WCE" / "Notes" / "n.CAB"), "package");
    ASSERT_EQ(Events("start").size(), 1u);
    EXPECT_EQ(Events("start")[0]["args"], R"("C:\WCE\Notes\.ini")");
}

TEST_F(AppManagerRouteTest, AFailedCopyIsReportedAndTheAppManagerNotStarted) {
    // gone.CAB is never written, and it stands between two good entries to show that the copying
    // goes on after a failure.
    WriteNotesIni("0=n.CAB\n1=gone.CAB\n2=Harbour Notes.ini\n");
    auto run = RunDevsetup("click 1\nclick 1\n");
    ASSERT_EQ(run.status, 0) << run.err;

    // What could be copied stays.
    EXPECT_TRUE(fs::exists(DriveC() / "WCE" / "Notes" / "n.CAB"));
    EXPECT_TRUE(fs::exists(DriveC() / "WCE" / "Notes" / "Harbour Notes.ini"));
    EXPECT_TRUE(Events("start").empty());
    const auto boxes = Events("msgbox");
    // One box covers the whole list, however the single entries fared, and its caption is the
    // application's name.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]["caption"], "Harbour Notes");
    EXPECT_EQ(boxes[0]["icon"], "error");
    EXPECT_EQ(boxes[0]["buttons"], "ok");
    EXPECT_EQ(boxes[0]["text"],
              "Failed to copy all of the application files to your local machine.\n\n"
              "Make sure you have enough free space on your hard drive. If so, please download "
              "this application again from:\n\n"
              "https://kelvorn-bundle.example/download\n\n"
              "to make sure you have a good copy of the setup program.");
    EXPECT_EQ(Pages(), (std::vector<std::string>{"101:1", "103:1"}));
}

TEST_F(AppManagerRouteTest, EntriesReachingOutsideTheApplicationAreRefused) {
    testsupport::WriteFile(Path("outside.cab"), "outside");
    // Entries 0 to 2 each break a different rule and n.CAB is good, so the test shows both that
    // every bad form is caught and that a refusal does not stop the entries after it.
    WriteNotesIni("0=..\\outside.cab\n1=C:\\WCE\\CEAPPMGR.EXE\n2=\\boot.ini\n3=n.CAB\n");
    auto run = RunDevsetup("click 1\nclick 1\n");
    ASSERT_EQ(run.status, 0) << run.err;

    std::vector<std::string> refused;
    for (const json& e : Events("refused"))
        refused.push_back(e["entry"].get<std::string>() + "|" + e["reason"].get<std::string>());
    // The refusals are logged in list order, each with its entry as written in setup.ini and its
    // own reason.
    EXPECT_EQ(refused, (std::vector<std::string>{"..\\outside.cab|a .. component",
                                                 "C:\\WCE\\CEAPPMGR.EXE|a drive letter",
                                                 "\\boot.ini|an absolute path"}));
    EXPECT_EQ(ReadFile(DriveC() / "WCE" / "Notes" / "n.CAB"), "package");
    std::vector<std::string> staged;
    for (const auto& e : fs::directory_iterator(DriveC() / "WCE" / "Notes"))
        staged.push_back(e.path().filename().string());
    // Listing the folder, rather than looking for the refused names, also catches a refused file
    // stored under some other name.
    EXPECT_EQ(staged, std::vector<std::string>{"n.CAB"});
    // A refused entry counts like a failed copy: the error box appears and the Application Manager
    // is not started on an incomplete folder.
    EXPECT_TRUE(Events("start").empty());
    ASSERT_EQ(Events("msgbox").size(), 1u);
    EXPECT_EQ(Events("msgbox")[0]["icon"], "error");
}

TEST_F(AppManagerRouteTest, MoreThanTwentyFilesAreSaidBeforeTheWelcomePage) {
    std::string list;
    // Entries 0 to 21 make 22 files, two above the limit of 20. f19.CAB is therefore the last one
    // taken and f20.CAB the first one dropped.
    for (int i = 0; i < 22; ++i) {
        const std::string name = "f" + std::to_string(i) + ".CAB";
        WriteApp(name, name);
        list += std::to_string(i) + "=" + name + "\n";
    }
    WriteNotesIni(list);
    auto run = RunDevsetup("click 1\nclick 1\n");
    ASSERT_EQ(run.status, 0) << run.err;

    const auto events = Transcript();
    ASSERT_FALSE(events.empty());
    // The first event of the run is the box, so it came before any page. Its caption is "Setup",
    // not the application's name.
    EXPECT_EQ(events[0]["event"], "msgbox");
    EXPECT_EQ(events[0]["caption"], "Setup");
    EXPECT_NE(events[0]["text"].get<std::string>().find("Ver2Files"), std::string::npos);
    EXPECT_TRUE(fs::exists(DriveC() / "WCE" / "Notes" / "f19.CAB"));
    EXPECT_FALSE(fs::exists(DriveC() / "WCE" / "Notes" / "f20.CAB"));
    // Entries beyond the limit are only reported. Unlike a failed or refused copy, they do not
    // keep the Application Manager from starting.
    EXPECT_EQ(Events("start").size(), 1u);
}

TEST_F(AppManagerRouteTest, AnOfferedFolderTooLongIsSaidBeforeThePageAndNotOffered) {
    // The Application Manager's folder and LocalDirName make 264 characters.
    RegisterAppManager("C:\\" + std::string(200, 'w') + "\\CEAPPMGR.EXE");
    // The sum is 3 for "C:\", 200 for the folder, 1 for the backslash and 60 for LocalDirName:
    // 264, above the 255 that the message names.
    WriteSetupIni("[Application]\nName=Notes\nLocalDirName=" + std::string(60, 'n') +
                  "\n[Ver2Files]\n0=n.CAB\n");
    auto run = RunDevsetup("click 1\nclick 2\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto boxes = Events("msgbox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]["caption"], "Setup");
    EXPECT_NE(boxes[0]["text"].get<std::string>().find("255"), std::string::npos);
    // The local-folder page still opens after the warning, and the script leaves it with button 2.
    EXPECT_EQ(Pages(), (std::vector<std::string>{"101:1", "103:2"}));
}

// `name` becomes the test's suffix, `folder` is typed into the page, `appName` is both the
// description's file name and the box's caption, and `says` is a piece of text the box must
// contain.
struct RefusedFolder {
    const char* name;
    std::string folder;
    std::string appName;
    const char* says;
};

class RefusedFolderTest : public AppManagerRouteTest,
                          public ::testing::WithParamInterface<RefusedFolder> {};

// Parameters the Application Manager would read otherwise than meant are never handed over,
// and nothing is copied for them.
TEST_P(RefusedFolderTest, IsSaidAndNothingIsWritten) {
    WriteNotesIni("0=n.CAB\n", GetParam().appName);
    // The parent folder is made before the snapshot, so the comparison afterwards shows only what
    // the run itself adds.
    fs::create_directories(DriveC() / "WCE");
    const auto before = Files();
    auto run = RunDevsetup("click 1\ntype 1000 " + GetParam().folder + "\nclick 1\n");
    ASSERT_EQ(run.status, 0) << run.err;

    EXPECT_EQ(Files(), before);
    EXPECT_TRUE(Events("start").empty());
    const auto boxes = Events("msgbox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]["caption"], GetParam().appName);
    EXPECT_NE(boxes[0]["text"].get<std::string>().find(GetParam().says), std::string::npos)
        << boxes[0]["text"];
    EXPECT_EQ(Pages(), (std::vector<std::string>{"101:1", "103:1"}));
}

// In QuoteInFolder the parameter would become "C:\WCE\a" "b\Notes.ini", which reads as two
// arguments. In QuoteInName the folder is fine and the quotes come in through the description's
// file name.
INSTANTIATE_TEST_SUITE_P(
    Folders, RefusedFolderTest,
    ::testing::Values(RefusedFolder{"QuoteInFolder", R"(C:\WCE\a" "b)", "Notes", "double quote"},
                      RefusedFolder{"QuoteInName", R"(C:\WCE\Notes)", "Say \"Hi\"", "double quote"},
                      // 244 characters of folder: with "\Notes.ini" and the quotes, 256.
                      RefusedFolder{"LongerThan255", "C:\\WCE\\" + std::string(237, 'x'), "Notes",
                                    "too long"}),
    [](const ::testing::TestParamInfo<RefusedFolder>& info) {
        // The test library accepts only letters, digits and underscores here, so the name is a
        // field of its own and not made from the folder.
        return std::string(info.param.name);
    });

TEST_F(AppManagerRouteTest, ParametersOfExactly255CharactersAreHandedOver) {
    WriteNotesIni("0=n.CAB\n", "Notes");
    // The folder has 7 + 236 = 243 characters; "\Notes.ini" adds 10 and the two quotes 2, which
    // gives 255. One more character is the LongerThan255 case above.
    const std::string folder = "C:\\WCE\\" + std::string(236, 'x');
    auto run = RunDevsetup("click 1\ntype 1000 " + folder + "\nclick 1\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(Events("start").size(), 1u);
    EXPECT_EQ(Events("start")[0]["args"].get<std::string>().size(), 255u);
}

}  // namespace
