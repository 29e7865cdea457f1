// Leaving devsetup on any page, by its Cancel button, Esc or the close box: nothing is written
// to the application folder, the PC folder or the registry, nothing is loaded or started.
#include <gtest/gtest.h>

#include <string>

#include "tests/devsetup/devsetup_runs.h"

namespace {

struct CancelCase {
    const char* name;
    bool appManager;     // the Application Manager registered: page 103, else page 102
    std::string script;  // after which the run ends
    std::vector<std::string> pages;
};

class CancelTest : public DevsetupRun, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTest, LeavesNothingWritten) {
    const CancelCase& c = GetParam();
    if (c.appManager) RegisterAppManager(R"(C:\WCE\CEAPPMGR.EXE)");
    WriteSetupIni(
        "[Application]\nName=Harbour Notes\nDirName=Tools\nLocalDirName=Notes\n"
        "[Ver2Files]\n0=n.CAB\n[Ver1PreRenameFiles]\n0=notes.exe\n");
    WriteApp("n.CAB", "package");
    WriteApp("notes.exe.SH3", "variant");
    const auto before = Files();

    auto run = RunDevsetup(c.script);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(Pages(), c.pages);
    EXPECT_TRUE(Events("msgbox").empty());
    EXPECT_TRUE(Events("start").empty());
    EXPECT_TRUE(LoaderCalls().empty());
}

constexpr char Esc[] = "key down 27\nkey up 27\n";

// `quit` closes the open page as its close box does (WM_CLOSE).
INSTANTIATE_TEST_SUITE_P(
    Pages, CancelTest,
    ::testing::Values(
        CancelCase{"WelcomeCancel", true, "click 2\n", {"101:2"}},
        CancelCase{"WelcomeEsc", false, Esc, {"101:2"}},
        CancelCase{"WelcomeCloseBox", true, "quit\n", {"101:2"}},
        CancelCase{"DeviceFolderCancel",
                   false,
                   "click 1\ntype 1000 \\Storage\\X\nclick 2\n",
                   {"101:1", "102:2"}},
        CancelCase{"DeviceFolderEsc", false, std::string("click 1\n") + Esc, {"101:1", "102:2"}},
        CancelCase{"DeviceFolderCloseBox", false, "click 1\nquit\n", {"101:1", "102:2"}},
        CancelCase{"LocalFolderCancel",
                   true,
                   "click 1\ntype 1000 C:\\Elsewhere\nclick 2\n",
                   {"101:1", "103:2"}},
        CancelCase{"LocalFolderEsc", true, std::string("click 1\n") + Esc, {"101:1", "103:2"}},
        CancelCase{"LocalFolderCloseBox", true, "click 1\nquit\n", {"101:1", "103:2"}},
        // The end of a headless script closes the open page the same way.
        CancelCase{"ScriptEnds", true, "click 1\n", {"101:1", "103:2"}}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

}  // namespace
