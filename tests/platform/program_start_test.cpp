// Program start: command lines split as the Windows rules say, every start recorded as given,
// and the peghelp stand-in run as a real child with exactly the arguments it was given.
#include "platform/shell/program_start.h"

#include <string>
#include <vector>

#include "tests/platform/shell_runs.h"

using nlohmann::json;

namespace {

// ---- splitting command lines

struct Split {
    const char* name;
    const char* tail;
    // What splitting the tail must give; the round trip joins these same words again.
    std::vector<std::string> args;
};

class CommandTail : public ::testing::TestWithParam<Split> {};

TEST_P(CommandTail, SplitsByTheWindowsRulesAndJoinsBack) {
    const Split& s = GetParam();
    EXPECT_EQ(plat::SplitArguments(s.tail), s.args);
    // Joining need not give the original text back, since quotes can be placed in more than one
    // way. What must survive is the list of arguments.
    EXPECT_EQ(plat::SplitArguments(plat::JoinArguments(s.args)), s.args);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CommandTail,
    ::testing::Values(
        Split{"Blanks", " a  b\tc ", {"a", "b", "c"}}, Split{"Nothing", "   ", {}},
        Split{"Quoted",
              R"("C:\CE Services\Kelvorn\Kelvorn.ini")",
              {R"(C:\CE Services\Kelvorn\Kelvorn.ini)"}},
        Split{"QuotesInsideAWord", R"(file:"my help".htp x)", {"file:my help.htp", "x"}},
        Split{"EmptyQuotes", R"("" x)", {"", "x"}},
        Split{"LiteralBackslashes", R"(a\\b c\)", {R"(a\\b)", R"(c\)"}},
        Split{"EscapedQuote", R"(a\"b)", {R"(a"b)"}},
        Split{"BackslashThenEscapedQuote", R"(a\\\"b)", {R"(a\"b)"}},
        Split{"EvenBackslashesThenQuote", R"("a\\" b)", {R"(a\)", "b"}},
        Split{"DoubledQuoteInsideQuotes", R"("a""b" c)", {R"(a"b)", "c"}},
        Split{"UnclosedQuote", R"("a b)", {"a b"}},
        Split{"OptionsAreJustWords", "--headless --device /", {"--headless", "--device", "/"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Program {
    const char* name;
    const char* commandLine;
    const char* program;
    // The text after the program name: the blanks before it are dropped, but its own quotes and
    // inner blanks are kept.
    const char* rest;
};

class ProgramName : public ::testing::TestWithParam<Program> {};

TEST_P(ProgramName, IsTheFirstNameNeverGuessedAcrossBlanks) {
    const Program& p = GetParam();
    std::string program;
    std::string rest;
    plat::SplitProgramName(p.commandLine, &program, &rest);
    EXPECT_EQ(program, p.program);
    EXPECT_EQ(rest, p.rest);
}

// An opening quote takes everything up to the closing one, or to the end of the line when there is
// none. Without a quote the name ends at the first blank, so C:\Program Files\x.exe gives
// C:\Program and the rest begins with Files.
INSTANTIATE_TEST_SUITE_P(
    Forms, ProgramName,
    ::testing::Values(
        Program{"Quoted", R"("C:\CE Services\CEAPPMGR.EXE" "C:\CE Services\Kelvorn\Kelvorn.ini")",
                R"(C:\CE Services\CEAPPMGR.EXE)", R"("C:\CE Services\Kelvorn\Kelvorn.ini")"},
        Program{"Plain", "peghelp file:ornvl2.htp", "peghelp", "file:ornvl2.htp"},
        Program{"UnquotedWithBlanks", R"(C:\Program Files\x.exe arg)", R"(C:\Program)",
                R"(Files\x.exe arg)"},
        Program{"LeadingBlanks", "   peghelp   a  b", "peghelp", "a  b"},
        Program{"NameOnly", "peghelp", "peghelp", ""},
        Program{"UnclosedQuote", R"("C:\a b)", R"(C:\a b)", ""}, Program{"Empty", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- starts, through the probe

class StartRun : public ShellRun {
  protected:
    // Picks the probe's records of one API call, in the order Events returns them. The default in
    // value() lets records without a call field be skipped instead of throwing.
    std::vector<json> Calls(const std::string& call) const {
        std::vector<json> calls;
        for (const json& e : Events("probe")) {
            if (e.value("call", "") == call) calls.push_back(e);
        }
        return calls;
    }
};

TEST_F(StartRun, WinExecOfAProgramWithoutStandInIsRecordedAndReportedStarted) {
    const std::string line =
        R"("C:\CE Services\CEAPPMGR.EXE" "C:\CE Services\Kelvorn\Kelvorn.ini")";
    auto run = Run("winexec " + line + "\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // Comparing the whole list also proves that there was exactly one start and that its record
    // has no further fields. commandLine is expected here for WinExec, which takes one string, but
    // not in the records of the other two calls.
    EXPECT_EQ(Events("start"),
              std::vector<json>{json({{"event", "start"},
                                      {"call", "WinExec"},
                                      {"program", R"(C:\CE Services\CEAPPMGR.EXE)"},
                                      {"args", R"("C:\CE Services\Kelvorn\Kelvorn.ini")"},
                                      {"commandLine", line}})});
    // WinExec reports success by a number above 31; at(0) throws, and so fails the test, if the
    // probe recorded no such call.
    EXPECT_GT(Calls("WinExec").at(0)["result"].get<int>(), 31);
}

TEST_F(StartRun, ShellExecuteExIsRecordedWithFileAndParameters) {
    auto run = Run(R"(shellexecute C:\Apps\CEAPPMGR.EXE "C:\Apps\Game\Game.ini")"
                   "\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Events("start"), std::vector<json>{json({{"event", "start"},
                                                       {"call", "ShellExecuteEx"},
                                                       {"program", R"(C:\Apps\CEAPPMGR.EXE)"},
                                                       {"args", R"("C:\Apps\Game\Game.ini")"}})});
    json call = Calls("ShellExecuteEx").at(0);
    EXPECT_EQ(call["result"], true);
    // ShellExecuteEx puts a value above 32 in its instance field on success, one higher than the
    // WinExec limit.
    EXPECT_GT(call["instApp"].get<int>(), 32);
}

TEST_F(StartRun, CommandLineWithoutProgramFails) {
    auto run = Run("winexec    \nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // 2 is the Windows code for a file that was not found. The failed attempt still leaves a start
    // record, and the probe itself ends normally.
    EXPECT_EQ(Calls("WinExec").at(0)["result"], 2);
    EXPECT_EQ(Events("start").size(), 1u);
}

struct HelpStart {
    const char* name;
    const char* command;  // a probe command that starts peghelp
    std::vector<std::string> args;
};

// StartRun already is a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class PeghelpStart : public StartRun, public ::testing::WithParamInterface<HelpStart> {};

TEST_P(PeghelpStart, RunsTheStandInWithExactlyItsArguments) {
    const HelpStart& h = GetParam();
    auto run = Run(std::string(h.command) + "\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(Events("start").size(), 1u);
    // The headless probe waited for its child: its line is in the shared transcript.
    auto help = Events("peghelp");
    ASSERT_EQ(help.size(), 1u) << run.err;
    EXPECT_EQ(help[0]["args"], json(h.args));
    EXPECT_EQ(help[0]["commandLine"], plat::JoinArguments(h.args));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, PeghelpStart,
    ::testing::Values(
        HelpStart{"CreateProcess", "createprocess peghelp file:ornvl2.htp", {"file:ornvl2.htp"}},
        HelpStart{"WinExec", "winexec peghelp file:Ornavel.htc", {"file:Ornavel.htc"}},
        HelpStart{"ShellExecuteEx", "shellexecute peghelp file:x.htp", {"file:x.htp"}},
        HelpStart{"PathAndCase", R"(winexec "\Windows\PEGHELP.EXE" a)", {"a"}},
        HelpStart{"QuotesAndBackslashes",
                  R"(winexec peghelp "file:my help.htp" say\"hi\" c:\x)",
                  {"file:my help.htp", R"(say"hi")", R"(c:\x)"}},
        HelpStart{"OptionsStayArguments",
                  "winexec peghelp --device / --transcript x",
                  {"--device", "/", "--transcript", "x"}},
        HelpStart{"NoArguments", "winexec peghelp", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartRun, StartedProgramReportsItself) {
    auto run = Run("createprocess peghelp file:ornvl2.htp\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Calls("CreateProcess").at(0)["running"], true);
    EXPECT_EQ(Events("start").at(0), json({{"event", "start"},
                                           {"call", "CreateProcess"},
                                           {"program", "peghelp"},
                                           {"args", "file:ornvl2.htp"}}));
}

TEST_F(StartRun, AStandInOfTheOtherMachineIsOnlyRecorded) {
    auto run = Run("winexec peghelp file:a.htp\nquit\n", {"--pc", Path("pc").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Events("start").size(), 1u);
    EXPECT_TRUE(Events("peghelp").empty());
    // 33 is above the limit of 31, so the caller sees a successful start although no child wrote a
    // record.
    EXPECT_EQ(Calls("WinExec").at(0)["result"], 33);
}

TEST_F(StartRun, WithoutTranscriptFileTheChildWritesToTheSameStandardError) {
    testsupport::WriteFile(Path("script.txt"), "winexec peghelp file:a.htp\nquit\n");
    auto run = testsupport::RunProgram(
        SHELL_PROBE_BIN, {"--headless", "--device", Device(), "--script", "script.txt"},
        dir_.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // The search text fixes the order of the fields: event has to be written first, with call or
    // commandLine right after it.
    EXPECT_NE(run.err.find(R"({"event":"start","call":"WinExec")"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(R"({"event":"peghelp","commandLine":"file:a.htp")"), std::string::npos)
        << run.err;
}

TEST_F(StartRun, MessageBeepIsRecordedWithItsType) {
    auto run = Run("beep 48\nbeep 0\nbeep 4294967295\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // Wider than a signed 32-bit number, since 4294967295 is 0xFFFFFFFF and must be recorded as
    // that and not as -1.
    std::vector<long long> types;
    for (const json& e : Events("beep"))
        types.push_back(e["type"]);
    EXPECT_EQ(types, (std::vector<long long>{48, 0, 4294967295LL}));
}

}  // namespace
