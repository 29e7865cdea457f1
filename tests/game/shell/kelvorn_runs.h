// Runs of the real kelvorn program: a device folder and a script per test.
#pragma once

#include "tests/support/scripted_run.h"

class KelvornRun : public ScriptedRun {
  protected:
    KelvornRun() : ScriptedRun(KELVORN_BIN, "--device") {}

    // A `state FILE` written by the script.
    nlohmann::json State(const std::string& name) const {
        return nlohmann::json::parse(testsupport::ReadFile(dir_ / name));
    }
    std::string Device() const { return Machine(); }
};
