// Runs of the real kelvorn program: a device folder and a script per test.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/process.h"

class KelvornRun : public ::testing::Test {
  protected:
    KelvornRun();

    // Runs kelvorn headless with the script text; `extra` options come first.
    testsupport::ProgramRun Run(const std::string& script,
                                const std::vector<std::string>& extra = {},
                                const std::string& binary = KELVORN_BIN);
    // The transcript of the last run, one JSON object per line.
    std::vector<nlohmann::json> Transcript() const;
    // A `state FILE` written by the script.
    nlohmann::json State(const std::string& name) const;
    std::filesystem::path Path(const std::string& name) const { return dir_ / name; }
    std::string Device() const { return (dir_ / "device").string(); }

    testsupport::ScratchDir dir_;
};
