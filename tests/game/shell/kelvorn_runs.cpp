/*
 * Gives each test a folder named after it, runs the program there on a script, and parses the JSON
 * files the run leaves. Run must come before Transcript and State, which read from that same
 * folder.
 */
#include "tests/game/shell/kelvorn_runs.h"

using nlohmann::json;

namespace {
std::string TestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Parameterized tests carry slashes in both names; Files/BadFileTest becomes
    // Files_BadFileTest, so the result stays one folder name and not a nested path.
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    return name;
}
}  // namespace

KelvornRun::KelvornRun() : dir_(TestName()) {}

testsupport::ProgramRun KelvornRun::Run(const std::string& script,
                                        const std::vector<std::string>& extra,
                                        const std::string& binary) {
    testsupport::WriteFile(dir_ / "script.txt", script);
    std::vector<std::string> args = extra;
    for (const char* a :
         {"--headless", "--script", "script.txt", "--transcript", "transcript.jsonl"}) {
        args.push_back(a);
    }
    bool hasDevice = false;
    // A --device given by the test wins; the default is added only without one.
    for (const std::string& a : extra)
        hasDevice = hasDevice || a == "--device";
    if (!hasDevice) {
        args.push_back("--device");
        args.push_back(Device());
    }
    return testsupport::RunProgram(binary, args, dir_.path());
}

std::vector<json> KelvornRun::Transcript() const {
    std::vector<json> events;
    for (const std::string& line : testsupport::ReadLines(dir_ / "transcript.jsonl")) {
        events.push_back(json::parse(line));
    }
    return events;
}

json KelvornRun::State(const std::string& name) const {
    return json::parse(testsupport::ReadFile(dir_ / name));
}
