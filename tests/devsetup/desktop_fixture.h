// A desktop machine for one test: a scratch PC folder with its registry, and a start folder
// (outside the PC folder) holding the application's files. Transcript lines are captured.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process.h"

class DesktopTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Host paths of the start folder and of drive C: of the PC.
    std::filesystem::path Start() const { return scratch.path() / "start"; }
    std::filesystem::path DriveC() const { return scratch.path() / "pc" / "c"; }

    void WriteSetupIni(const std::string& text);
    // Registers the Application Manager at `path` (the App Paths key's default value).
    void RegisterAppManager(const std::string& path);
    // The "refused" transcript events since the last call, as "list|entry|reason".
    std::vector<std::string> TakeRefusals();

    testsupport::ScratchDir scratch{testing::UnitTest::GetInstance()->current_test_info()->name()};
};
