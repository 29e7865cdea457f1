// setup run as a user runs it, headless through scripts: the two pages and their buttons, the
// registry lookup, the copies into the game folder and the Application Manager's start, with
// every file of the PC and of the distribution folder looked at afterwards.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/drawing/png_file.h"
#include "tests/installer/machine_files.h"
#include "tests/support/scripted_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using setuptest::AppPaths;

// These texts are compared whole with the text of the message box events, so a change of wording
// in setup has to be made here too.
constexpr const char* Cancelled = "Installation Cancelled";
constexpr const char* OpenFailed = "Error opening registry key";
constexpr const char* QueryFailed = "Error querying registry key";
constexpr const char* CopyFailed = "Unable to copy files to the installation directory";

using Strings = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

// Both pages accepted.
constexpr const char* AgreeToAll = "click 1\nclick 1\n";

// Runs the setup program against a scratch PC folder. A test of the pages first writes the
// registry and the distribution, then calls RunSetup() with a script, and only then asks
// Dialogs(), Messages() and Events() what the run reported and Everything() what it left on disk.
class SetupRunTest : public ScriptedRun {
  protected:
    SetupRunTest() : ScriptedRun(SETUP_BIN, "--pc") {}

    fs::path Dist() const { return Path("dist"); }
    fs::path Pc() const { return Machine(); }

    // setup started in the distribution folder, as a user starts it.
    testsupport::ProgramRun RunSetup(const std::string& script) {
        // The last argument is the working folder. It matters for the results: a game folder that
        // comes out relative ends up below dist.
        return Run(script, {}, "", Dist());
    }

    // The dialogs in the order they closed, as "id:result".
    std::vector<std::string> Dialogs() const {
        // Result 1 is an accepted page, 2 a cancelled one and 0 a page closed by the end of the
        // run, so "102:1" followed by "103:2" means the welcome page was accepted and the license
        // page cancelled.
        std::vector<std::string> out;
        for (const json& e : Events("dialog"))
            out.push_back(std::to_string(e["id"].get<int>()) + ":" +
                          std::to_string(e["result"].get<int>()));
        return out;
    }

    // The texts of the message boxes shown, each checked to be setup's kind of box.
    std::vector<std::string> Messages() const {
        // The checks are EXPECT, so a box of the wrong kind fails the test but its text still gets
        // into the list for the caller's comparison.
        std::vector<std::string> out;
        for (const json& e : Events("msgbox")) {
            EXPECT_EQ(e["caption"], "setup");
            EXPECT_EQ(e["icon"], "warning");
            EXPECT_EQ(e["buttons"], "ok");
            out.push_back(e["text"].get<std::string>());
        }
        return out;
    }

    // Everything of the PC folder and the distribution folder.
    Files Everything() const {
        // The prefixes keep equal relative names in the two folders apart. InstallCase::gameFolder
        // is written with the same prefixes, so it can be used directly as a key here.
        Files all;
        for (const auto& [name, content] : setuptest::Snapshot(Pc()))
            all["pc/" + name] = content;
        for (const auto& [name, content] : setuptest::Snapshot(Dist()))
            all["dist/" + name] = content;
        return all;
    }
};

// ---- Leaving before the installation: nothing is written.

struct LeaveCase {
    const char* name;
    // "click N" presses the button with that id, and key 27 is Esc.
    const char* script;
    Strings dialogs;
    Strings messages;
};
// GoogleTest finds this overload by the type of its argument, so it has to stay in the namespace
// of LeaveCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter. SetupRunTest is a test fixture already, and
// TestWithParam would bring in a second Test base.
class LeaveTest : public SetupRunTest, public ::testing::WithParamInterface<LeaveCase> {};

// The registry entry is usable, the parent of the game folder exists and the distribution is
// complete, so leaving the pages is the only thing that keeps setup from installing.
TEST_P(LeaveTest, WritesNothing) {
    setuptest::WriteRegistry(Pc(), AppPaths::WithDefault, "C:\\CE Services\\CEAPPMGR.EXE");
    fs::create_directories(Pc() / "c" / "CE Services");
    setuptest::WriteDistribution(Dist());
    // Taken after all the preparation and right before the run, so that a difference can only come
    // from setup.
    const Files before = Everything();

    auto run = RunSetup(GetParam().script);
    // Cancelling is a normal end: the status is 0 here as after an installation.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Dialogs(), GetParam().dialogs);
    EXPECT_EQ(Messages(), GetParam().messages);
    EXPECT_TRUE(Events("start").empty());
    EXPECT_EQ(Everything(), before);
}

