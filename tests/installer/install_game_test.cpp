// The installation's file work in one process, on real files in a scratch PC folder: a write
// fault at every write of the first copy, and what each failure leaves behind.
#include "installer/install_game.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/detail.h"
#include "platform/core/testing.h"
#include "platform/storage/file.h"
#include "platform/storage/registry_internal.h"
#include "tests/installer/machine_files.h"
#include "tests/support/process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class InstallGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(Game());
        fs::create_directories(Start());
        setuptest::WriteRegistry(Pc(), setuptest::AppPaths::WithDefault,
                                 "C:\\CE Services\\CEAPPMGR.EXE");
        plat::SetMachineFileSystem(plat::Machine::Desktop, Pc().string(), Start().string());
        plat::SetRegistryFile((Pc() / "registry.reg").string());
        plat::SetRegistryMachine(plat::Machine::Desktop);
        // Message boxes take their default button.
        plat::detail::SetRunMode(true, false);
        plat::testing::CaptureTranscript(true);
    }

    void TearDown() override {
        plat::InjectWriteFailure(0);
        plat::testing::CaptureTranscript(false);
        plat::SetRegistryMachine(std::nullopt);
        plat::SetRegistryFile("");
        plat::ClearMachineFileSystem();
    }

    fs::path Pc() const { return scratch.path() / "pc"; }
    fs::path Start() const { return scratch.path() / "dist"; }
    fs::path Game() const { return Pc() / "c" / "CE Services" / "Kelvorn"; }

    // The transcript's events since the last call.
    std::vector<json> TakeEvents() {
        std::vector<json> events;
        for (const std::string& line : plat::testing::TakeTranscript())
            events.push_back(json::parse(line));
        return events;
    }

    testsupport::ScratchDir scratch{
        ::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(InstallGameTest, AWriteFaultInTheFirstCopyLeavesTheEarlierPackageWhole) {
    setuptest::WriteDistribution(Start());
    // Large enough for the copy to take several writes.
    std::string package(200 * 1024 + 77, '\0');
    for (std::size_t i = 0; i < package.size(); ++i)
        package[i] = static_cast<char>('a' + i % 23);
    testsupport::WriteFile(Start() / "Kelvorn.sh3.CAB", package);
    const std::string earlier = "the package of an earlier installation";
    for (const char* name : {"Kelvorn.sh3.CAB", "Kelvorn.mips.CAB", "Kelvorn.ini"})
        testsupport::WriteFile(Game() / name, earlier);
    const auto before = setuptest::Snapshot(Game());

    int failures = 0;
    for (unsigned n = 1; n < 100; ++n) {
        SCOPED_TRACE("write " + std::to_string(n));
        TakeEvents();
        plat::InjectWriteFailure(n);
        const InstallResult result = InstallGame();
        const std::vector<json> events = TakeEvents();
        if (result != InstallResult::CopyFailed) {
            // Past the first copy's writes the fault falls on an unchecked copy: the run goes
            // on to the start.
            EXPECT_EQ(result, InstallResult::Started);
            EXPECT_EQ(testsupport::ReadFile(Game() / "Kelvorn.sh3.CAB"), package);
            break;
        }
        ++failures;
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["event"], "msgbox");
        EXPECT_EQ(events[0]["text"], "Unable to copy files to the installation directory");
        // Nothing half written, nothing left beside it, nothing else copied or started.
        EXPECT_EQ(setuptest::Snapshot(Game()), before);
    }
    plat::InjectWriteFailure(0);
    EXPECT_GE(failures, 2);
}

TEST_F(InstallGameTest, AFolderInThePlaceOfTheGameFolderStopsAtTheFirstCopy) {
    setuptest::WriteDistribution(Start());
    fs::remove_all(Game());
    // A file where the folder should be: the folder cannot be made and nothing can go in.
    testsupport::WriteFile(Game(), "not a folder");
    EXPECT_EQ(InstallGame(), InstallResult::CopyFailed);
    EXPECT_EQ(testsupport::ReadFile(Game()), "not a folder");
    for (const json& e : TakeEvents())
        EXPECT_NE(e["event"], "start");
}

TEST(GameFolderTest, IsCutBeforeTheFirstExactName) {
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\CE Services\\CEAPPMGR.EXE", "C:\\CE Services\\Kelvorn\\"},
        {"C:\\CEAPPMGR\\CEAPPMGR.EXE", "C:\\Kelvorn\\"},
        {"C:\\CE Services\\ceappmgr.exe", "Kelvorn\\"},
        {"CEAPPMGR.EXE", "Kelvorn\\"},
        {"", "Kelvorn\\"},
    };
    for (const auto& [path, folder] : cases)
        EXPECT_EQ(GameFolderFor(path), folder) << path;
}

}  // namespace
