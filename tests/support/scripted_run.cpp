/*
 * Runs a program on a script and reads back what it logged, using one scratch folder per test. Run
 * writes the script, builds the command line and starts the program; Transcript and Events then
 * parse the transcript file, so they need a run before them. The script and transcript keep the
 * same paths for every run in a test.
 */
#include "tests/support/scripted_run.h"

using nlohmann::json;

namespace {
std::string TestName() {
    // This is null outside a running test, so the fixture may be constructed only by the test
    // framework.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
        // Parameterized tests have slashes in their names, which would otherwise split the folder
        // name into nested folders.
        if (c == '/') c = '_';
    }
    return name;
}
}  // namespace

ScriptedRun::ScriptedRun(std::string binary, std::string machineOption)
    : dir_(TestName()), binary_(std::move(binary)), machineOption_(std::move(machineOption)) {}

testsupport::ProgramRun ScriptedRun::Run(const std::string& script,
                                         const std::vector<std::string>& extra,
                                         const std::string& binary,
                                         const std::filesystem::path& workDir) {
    testsupport::WriteFile(dir_ / "script.txt", script);
    std::vector<std::string> args = extra;
    for (const std::string& a :
         std::vector<std::string>{"--headless", "--script", (dir_ / "script.txt").string(),
                                  "--transcript", (dir_ / "transcript.jsonl").string()}) {
        args.push_back(a);
    }
    bool hasMachine = false;
    for (const std::string& a : extra)
        hasMachine = hasMachine || a == "--device" || a == "--pc";
    if (!hasMachine) {
        args.push_back(machineOption_);
        args.push_back(Machine());
    }
    return testsupport::RunProgram(binary.empty() ? binary_ : binary, args,
                                   workDir.empty() ? dir_.path() : workDir);
}

std::vector<json> ScriptedRun::Transcript() const {
    std::vector<json> events;
    for (const std::string& line : testsupport::ReadLines(dir_ / "transcript.jsonl")) {
        // A malformed or blank line makes parse throw, which fails the test.
        events.push_back(json::parse(line));
    }
    return events;
}

std::vector<json> ScriptedRun::Events(const std::string& name) const {
    std::vector<json> out;
    for (const json& e : Transcript()) {
        // An object without an "event" key counts as having the empty name.
        if (e.value("event", "") == name) out.push_back(e);
    }
    return out;
}
