// The generator program: reproducible output and clear failures.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/game/assets/asset_files.h"

namespace kelvorn::assets::testing {
namespace {

namespace fs = std::filesystem;

// Runs the generator as a child process through the shell and checks its exit status, its messages
// and the files it writes. Each test works in its own scratch directory, made by SetUp and deleted
// by TearDown. Run leaves the captured output there and Text reads it back; the next Run
// overwrites it, so messages have to be checked before running again.
class AssetgenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep tests running at the same time out of each other's
        // directories.
        dir_ = fs::temp_directory_path() /
               ("kelvorn_assetgen_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the generator with `args`; returns its exit status, stdout and stderr in files.
    int Run(const std::string& args) {
        // The shell splits `args` as written, so callers put their own quotes around paths.
        const std::string command = std::string("'") + KELVORN_ASSETGEN + "' " + args + " >'" +
                                    (dir_ / "out.txt").string() + "' 2>'" +
                                    (dir_ / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code itself. A command ended by a signal
        // becomes -1, which matches none of the expected codes.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Text(const char* name) {
        const Bytes b = ReadFile((dir_ / name).string());
        return std::string(b.begin(), b.end());
    }

    fs::path dir_;
};

TEST_F(AssetgenTest, WritesTheSameBytesEveryRun) {
    ASSERT_EQ(Run("--out '" + dir_.string() + "'"), 0) << Text("err.txt");
    for (const char* name : {"texture.dib", "atlas.bmp", "icon202.dib", "wave101.wav",
                             "wave105.wav", "wave107.wav", "wave108.wav", "wave109.wav"}) {
        EXPECT_EQ(ReadFile((dir_ / name).string()), ReadAsset(name)) << name;
    }
}

TEST_F(AssetgenTest, FailsClearlyWhenTheFolderIsMissing) {
    // Several levels are missing, so the generator must report the failure rather than create the
    // parents.
    const fs::path missing = dir_ / "no" / "such" / "folder";
    EXPECT_EQ(Run("--out '" + missing.string() + "'"), 1);
    EXPECT_NE(Text("err.txt").find("cannot create " + (missing / "texture.dib").string()),
              std::string::npos)
        << Text("err.txt");
}

TEST_F(AssetgenTest, RejectsBadArgumentsWithUsage) {
    // Usage errors exit with 2, apart from the 1 of a failed write; asking for help is a success
    // and prints to stdout.
    EXPECT_EQ(Run(""), 2);
    EXPECT_NE(Text("err.txt").find("--out DIR is required"), std::string::npos);
    EXPECT_EQ(Run("--frobnicate"), 2);
    EXPECT_NE(Text("err.txt").find("unexpected argument '--frobnicate'"), std::string::npos);
    EXPECT_NE(Text("err.txt").find("Usage: kelvorn_assetgen"), std::string::npos);
    EXPECT_EQ(Run("--help"), 0);
    EXPECT_NE(Text("out.txt").find("Usage: kelvorn_assetgen --out DIR"), std::string::npos);
}

}  // namespace
}  // namespace kelvorn::assets::testing
