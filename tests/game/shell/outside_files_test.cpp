// Files from outside that are not what they should be: each ends the run at once with one
// line naming what is wrong, and nothing waits, reads without bound or is destroyed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/game/shell/kelvorn_runs.h"

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

namespace fs = std::filesystem;

// One case: name selects the branch in Prepare, status is the expected exit status (1 for a bad
// script, 2 for the rest here), and says is a piece of the error line.
struct BadFile {
    const char* name;
    int status;
    const char* says;
};

class BadFileTest : public KelvornRun, public ::testing::WithParamInterface<BadFile> {
  protected:
    // Makes the case's file and gives the options that use it.
    std::vector<std::string> Prepare(const std::string& name) {
        // Made before the branches because some cases pass this folder where a file belongs, and
        // others put a bad file inside it.
        fs::create_directories(Path("device"));
        const std::string fifo = Path("fifo").string();
        if (name == "level-fifo") {
            EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
            return {"--level", fifo};
        }
        if (name == "level-folder") return {"--level", Path("device").string()};
        if (name == "level-zero") return {"--level", "/dev/zero"};
        if (name == "level-sparse") {
            const int fd = ::open(Path("huge.txt").c_str(), O_WRONLY | O_CREAT, 0644);
            // Extending an empty file writes no data, so the file reports 1 << 30 = 1073741824
            // bytes while taking almost no disk space. The expected message quotes that size.
            EXPECT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
            ::close(fd);
            return {"--level", "huge.txt"};
        }
        // This opens as a regular file, but address 0 is not mapped, so a read from the start
        // fails with EIO. It reaches the read error that the FIFO, folder and device cases stop
        // short of.
        if (name == "level-eio") return {"--level", "/proc/self/mem"};
        if (name == "registry-fifo") {
            EXPECT_EQ(::mkfifo((Path("device") / "registry.reg").c_str(), 0600), 0);
            return {};
        }
        if (name == "script-folder") return {"--script", Path("device").string()};
        if (name == "script-device") return {"--script", "/dev/zero"};
        if (name == "transcript-nowhere") return {"--transcript", "no/such/folder/t.jsonl"};
        if (name == "transcript-folder") return {"--transcript", Path("device").string()};
        if (name == "device-empty") return {"--device", ""};
        if (name == "windows-file") {
            WriteFile(Path("device") / ".windows", "not a folder");
            return {};
        }
        // A table entry without a branch here fails the test, where it would otherwise run with
        // plain defaults.
        ADD_FAILURE() << "no case " << name;
        return {};
    }
};

TEST_P(BadFileTest, EndsAtOnceWithOneLine) {
    std::vector<std::string> args = Prepare(GetParam().name);
    WriteFile(Path("script.txt"), "state ran.json\nquit\n");
    // Defaults fill in only the options a case left out. The device-empty case counts as having
    // --device, so its empty value reaches the program.
    auto has = [&](const char* option) { return std::count(args.begin(), args.end(), option) > 0; };
    if (!has("--script")) args.insert(args.end(), {"--script", "script.txt"});
    if (!has("--device")) args.insert(args.end(), {"--device", Device()});
    args.push_back("--headless");
    // The limit matters for input that can block or never end: a plain open of a FIFO for reading
    // waits for a writer, and /dev/zero has no end.
    auto run = testsupport::RunProgram(KELVORN_BIN, args, dir_.path(), 20000);
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(run.err.rfind("kelvorn: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    // The default script's first line would write this file, so its absence shows that the run
    // ended before any script line took effect.
    EXPECT_FALSE(fs::exists(Path("ran.json")));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        BadFile{"level-fifo", 2, "cannot read the level file: not a regular file"},
        BadFile{"level-folder", 2, "cannot read the level file: it is a folder"},
        BadFile{"level-zero", 2, "/dev/zero: cannot read the level file: not a regular file"},
        BadFile{"level-sparse", 2, "file of 1073741824 bytes"},
        BadFile{"level-eio", 2, "cannot read the level file: Input/output error"},
        BadFile{"registry-fifo", 2, "registry.reg: not a regular file"},
        BadFile{"script-folder", 1, "cannot read the script"},
        BadFile{"script-device", 1, "neither a regular file nor a pipe"},
        BadFile{"transcript-nowhere", 2, "cannot write the transcript no/such/folder/t.jsonl"},
        BadFile{"transcript-folder", 2, "cannot write the transcript"},
        BadFile{"device-empty", 2, "--device needs a folder"},
        BadFile{"windows-file", 2, ".windows is not a folder"}),
    [](const auto& info) {
        // Test name suffixes may not contain hyphens, so level-fifo is shown as level_fifo. The
        // parameter keeps its hyphen, which Prepare compares against.
        std::string n = info.param.name;
        for (char& c : n)
            c = c == '-' ? '_' : c;
        return n;
    });

using OutsideFilesTest = KelvornRun;

TEST_F(OutsideFilesTest, OverlongScriptLineEndsTheRunAfterTheLinesBeforeIt) {
    auto run = Run("state first.json\n" + std::string(100000, 'x') + "\nstate late.json\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("line 2: line longer than 65536 bytes"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::exists(Path("first.json")));
    EXPECT_FALSE(fs::exists(Path("late.json")));
}

TEST_F(OutsideFilesTest, ScreenshotThatCannotBeWrittenKeepsWhatWasThere) {
    WriteFile(Path("old.json"), "old state");
    // Writes to /dev/full fail with a no-space error. It must still be a character device
    // afterwards, which would not hold if the program had put a regular file in its place.
    auto run = Run("state old.json\nscreenshot /dev/full\nstate late.json\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("line 2: /dev/full"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_NE(ReadFile(Path("old.json")), "old state");  // replaced whole by the first line
    EXPECT_FALSE(fs::exists(Path("late.json")));
    // Only what the run made lies in the folder, nothing half written beside it.
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos)
            << entry.path();
    }
}

}  // namespace
