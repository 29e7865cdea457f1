/*
 * Runs the swp program as a child process against small files in a scratch folder and checks exit
 * statuses, messages and output bytes. Each test writes its input with Put, starts the program
 * through Swp and reads results back with Get, so the tool's public behaviour is tested rather
 * than its functions. Most larger cases share Picture, whose known block layout lets tests predict
 * offsets and sizes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

using SwpRun = testsupport::ProgramRun;

class SwpTest : public testing::Test {
  protected:
    // The scratch folder's name includes the running test's name, so the tests of this fixture get
    // differently named folders.
    SwpTest()
        : scratch(std::string("swp-") +
                  testing::UnitTest::GetInstance()->current_test_info()->name()),
          dir(scratch.path()) {}

    // Runs swp with `args` in the test folder, without a shell.
    SwpRun Swp(const std::vector<std::string>& args) {
        return testsupport::RunProgram(SWP_BINARY, args, dir);
    }

    // The temporary stream is closed at the end of the statement, so the bytes are on file before
    // a following Swp call starts the program.
    void Put(const std::string& name, const Bytes& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // A file that cannot be opened reads as empty, so comparing with known content also fails when
    // the file is missing.
    Bytes Get(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    // Must stay declared before dir: members are initialised in declaration order, and dir is
    // taken from scratch.path().
    testsupport::ScratchDir scratch;
    fs::path dir;
};

// Half a picture-like pattern, half noise, over three blocks.
Bytes Picture() {
    // 20000 bytes split into blocks of 8096, 8096 and 3808, the sizes InfoListsEveryBlock expects.
    Bytes v(20000);
    std::uint32_t x = 7;
    for (std::size_t i = 0; i < v.size(); ++i) {
        x = x * 1664525u + 1013904223u;
        // The first 8096 bytes are runs of ten equal values, 0 to 15, repeating every 160 bytes: i
        // = 25 gives 2. The rest is the top byte of a fixed-seed generator, which hardly packs but
        // is the same on every call, so tests can call Picture again to compare.
        v[i] =
            i < 8096 ? static_cast<std::uint8_t>(i % 160 / 10) : static_cast<std::uint8_t>(x >> 24);
    }
    return v;
}

TEST_F(SwpTest, PackAndUnpackRoundTrip) {
    Put("pic.bmp", Picture());
    // The empty mode stands for no flag at all; its output is pic.swp, compared with the --fast
    // result after the loop.
    for (const char* mode : {"--fast", "--slow", ""}) {
        SCOPED_TRACE(mode);
        const std::string swp = std::string("pic") + mode + ".swp";
        const std::string back = std::string("back") + mode + ".bmp";
        std::vector<std::string> args{"pack"};
        if (*mode) args.push_back(mode);
        args.insert(args.end(), {"pic.bmp", swp});
        const SwpRun pack = Swp(args);
        EXPECT_EQ(pack.status, 0) << pack.err;
        // With both noise blocks stored, they take 2 + 8096 and 2 + 3808 bytes, 11908 together, so
        // the first block must shrink to under 8092 bytes, header included.
        EXPECT_LT(fs::file_size(dir / swp), 20000u);
        const SwpRun unpack = Swp({"unpack", swp, back});
        EXPECT_EQ(unpack.status, 0) << unpack.err;
        EXPECT_EQ(Get(back), Picture());
    }
    // Fast is the default.
    EXPECT_EQ(Get("pic.swp"), Get("pic--fast.swp"));
}

TEST_F(SwpTest, PackPicksTheSearch) {
    Put("abcd",
        Bytes{'a', 'b', 'c', 'd', 'a', 'b', 'c', 'd', 'a', 'b', 'c', 'd', 'a', 'b', 'c', 'd'});
    ASSERT_EQ(Swp({"pack", "--slow", "abcd", "slow.swp"}).status, 0);
    ASSERT_EQ(Swp({"pack", "--fast", "abcd", "fast.swp"}).status, 0);
    // Both sizes include the two-byte block header, leaving payloads of 10 and 12 bytes. Storing
    // the 16 bytes unpacked would take 18, so the sizes show that both searches packed and that
    // they differ.
    EXPECT_EQ(Get("slow.swp").size(), 12u);
    EXPECT_EQ(Get("fast.swp").size(), 14u);
}

TEST_F(SwpTest, MissingSourceGivesStatus2AndCreatesNothing) {
    for (const char* command : {"pack", "unpack"}) {
        const SwpRun run = Swp({command, "nothing.bmp", "out"});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("nothing.bmp"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(dir / "out"));
    }
    EXPECT_EQ(Swp({"info", "nothing.swp"}).status, 2);
}

TEST_F(SwpTest, ExistingOrUncreatableDestinationGivesStatus3) {
    Put("pic.bmp", Picture());
    Put("taken", Bytes{'o', 'l', 'd'});
    for (const char* command : {"pack", "unpack"}) {
        // For unpack, pic.bmp is not a packed file, yet status 3 is expected: the destination
        // problem must be reported ahead of any damage in the source.
        const SwpRun run = Swp({command, "pic.bmp", "taken"});
        EXPECT_EQ(run.status, 3);
        EXPECT_NE(run.err.find("taken"), std::string::npos) << run.err;
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(Get("taken"), (Bytes{'o', 'l', 'd'}));
        EXPECT_EQ(Get("pic.bmp"), Picture());
        EXPECT_EQ(Swp({command, "pic.bmp", "no/such/folder"}).status, 3);
    }
}

TEST_F(SwpTest, DamagedInputGivesStatus1AfterWritingWhatItCan) {
    Put("pic.bmp", Picture());
    ASSERT_EQ(Swp({"pack", "pic.bmp", "pic.swp"}).status, 0);
    const Bytes good = Get("pic.swp");
    // Byte 1 is the high byte of the first header, and its top bit marks a stored block. Byte 2,
    // changed below, is then the first payload byte.
    ASSERT_EQ(good[1] & 0x80, 0);  // the first block is packed

    Bytes badBlock = good;
    badBlock[2] |= 0x01;  // its first item now reaches before the block start
    Put("block.swp", badBlock);
    const SwpRun block = Swp({"unpack", "block.swp", "block.out"});
    EXPECT_EQ(block.status, 1);
    EXPECT_NE(block.err.find("damaged block at offset 0"), std::string::npos) << block.err;
    const Bytes picture = Picture();
    // Only the damaged block's 8096 bytes are missing; the two blocks after it still come out.
    EXPECT_EQ(Get("block.out"), Bytes(picture.begin() + 8096, picture.end()));

    Bytes stray = good;
    // One extra byte is too short for a header, so the damage is reported at the old file size
    // while the whole picture is still written.
    stray.push_back(0);
    Put("stray.swp", stray);
    const SwpRun end = Swp({"unpack", "stray.swp", "stray.out"});
    EXPECT_EQ(end.status, 1);
    EXPECT_NE(end.err.find("offset " + std::to_string(good.size())), std::string::npos) << end.err;
    EXPECT_EQ(Get("stray.out"), picture);

    const SwpRun info = Swp({"info", "block.swp"});
    EXPECT_EQ(info.status, 1);
    EXPECT_NE(info.out.find("damaged"), std::string::npos) << info.out;
}

TEST_F(SwpTest, InfoListsEveryBlock) {
    Put("pic.bmp", Picture());
    ASSERT_EQ(Swp({"pack", "--slow", "pic.bmp", "pic.swp"}).status, 0);
    const SwpRun run = Swp({"info", "pic.swp"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string header, line;
    std::getline(lines, header);
    std::vector<std::string> kinds;
    std::vector<unsigned long> offsets, expanded;
    std::string total;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        unsigned long offset = 0, payload = 0, size = 0;
        std::string kind;
        // Only block rows parse as number, word, number, number. The closing line begins "3 blocks
        // (", where the bracket stops the third field, so it falls through to total.
        if (fields >> offset >> kind >> payload >> size) {
            offsets.push_back(offset);
            kinds.push_back(kind);
            expanded.push_back(size);
        } else {
            total = line;
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"packed", "stored", "stored"}));
    EXPECT_EQ(expanded, (std::vector<unsigned long>{8096, 8096, 3808}));
    EXPECT_EQ(offsets[0], 0u);
    // The second block is stored, so the third starts after its two-byte header and 8096 unchanged
    // bytes.
    EXPECT_EQ(offsets[2], offsets[1] + 2 + 8096);
    EXPECT_NE(total.find("3 blocks"), std::string::npos) << total;
    EXPECT_NE(total.find("20000 expanded"), std::string::npos) << total;
    EXPECT_NE(total.find("ratio"), std::string::npos) << total;
}

TEST_F(SwpTest, UsageErrorsGiveStatus2) {
    const std::vector<std::vector<std::string>> usages = {{},
                                                          {"squash", "a", "b"},
                                                          {"pack", "a"},
                                                          {"pack", "--fast", "--slow", "a", "b"},
                                                          {"unpack"},
                                                          {"info"},
                                                          {"pack", "--level", "a", "b"}};
    for (const auto& args : usages) {
        const SwpRun run = Swp(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_FALSE(run.err.empty());
    }
    // Several of the bad command lines name b as the destination; none may create it.
    EXPECT_FALSE(fs::exists(dir / "b"));
}

TEST_F(SwpTest, HelpDescribesTheCommands) {
    const SwpRun run = Swp({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* word : {"pack", "unpack", "info", "Exit status"}) {
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
    }
    EXPECT_EQ(Swp({"pack", "--help"}).status, 0);
}

}  // namespace
