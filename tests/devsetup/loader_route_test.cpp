// devsetup's loader route end to end: the device-folder page, the calls into the loader library
// stand-in, the load command, the result messages, and what is refused.
#include <gtest/gtest.h>

#include <string>

#include "tests/devsetup/devsetup_runs.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::ReadFile;

// The full sequence of a load that was attempted. It also holds when Load reports an error, so
// Load_Exit is expected after failures too.
const std::vector<std::string> EveryCall = {"Load_Init", "Load_PegFreeSpace", "Load_PegCpuType",
                                            "Load", "Load_Exit"};

// Common ground for the loader tests. SetUp writes the two processor variants but no plain
// notes.exe, so a notes.exe found after a run was put there by devsetup, and its text tells which
// variant was taken.
class LoaderRouteTest : public DevsetupRun {
  protected:
    void SetUp() override {
        WriteApp("notes.exe.SH3", "for SH3");
        WriteApp("notes.exe.MIPS", "for MIPS");
    }
    // The values go into the file as they are. A dirName with a leading backslash makes devsetup
    // skip the folder question; any other is offered below \Program Files and needs a second click
    // in the script.
    void WriteNotesIni(const std::string& dirName, const std::string& name = "Harbour Notes",
                       const std::string& size = "4096") {
        WriteSetupIni("[Application]\nName=" + name + "\nDirName=" + dirName + "\nSize=" + size +
                      "\n[Ver1PreRenameFiles]\n0=notes.exe\n");
    }
    std::string CpuType() const {
        for (const json& e : Events("ppcload")) {
            if (e["call"] == "Load_PegCpuType") return e["cpuType"].get<std::string>();
        }
        // Differs from an empty text on purpose: a damaged ppcload.json yields an empty processor,
        // which must not look the same as a call that never happened.
        return "<not asked>";
    }
};