// Esc has to give the same result as the cancel button on both pages, but only the welcome page
// answers with a message. Result 0 on the welcome page is not taken for a cancel: no message
// appears and the license page still opens.
INSTANTIATE_TEST_SUITE_P(
    Pages, LeaveTest,
    ::testing::Values(
        LeaveCase{"CancelOnWelcome", "click 2\n", {"102:2"}, {Cancelled}},
        LeaveCase{"EscOnWelcome", "key down 27\nkey up 27\n", {"102:2"}, {Cancelled}},
        LeaveCase{"CancelOnLicense", "click 1\nclick 2\n", {"102:1", "103:2"}, {}},
        LeaveCase{"EscOnLicense", "click 1\nkey down 27\nkey up 27\n", {"102:1", "103:2"}, {}},
        // The run ends: the welcome page gives 0 and goes on, the license page ends at once.
        LeaveCase{"QuitOnWelcome", "quit\n", {"102:0", "103:0"}, {}},
        LeaveCase{"QuitOnLicense", "click 1\nquit\n", {"102:1", "103:0"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The Application Manager's registration cannot be used: its message, nothing written.

struct RegistryCase {
    const char* name;
    AppPaths paths;
    // Used with AppPaths::WithDefault only; WriteRegistry() ignores it for the other two.
    std::string value;
    const char* message;
};
void PrintTo(const RegistryCase& c, std::ostream* os) {
    *os << c.name;
}

class RegistryTest : public SetupRunTest, public ::testing::WithParamInterface<RegistryCase> {};

// Both dialogs are expected as accepted, which places the lookup after the license page. A failed
// lookup has to stop setup before it makes the game folder, since even an empty new folder would
// show up in the comparison.
TEST_P(RegistryTest, ShowsItsMessageAndWritesNothing) {
    setuptest::WriteRegistry(Pc(), GetParam().paths, GetParam().value);
    fs::create_directories(Pc() / "c" / "CE Services");
    setuptest::WriteDistribution(Dist());
    const Files before = Everything();

    auto run = RunSetup(AgreeToAll);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Dialogs(), (Strings{"102:1", "103:1"}));
    EXPECT_EQ(Messages(), Strings{GetParam().message});
    EXPECT_TRUE(Events("start").empty());
    EXPECT_EQ(Everything(), before);
}

// 259 characters and the NUL fill the 260 bytes the path is read into.
std::string PathOfLength(std::size_t length) {
    // The tail has 13 characters and the drive part 3, so a length of 260 takes 244 times 'D'. The
    // length must be at least 16, or the unsigned subtraction wraps round.
    const std::string tail = "\\CEAPPMGR.EXE";
    return "C:\\" + std::string(length - 3 - tail.size(), 'D') + tail;
}

// Only the missing key fails at opening. The other three get past that and share the query
// message, even where a default value exists but is too long or holds a quote.
INSTANTIATE_TEST_SUITE_P(
    Lookup, RegistryTest,
    ::testing::Values(RegistryCase{"NoKey", AppPaths::Missing, "", OpenFailed},
                      RegistryCase{"NoDefaultValue", AppPaths::NoDefault, "", QueryFailed},
                      RegistryCase{"PathLongerThanItsBuffer", AppPaths::WithDefault,
                                   PathOfLength(260), QueryFailed},
                      // A quote would let the rest of the path become arguments of their own.
                      RegistryCase{"PathWithAQuote", AppPaths::WithDefault,
                                   "C:\\CE Services\" \"C:\\Other\\CEAPPMGR.EXE", QueryFailed}),
    [](const auto& info) { return std::string(info.param.name); });

// The message box does not say which path was turned down, so the transcript has to carry it.
TEST_F(SetupRunTest, APathWithAQuoteIsNamedInTheTranscript) {
    const std::string value = "C:\\CE\" --x \"CEAPPMGR.EXE";
    setuptest::WriteRegistry(Pc(), AppPaths::WithDefault, value);
    setuptest::WriteDistribution(Dist());
    auto run = RunSetup(AgreeToAll);
    ASSERT_EQ(run.status, 0) << run.err;
    auto refused = Events("refused");
    ASSERT_EQ(refused.size(), 1u);
    // The entry is the value as registered, quotes included and without the escapes that
    // WriteRegistry() put into the file.
    EXPECT_EQ(refused[0]["entry"], value);
}

// ---- The installation: the game folder beside the Application Manager, its start.

struct InstallCase {
    const char* name;
    // Also expected as the started program, so setup has to pass it on unchanged, including its
    // case.
    std::string appManager;   // the registered path
    // A key of Everything() without the closing slash, which the test adds for the folder's own
    // entry.
    std::string gameFolder;   // where the files go, in the scratch folder
    // Both paths stand in quotes, because a space as in "CE Services" would otherwise split them
    // into several arguments.
    std::string commandLine;  // exactly as started
};
void PrintTo(const InstallCase& c, std::ostream* os) {
    *os << c.name;
}

class InstallTest : public SetupRunTest, public ::testing::WithParamInterface<InstallCase> {};

// The expected state is the state before the run plus four entries: the game folder and its three
// files. Comparing whole maps also catches a stray file, a changed source file or a copy that went
// to another place.
TEST_P(InstallTest, CopiesThePackagesAndStartsTheApplicationManager) {
    setuptest::WriteRegistry(Pc(), AppPaths::WithDefault, GetParam().appManager);
    fs::create_directories(Pc() / "c" / "CE Services");
    // Both possible parents are made for every case, because setup does not make a missing parent.
    // The one a case does not use is in the map before and after, so it makes no difference.
    fs::create_directories(Pc() / "c" / "Program Files" / "Windows CE Services");
    setuptest::WriteDistribution(Dist());
    Files expected = Everything();
    const std::string folder = GetParam().gameFolder;
    // Matches the way Snapshot() lists a folder: the name with a slash and empty content.
    expected[folder + "/"] = "";
    expected[folder + "/Kelvorn.sh3.CAB"] = setuptest::Sh3Content;
    expected[folder + "/Kelvorn.mips.CAB"] = setuptest::MipsContent;
    expected[folder + "/Kelvorn.ini"] = setuptest::IniContent;

    auto run = RunSetup(AgreeToAll);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Dialogs(), (Strings{"102:1", "103:1"}));
    EXPECT_EQ(Messages(), Strings{});
    EXPECT_EQ(Everything(), expected);
    auto starts = Events("start");
    // ASSERT, because the lines below index the first element.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["call"], "WinExec");
    EXPECT_EQ(starts[0]["commandLine"], GetParam().commandLine);
    EXPECT_EQ(starts[0]["program"], GetParam().appManager);
}

// The folder is the registered path cut before the first "CEAPPMGR", with "Kelvorn\" added: "C:\CE
// Services\CEAPPMGR.EXE" gives "C:\CE Services\Kelvorn\". In "C:\CEAPPMGR\CEAPPMGR.EXE" the first
// match is the folder name, so only "C:\" remains in front.
INSTANTIATE_TEST_SUITE_P(
    Folders, InstallTest,
    ::testing::Values(
        InstallCase{"BesideTheApplicationManager", "C:\\CE Services\\CEAPPMGR.EXE",
                    "pc/c/CE Services/Kelvorn",
                    "\"C:\\CE Services\\CEAPPMGR.EXE\" \"C:\\CE Services\\Kelvorn\\Kelvorn.ini\""},
        InstallCase{"InADeeperFolder", "C:\\Program Files\\Windows CE Services\\CEAPPMGR.EXE",
                    "pc/c/Program Files/Windows CE Services/Kelvorn",
                    "\"C:\\Program Files\\Windows CE Services\\CEAPPMGR.EXE\" \"C:\\Program "
                    "Files\\Windows CE Services\\Kelvorn\\Kelvorn.ini\""},
        // The name is looked for in capitals only: a lower-case one leaves the folder
        // relative, in the folder setup was started in.
        InstallCase{"LowerCaseNameStaysInTheCurrentFolder", "C:\\CE Services\\ceappmgr.exe",
                    "dist/Kelvorn", "\"C:\\CE Services\\ceappmgr.exe\" \"Kelvorn\\Kelvorn.ini\""},
        InstallCase{"CutAtTheFirstOfTwo", "C:\\CEAPPMGR\\CEAPPMGR.EXE", "pc/c/Kelvorn",
                    "\"C:\\CEAPPMGR\\CEAPPMGR.EXE\" \"C:\\Kelvorn\\Kelvorn.ini\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The game folder is there before setup starts, so making it must not count as a failure, and the
// copies have to overwrite the files they find.
TEST_F(SetupRunTest, AnExistingGameFolderHasItsFilesReplaced) {
    setuptest::WriteRegistry(Pc(), AppPaths::WithDefault, "C:\\CE Services\\CEAPPMGR.EXE");
    const fs::path game = Pc() / "c" / "CE Services" / "Kelvorn";
    fs::create_directories(game);
    // notes.txt is not part of the distribution. It has to survive, which shows that files are
    // replaced one by one and the folder is not emptied first.
    for (const char* name : {"Kelvorn.sh3.CAB", "Kelvorn.mips.CAB", "Kelvorn.ini", "notes.txt"})
        testsupport::WriteFile(game / name, "from an earlier installation");
    setuptest::WriteDistribution(Dist());

    auto run = RunSetup(AgreeToAll);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Messages(), Strings{});
    EXPECT_EQ(setuptest::Snapshot(game), (Files{{"Kelvorn.sh3.CAB", setuptest::Sh3Content},
                                                {"Kelvorn.mips.CAB", setuptest::MipsContent},
                                                {"Kelvorn.ini", setuptest::IniContent},
                                                {"notes.txt", "from an earlier installation"}}));
    EXPECT_EQ(Events("start").size(), 1u);
}

// ---- Files missing from the distribution.

struct MissingCase {
    const char* name;
    // One of the distribution's file names, or empty to leave nothing out.
    const char* leaveOut;
    const char* appManager;
    Strings messages;
    bool started;
    Files gameFolder;  // pc/c/CE Services/Kelvorn afterwards; absent when empty and not made
    // Needed beside gameFolder, because Snapshot() returns an empty map both for an empty folder
    // and for one that does not exist.
    bool folderMade;
};
void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.name;
}

class MissingTest : public SetupRunTest, public ::testing::WithParamInterface<MissingCase> {};

// Only the copy of the SH3 package decides whether setup goes on. A missing MIPS package or
// description gives no message, and the Application Manager is started all the same.
TEST_P(MissingTest, StopsOnlyForTheFirstPackage) {
    setuptest::WriteRegistry(Pc(), AppPaths::WithDefault, GetParam().appManager);
    // Serves the cases registered below C:\CE Services. C:\Gone is deliberately not made, as
    // NoParentFolder depends on its absence.
    fs::create_directories(Pc() / "c" / "CE Services");
    setuptest::WriteDistribution(Dist(), GetParam().leaveOut);

    auto run = RunSetup(AgreeToAll);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Messages(), GetParam().messages);
    EXPECT_EQ(Events("start").size(), GetParam().started ? 1u : 0u);
    const fs::path game = Pc() / "c" / "CE Services" / "Kelvorn";
    EXPECT_EQ(fs::is_directory(game), GetParam().folderMade);
    EXPECT_EQ(setuptest::Snapshot(game), GetParam().gameFolder);
}

// In NoSh3Package the folder is made before the first copy fails and is not removed again, so it
// is expected to exist and be empty. The MIPS package and the description are present in that
// case, yet neither may be copied after the failure.
INSTANTIATE_TEST_SUITE_P(
    Distribution, MissingTest,
    ::testing::Values(
        MissingCase{
            "NoMipsPackage",
            "Kelvorn.mips.CAB",
            "C:\\CE Services\\CEAPPMGR.EXE",
            {},
            true,
            {{"Kelvorn.sh3.CAB", setuptest::Sh3Content}, {"Kelvorn.ini", setuptest::IniContent}},
            true},
        MissingCase{"NoDescription",
                    "Kelvorn.ini",
                    "C:\\CE Services\\CEAPPMGR.EXE",
                    {},
                    true,
                    {{"Kelvorn.sh3.CAB", setuptest::Sh3Content},
                     {"Kelvorn.mips.CAB", setuptest::MipsContent}},
                    true},
        MissingCase{"NoSh3Package",
                    "Kelvorn.sh3.CAB",
                    "C:\\CE Services\\CEAPPMGR.EXE",
                    {CopyFailed},
                    false,
                    {},
                    true},
        // The folder cannot be made without its parent; the first copy says so.
        MissingCase{
            "NoParentFolder", "", "C:\\Gone\\CEAPPMGR.EXE", {CopyFailed}, false, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The license page.

// The screen as RGB bytes.
std::vector<std::uint8_t> Screen(const fs::path& png) {
    // The size is read because ReadPng() returns it, but only the pixels are compared.
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    std::string error;
    // ASSERT works only in functions that return void, so a file that cannot be read is reported
    // here and the test goes on with whatever is in the buffer.
    EXPECT_TRUE(plat::ReadPng(png.string(), &width, &height, &rgb, &error)) << error;
    return rgb;
}

// The page is cancelled at the end, so the lookup is never reached and a registry without the key
// is enough.
TEST_F(SetupRunTest, TheLicenseTextScrollsToItsEndWithTheKeys) {
    setuptest::WriteRegistry(Pc(), AppPaths::Missing);
    setuptest::WriteDistribution(Dist());
    std::string pages;
    // Key 34 is Page Down. Forty presses are meant to be more than the text needs; the comparison
    // of the last two screenshots checks that they were.
    for (int i = 0; i < 40; ++i)
        pages += "key down 34\nkey up 34\n";
    // Four screenshots in one run: the page as it opens, after one press, after forty more, and
    // after one further press.
    auto run = RunSetup(
        "click 1\n"
        "screenshot " +
        Path("top.png").string() +
        "\n"
        "key down 34\nkey up 34\n"
        "screenshot " +
        Path("next.png").string() + "\n" + pages + "screenshot " + Path("end.png").string() +
        "\n"
        "key down 34\nkey up 34\n"
        "screenshot " +
        Path("still.png").string() +
        "\n"
        "click 2\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto top = Screen(Path("top.png"));
    // The text is there when the page opens, longer than the field, and has an end.
    EXPECT_NE(top, Screen(Path("next.png")));
    // One press must not reach the end already, so the text takes more than two steps of the
    // field.
    EXPECT_NE(Screen(Path("next.png")), Screen(Path("end.png")));
    // Another press at the end changes nothing on the screen, so the text has stopped scrolling.
    EXPECT_EQ(Screen(Path("end.png")), Screen(Path("still.png")));
}

// ---- The command line.

TEST_F(SetupRunTest, VersionPrintsTheVersionEntries) {
    // Started directly instead of through RunSetup(), with no script and no PC folder: the option
    // has to print and end without opening a page.
    auto run = testsupport::RunProgram(SETUP_BIN, {"--version"}, dir_.path());
    EXPECT_EQ(run.status, 0);
    // Compared exactly, including the spaces that line up the second column.
    EXPECT_EQ(run.out,
              "FileVersion       1.0.0.1\n"
              "ProductVersion    1.0.0.1\n"
              "FileDescription   SETUP MFC Application\n"
              "InternalName      SETUP\n"
              "OriginalFilename  SETUP.EXE\n"
              "ProductName       SETUP Application\n");
    // Nothing started: no PC folder was made.
    EXPECT_FALSE(fs::exists(Pc()));
}

TEST_F(SetupRunTest, HelpNamesVersionAndABadOptionIsRefused) {
    auto help = testsupport::RunProgram(SETUP_BIN, {"--help"}, dir_.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    EXPECT_NE(help.out.find("--pc DIR"), std::string::npos);
    auto bad = testsupport::RunProgram(SETUP_BIN, {"--no-such-option"}, dir_.path());
    // A wrong option ends with status 2, unlike a cancelled or failed installation, which ends
    // with 0.
    EXPECT_EQ(bad.status, 2);
    // The complaint goes to the error output with the program's name in front, while the help text
    // goes to the standard output.
    EXPECT_NE(bad.err.find("setup:"), std::string::npos) << bad.err;
}

}  // namespace
