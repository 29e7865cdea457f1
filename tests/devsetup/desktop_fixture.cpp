/*
 * Points the platform's process-wide file system, registry and transcript at a scratch folder
 * before a test and puts them back afterwards. The helpers then act on that machine: setup.ini
 * goes straight to the host's start folder, the registration goes through the registry calls the
 * program itself uses, and refusals are read back from the captured transcript.
 */
#include "tests/devsetup/desktop_fixture.h"

#include <nlohmann/json.hpp>

#include "devsetup/app_manager.h"
#include "platform/core/testing.h"
#include "platform/storage/file.h"
#include "platform/storage/registry.h"
#include "platform/storage/registry_internal.h"

namespace fs = std::filesystem;

void DesktopTest::SetUp() {
    fs::create_directories(DriveC());
    fs::create_directories(Start());
    plat::SetMachineFileSystem(plat::Machine::Desktop, (scratch.path() / "pc").string(),
                               Start().string());
    plat::SetRegistryFile((scratch.path() / "pc" / "registry.reg").string());
    plat::SetRegistryMachine(plat::Machine::Desktop);
    plat::testing::CaptureTranscript(true);
}

void DesktopTest::TearDown() {
    plat::testing::CaptureTranscript(false);
    // Clears a write failure that a test may have left armed, so that it cannot strike in the next
    // one.
    plat::InjectWriteFailure(0);
    plat::SetRegistryMachine(std::nullopt);
    plat::SetRegistryFile("");
    plat::ClearMachineFileSystem();
}

void DesktopTest::WriteSetupIni(const std::string& text) {
    testsupport::WriteFile(Start() / "setup.ini", text);
}

// A failed ASSERT returns from this helper only; the calling test goes on.
void DesktopTest::RegisterAppManager(const std::string& path) {
    plat::Hkey key = nullptr;
    ASSERT_EQ(plat::RegCreateKeyEx(plat::HKEY_LOCAL_MACHINE, AppManagerKey, 0, "", 0,
                                   plat::KEY_ALL_ACCESS, nullptr, &key, nullptr),
              plat::ERROR_SUCCESS);
    // The empty value name means the key's default value, and the size counts the terminating
    // zero.
    ASSERT_EQ(plat::RegSetValueEx(key, "", 0, plat::REG_SZ, path,
                                  static_cast<std::uint32_t>(path.size() + 1)),
              plat::ERROR_SUCCESS);
    plat::RegCloseKey(key);
}

std::vector<std::string> DesktopTest::TakeRefusals() {
    std::vector<std::string> refusals;
    // Taking the transcript empties it, so events of other kinds are dropped here and a later call
    // cannot see them.
    for (const std::string& line : plat::testing::TakeTranscript()) {
        const auto event = nlohmann::json::parse(line);
        if (event.at("event") != "refused") continue;
        refusals.push_back(event.at("list").get<std::string>() + "|" +
                           event.at("entry").get<std::string>() + "|" +
                           event.at("reason").get<std::string>());
    }
    return refusals;
}