TEST_F(LoaderRouteTest, AFolderWithSpacesReachesTheLoadCommandIntact) {
    WriteNotesIni("Tools");
    WriteDevice(R"({"cpuType": "MIPS"})");
    // The first click leaves the welcome page, the typed text replaces the offered \Program
    // Files\Tools in control 1000, and the second click accepts it.
    auto run = RunDevsetup("click 1\ntype 1000 \\Storage\\My Tools\nclick 1\n");
    ASSERT_EQ(run.status, 0) << run.err;

    EXPECT_EQ(LoaderCalls(), EveryCall);
    // If Load was not called, LoadEvent() is null and indexing that temporary yields null again,
    // so the comparison fails with a message and does not throw.
    EXPECT_EQ(
        LoadEvent()["command"],
        R"("MIPS" "Harbour Notes" "\Storage\My Tools" 4096 User Company "Harbour Notes.load")");
    // The processor's variant took the plain name before the load, and stays itself.
    EXPECT_EQ(ReadFile(App() / "notes.exe"), "for MIPS");
    EXPECT_EQ(ReadFile(App() / "notes.exe.MIPS"), "for MIPS");
    const auto boxes = Events("msgbox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]["caption"], "Harbour Notes");
    EXPECT_EQ(boxes[0]["text"], "This application was installed successfully!");
    EXPECT_EQ(boxes[0]["icon"], "information");
    EXPECT_EQ(boxes[0]["buttons"], "ok");
    EXPECT_EQ(Pages(), (std::vector<std::string>{"101:1", "102:1"}));
    EXPECT_TRUE(Events("start").empty());
}

TEST_F(LoaderRouteTest, TheAskedFolderStartsUnderProgramFiles) {
    // Size -1 wraps to the unsigned 4294967295 in the command. No ppcload.json is written here, so
    // the processor is the default SH3.
    WriteNotesIni("Tools", "Harbour Notes", "-1");
    auto run = RunDevsetup("click 1\nclick 1\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(
        LoadEvent()["command"],
        R"("SH3" "Harbour Notes" "\Program Files\Tools" 4294967295 User Company "Harbour Notes.load")");
}

TEST_F(LoaderRouteTest, AnAbsoluteFolderIsLoadedWithoutAsking) {
    WriteNotesIni("\\Storage\\Tools");
    // Nothing after the welcome page: the folder page never waits for the user.
    auto run = RunDevsetup("click 1\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(LoaderCalls(), EveryCall);
    EXPECT_EQ(LoadEvent()["command"],
              R"("SH3" "Harbour Notes" "\Storage\Tools" 4096 User Company "Harbour Notes.load")");
    EXPECT_EQ(ReadFile(App() / "notes.exe"), "for SH3");
    // The folder page still appears in the transcript, closed with result 1, although the script
    // never clicked it.
    EXPECT_EQ(Pages(), (std::vector<std::string>{"101:1", "102:1"}));
}

struct ResultCase {
    int code;
    const char* text;
};

// Runs one load per result code that the simulated device returns; the folder is absolute, so a
// single click reaches the load.
class LoadResultTest : public LoaderRouteTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(LoadResultTest, IsShownWithItsTextAndNoSuccess) {
    WriteNotesIni("\\Storage\\Tools");
    WriteDevice(R"({"loadResult": )" + std::to_string(GetParam().code) + "}");
    auto run = RunDevsetup("click 1\n");
    // A failed load is told to the user in the message box only; the exit status stays 0.
    ASSERT_EQ(run.status, 0) << run.err;

    EXPECT_EQ(LoaderCalls(), EveryCall);
    EXPECT_EQ(LoadEvent()["result"], GetParam().code);
    const auto boxes = Events("msgbox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]["caption"], "HPC Setup");
    EXPECT_EQ(boxes[0]["text"], GetParam().text);
    // These boxes carry no icon, unlike the success box with "information" and the refusals with
    // "error".
    EXPECT_TRUE(boxes[0]["icon"].is_null());
    EXPECT_EQ(boxes[0]["buttons"], "ok");
    EXPECT_EQ(Pages(), (std::vector<std::string>{"101:1", "102:1"}));
}

// Codes 1 to 8 and 10 have texts of their own; 9 shares "Unknown error." with values outside the
// table, tried at 11, -1 and the smallest int. That last one is written as a subtraction because
// 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(
    Codes, LoadResultTest,
    ::testing::Values(ResultCase{1, "Out of memory on the WCE device."},
                      ResultCase{2, "Load canceled by the user."},
                      ResultCase{3, "Invalid command line parameter."},
                      ResultCase{4, "Generic load failure."},
                      ResultCase{5, "Load failure; clean-up cannot be performed on WCE device."},
                      ResultCase{6, "Communications disconnected."},
                      ResultCase{7, "Cannot create the destination directory."},
                      ResultCase{8, "Cannot create the registry entry."},
                      ResultCase{9, "Unknown error."},
                      ResultCase{10, "A previous call to the Load function has not yet completed."},
                      ResultCase{11, "Unknown error."}, ResultCase{-1, "Unknown error."},
                      ResultCase{-2147483647 - 1, "Unknown error."}),
    [](const ::testing::TestParamInfo<ResultCase>& info) {
        const int code = info.param.code;
        // Test names may not contain a minus sign. The code is widened before negation because the
        // smallest int has no positive counterpart in int; it becomes "Minus2147483648".
        return code < 0 ? "Minus" + std::to_string(-static_cast<long long>(code))
                        : std::to_string(code);
    });

// A load that devsetup must turn down, with how far it may get before that.
struct RefusedLoad {
    const char* name;
    std::string dirName;  // from setup.ini
    std::string typed;    // typed into the page, or empty for none
    std::string appName;
    std::string device;
    // Empty when the folder is refused before the loader library is called at all; NoLoad when
    // only the finished command turns out to be unusable.
    std::vector<std::string> calls;
    const char* says;
};

class RefusedLoadTest : public LoaderRouteTest,
                        public ::testing::WithParamInterface<RefusedLoad> {};

// A command the loader would read otherwise than meant is never handed over, and the processor
// variants are not put in place for it.
TEST_P(RefusedLoadTest, IsSaidAndNotLoaded) {
    const RefusedLoad& c = GetParam();
    WriteNotesIni(c.dirName, c.appName);
    if (!c.device.empty()) WriteDevice(c.device);
    // Taken after the input files are written, so that any difference comes from the run. Equality
    // also proves that no notes.exe was created from a variant.
    const auto before = Files();
    // The second click is sent only together with a typed folder. Cases without one use an
    // absolute dirName, where the page does not wait.
    auto run =
        RunDevsetup("click 1\n" + (c.typed.empty() ? "" : "type 1000 " + c.typed + "\nclick 1\n"));
    ASSERT_EQ(run.status, 0) << run.err;

    EXPECT_EQ(LoaderCalls(), c.calls);
    EXPECT_EQ(Files(), before);
    const auto boxes = Events("msgbox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]["caption"], "HPC Setup");
    EXPECT_EQ(boxes[0]["icon"], "error");
    EXPECT_NE(boxes[0]["text"].get<std::string>().find(c.says), std::string::npos)
        << boxes[0]["text"];
    EXPECT_EQ(Pages(), (std::vector<std::string>{"101:1", "102:1"}));
}

// The calls up to the processor type are needed to build the command, so they precede the refusal;
// Load_Exit still follows.
const std::vector<std::string> NoLoad = {"Load_Init", "Load_PegFreeSpace", "Load_PegCpuType",
                                         "Load_Exit"};

// The first case shows the danger: the quote after "a" would close the folder early, and the 1
// behind it would be read as the size. The two length cases fail at different stages. 254
// characters plus two quotes are 256, too long to quote. 221 characters can be quoted, but with
// the 47 of the remaining command they make 268.
INSTANTIATE_TEST_SUITE_P(
    Commands, RefusedLoadTest,
    ::testing::Values(
        RefusedLoad{
            "QuoteInTypedFolder", "Tools", R"(\Storage\a" 1 "b)", "Notes", "", {}, "double quote"},
        RefusedLoad{
            "QuoteInDescribedFolder", R"(\Storage\a"b)", "", "Notes", "", {}, "double quote"},
        // 254 characters cannot be quoted within 255.
        RefusedLoad{"FolderTooLongToQuote",
                    "Tools",
                    "\\" + std::string(253, 'x'),
                    "Notes",
                    "",
                    {},
                    "too long"},
        RefusedLoad{"CommandLongerThan255", "Tools", "\\" + std::string(220, 'x'), "Notes", "",
                    NoLoad, "longer than 255"},
        RefusedLoad{"QuoteInName", "\\Storage\\Tools", "", "Say \"Hi\"", "", NoLoad,
                    "double quote"},
        RefusedLoad{"QuoteInProcessor", "\\Storage\\Tools", "", "Notes", R"({"cpuType": "S\"3"})",
                    NoLoad, "processor"}),
    [](const ::testing::TestParamInfo<RefusedLoad>& info) { return std::string(info.param.name); });

TEST_F(LoaderRouteTest, ACommandOfExactly255CharactersIsLoaded) {
    WriteNotesIni("Tools", "N", "1");
    const std::string frame = R"("SH3" "N" "" 1 User Company "N.load")";
    // The frame has 36 characters, which leaves 219 for the folder: the backslash, taken off by
    // the extra 1, and 218 x's.
    const std::string folder = "\\" + std::string(255 - frame.size() - 1, 'x');
    auto run = RunDevsetup("click 1\ntype 1000 " + folder + "\nclick 1\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(LoaderCalls(), EveryCall);
    EXPECT_EQ(LoadEvent()["command"].get<std::string>().size(), 255u);
}

struct DeviceCase {
    const char* name;
    std::string settings;  // ppcload.json, or empty for none
    const char* cpuType;
    int result;
    bool damaged;
};

class DeviceSettingsTest : public LoaderRouteTest,
                           public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceSettingsTest, GiveTheProcessorAndTheResult) {
    const DeviceCase& c = GetParam();
    WriteNotesIni("\\Storage\\Tools");
    if (!c.settings.empty()) WriteDevice(c.settings);
    auto run = RunDevsetup("click 1\n");
    ASSERT_EQ(run.status, 0) << run.err;

    // Even a damaged file does not break off the sequence: the processor comes back empty and Load
    // returns 4.
    EXPECT_EQ(LoaderCalls(), EveryCall);
    EXPECT_EQ(CpuType(), c.cpuType);
    EXPECT_EQ(LoadEvent()["result"], c.result);
    // With the call order checked above, the first ppcload event is the one of Load_Init, which is
    // where the error is recorded.
    const json init = Events("ppcload").front();
    EXPECT_EQ(init.contains("error"), c.damaged);
    // A damaged file is one line on standard error.
    std::size_t lines = 0;
    // Counts the occurrences of the prefix; searching on from at + 1 keeps the same one from being
    // found twice.
    for (std::size_t at = run.err.find("ppcload: "); at != std::string::npos;
         at = run.err.find("ppcload: ", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, c.damaged ? 1u : 0u) << run.err;
}

// A missing file and an empty object both give SH3 and 0, and unknown keys are ignored. The
// processor may have 1 to 11 characters, and the result must be a number that fits a signed 32-bit
// int, so 2147483648 is one too many. One bad value spoils the whole file.
INSTANTIATE_TEST_SUITE_P(
    Files, DeviceSettingsTest,
    ::testing::Values(
        DeviceCase{"NoFile", "", "SH3", 0, false}, DeviceCase{"EmptyObject", "{}", "SH3", 0, false},
        DeviceCase{"BothKeys", R"({"cpuType": "MIPS", "loadResult": 6, "other": [1]})", "MIPS", 6,
                   false},
        DeviceCase{"ElevenCharacters", R"({"cpuType": "ABCDEFGHIJK"})", "ABCDEFGHIJK", 0, false},
        DeviceCase{"TwelveCharacters", R"({"cpuType": "ABCDEFGHIJKL"})", "", 4, true},
        DeviceCase{"EmptyProcessor", R"({"cpuType": ""})", "", 4, true},
        DeviceCase{"NotJson", "{\"cpuType\": ", "", 4, true},
        DeviceCase{"NotAnObject", "[1, 2]", "", 4, true},
        DeviceCase{"ResultAsText", R"({"loadResult": "1"})", "", 4, true},
        DeviceCase{"ResultBeyond32Bits", R"({"loadResult": 2147483648})", "", 4, true}),
    [](const ::testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.name); });

}  // namespace
