// Scripted runs of any program of the bundle: a scratch folder per test with the machine's
// folder inside it, a script, and the transcript read back as JSON objects.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/process.h"

class ScriptedRun : public ::testing::Test {
  protected:
    // `machineOption` is "--device" for handheld programs, "--pc" for desktop ones.
    ScriptedRun(std::string binary, std::string machineOption);

    // Runs the program headless with the script text; `extra` options come first. The
    // machine folder is Machine() unless `extra` names one (--device or --pc). Runs in `workDir`
    // (default: the scratch folder).
    testsupport::ProgramRun Run(const std::string& script,
                                const std::vector<std::string>& extra = {},
                                const std::string& binary = "",
                                const std::filesystem::path& workDir = {});
    // The transcript of the last run, one JSON object per line.
    std::vector<nlohmann::json> Transcript() const;
    // The events of the transcript with this "event" name.
    std::vector<nlohmann::json> Events(const std::string& name) const;
    std::filesystem::path Path(const std::string& name) const { return dir_ / name; }
    // The machine's folder of the runs: "device" or "pc" in the scratch folder.
    std::string Machine() const {
        return (dir_ / (machineOption_ == "--pc" ? "pc" : "device")).string();
    }

    testsupport::ScratchDir dir_;
    std::string binary_;
    std::string machineOption_;
};
