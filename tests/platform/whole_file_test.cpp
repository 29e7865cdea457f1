/*
 * Tests writing and reading files as a whole: a write to a regular file either puts the complete
 * new contents in place or leaves the old file as it was, and a read refuses what is not a regular
 * file within its size limit. Each test gets a fresh temporary folder, and comparing the folder's
 * full listing with the expected names shows up temporary files left behind. Failed writes are
 * produced by InjectWriteFailure or by special files such as /dev/full, and calls that could wait
 * on a pipe or device are timed.
 */
#include "platform/storage/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

class WholeFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the name it chose over the X's in this string, so dir_ is set only
        // afterwards.
        std::string pattern = ::testing::TempDir() + "/whole_file_test_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // Disarmed first: a failure that a test set and did not use up could otherwise hit a later
        // test's write.
        InjectWriteFailure(0);
        fs::remove_all(dir_);
    }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    // Names in the folder other than those given: what a write left behind.
    std::vector<std::string> Names() const { return testsupport::FolderNames(dir_); }

    std::string dir_;
};

// Gives an empty string for a missing file as well, so a test of an empty file must check
// separately that it exists.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST_F(WholeFileTest, ReplacesAFileKeepingItsPermissionsAndLeavesNothingBeside) {
    const std::string path = Path("state.json");
    Put(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    std::string error;
    ASSERT_TRUE(WriteWholeFile(path, "new text", 8, &error)) << error;
    EXPECT_EQ(Slurp(path), "new text");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(), std::vector<std::string>{"state.json"});

    ASSERT_TRUE(WriteWholeFile(Path("fresh.txt"), "", 0, &error)) << error;
    EXPECT_TRUE(fs::exists(Path("fresh.txt")));
}

TEST_F(WholeFileTest, FailedWriteLeavesTheOldFileAsItWas) {
    const std::string path = Path("shot.png");
    Put(path, "the old picture");
    InjectWriteFailure(1);
    std::string error;
    EXPECT_FALSE(WriteWholeFile(path, "half", 4, &error));
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
    EXPECT_EQ(Slurp(path), "the old picture");
    EXPECT_EQ(Names(), std::vector<std::string>{"shot.png"});
}

TEST_F(WholeFileTest, AbandonedFileLeavesNothing) {
    WholeFile file;
    ASSERT_TRUE(BeginWholeFile(Path("never.txt"), &file, nullptr));
    ASSERT_TRUE(WriteFile(&file.file, "abc", 3));
    AbandonWholeFile(&file);
    // Abandoning a file twice must do no harm; the second call finds nothing left to remove.
    AbandonWholeFile(&file);
    EXPECT_TRUE(Names().empty());
}

TEST_F(WholeFileTest, ALinkedFileIsReplacedAndTheLinkKept) {
    Put(Path("target.txt"), "old");
    // The link's target is relative, so it counts from the link's folder and not from the test's
    // working directory.
    fs::create_symlink("target.txt", Path("link.txt"));
    ASSERT_TRUE(WriteWholeFile(Path("link.txt"), "new", 3, nullptr));
    EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
    EXPECT_EQ(Slurp(Path("target.txt")), "new");
}

// Destinations that are not regular files are never removed or replaced.
TEST_F(WholeFileTest, WhatIsNotARegularFileIsWrittenInPlaceOrRefused) {
    std::string error;
    ASSERT_EQ(::mkdir(Path("folder").c_str(), 0755), 0);
    EXPECT_FALSE(WriteWholeFile(Path("folder"), "x", 1, &error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(Path("folder")));

    // A pipe nobody reads: refused at once instead of waiting for a reader.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(WriteWholeFile(Path("pipe"), "x", 1, &error));
    // Opening a pipe for writing normally blocks until a reader comes. The limit is far above what
    // a refusal takes, to allow for slow machines.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(fs::is_fifo(Path("pipe")));

    EXPECT_TRUE(WriteWholeFile("/dev/null", "x", 1, &error)) << error;
    // Still a device: renaming a finished file over it would have put a regular file here.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // Linux fails each write to /dev/full for lack of space, which tests a write in place that
    // goes wrong.
    EXPECT_FALSE(WriteWholeFile("/dev/full", "x", 1, &error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_character_file("/dev/full"));

    EXPECT_FALSE(WriteWholeFile(Path("no/such/folder.txt"), "x", 1, &error));
    EXPECT_NE(error.find("folder.txt"), std::string::npos) << error;
    // The missing folders on the way to folder.txt were not created either.
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "pipe"}));
}

struct BadRead {
    // Names the test case and also picks what the test sets up; "missing" sets up nothing.
    const char* name;
    const char* says;
};

class ReadWholeFileTest : public WholeFileTest, public ::testing::WithParamInterface<BadRead> {};

// Each is refused promptly with its reason, and *bytes is left alone.
TEST_P(ReadWholeFileTest, RefusesWhatIsNotASmallRegularFile) {
    const std::string name = GetParam().name;
    std::string path = Path(name);
    if (name == "fifo") {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    if (name == "folder") {
        ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    }
    if (name == "sparse") {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // Grows the file to 2^30 = 1073741824 bytes without writing any, the size the expected
        // message quotes.
        ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
        ::close(fd);
    }
    if (name == "zero") path = "/dev/zero";
    if (name == "eio") path = "/proc/self/mem";       // regular, and reading at 0 fails with EIO
    if (name == "unsized") path = "/proc/self/maps";  // says 0 bytes, holds more than 64
    std::string bytes = "unchanged";
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ReadWholeFile(path, 64, &bytes, &error));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
    EXPECT_EQ(bytes, "unchanged");
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadWholeFileTest,
    ::testing::Values(BadRead{"missing", "No such file"}, BadRead{"fifo", "not a regular file"},
                      BadRead{"folder", "folder"}, BadRead{"zero", "not a regular file"},
                      BadRead{"sparse", "1073741824 bytes"}, BadRead{"eio", "Input/output error"},
                      BadRead{"unsized", "more than 64 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WholeFileTest, ReadsAFileUpToTheLimit) {
    Put(Path("level.txt"), std::string(64, 'x'));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(Path("level.txt"), 64, &bytes, nullptr));
    EXPECT_EQ(bytes, std::string(64, 'x'));
    // The limit is inclusive: 64 bytes pass at 64 and fail at 63. This failing call also passes no
    // error string, so null has to be accepted there.
    EXPECT_FALSE(ReadWholeFile(Path("level.txt"), 63, &bytes, nullptr));
}

}  // namespace
}  // namespace plat
