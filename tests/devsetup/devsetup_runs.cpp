/*
 * Prepares an application folder and a PC folder, runs devsetup in the first, and reads the
 * outcome back as file contents and transcript events. Tests write their input with WriteApp and
 * WriteDevice before RunDevsetup; LoaderCalls, LoadEvent and Pages then filter the transcript by
 * event source. Files reads the disk and not the transcript, so it can also be called before a run
 * and compared afterwards.
 */
#include "tests/devsetup/devsetup_runs.h"

namespace fs = std::filesystem;
using nlohmann::json;

DevsetupRun::DevsetupRun() : ScriptedRun(DEVSETUP_BIN, "--pc") {
    fs::create_directories(App());
    fs::create_directories(Machine());
}

void DevsetupRun::WriteApp(const std::string& name, const std::string& text) {
    testsupport::WriteFile(App() / name, text);
}

void DevsetupRun::RegisterAppManager(const std::string& path) {
    const auto run = testsupport::RunProgram(CEAPPMGR_BIN,
                                             {"--pc", Machine(), "--headless", "--transcript",
                                              Path("register.jsonl").string(), "--register", path},
                                             dir_.path());
    // ASSERT_EQ leaves only this helper: after a failed registration the calling test carries on
    // unless it checks for the failure itself.
    ASSERT_EQ(run.status, 0) << run.err;
}

void DevsetupRun::WriteDevice(const std::string& json) {
    testsupport::WriteFile(fs::path(Machine()) / "ppcload.json", json);
}

testsupport::ProgramRun DevsetupRun::RunDevsetup(const std::string& script) {
    return Run(script, {}, "", App());
}

std::map<std::string, std::string> DevsetupRun::Files() const {
    std::map<std::string, std::string> files;
    for (const fs::path& root : {App(), fs::path(Machine())}) {
        for (auto it = fs::recursive_directory_iterator(root);
             it != fs::recursive_directory_iterator(); ++it) {
            const std::string name = it->path().filename().string();
            if (name == ".windows" || name.starts_with(".run.")) {
                // The continue alone would still let the iterator descend into the skipped folder.
                if (it->is_directory()) it.disable_recursion_pending();
                continue;
            }
            if (name.ends_with(".lock")) continue;
            // Keys are relative to the scratch folder, so equal names below App() and Machine()
            // stay apart.
            const std::string key = fs::relative(it->path(), dir_.path()).string();
            files[key] = it->is_regular_file() ? testsupport::ReadFile(it->path()) : "<folder>";
        }
    }
    return files;
}

std::vector<std::string> DevsetupRun::LoaderCalls() const {
    std::vector<std::string> calls;
    for (const json& e : Events("ppcload"))
        calls.push_back(e.at("call").get<std::string>());
    return calls;
}

json DevsetupRun::LoadEvent() const {
    for (const json& e : Events("ppcload")) {
        if (e.at("call") == "Load") return e;
    }
    return json();
}

std::vector<std::string> DevsetupRun::Pages() const {
    std::vector<std::string> pages;
    // dump() writes numbers bare, which gives "101:1"; a text value would keep its quotes.
    for (const json& e : Events("dialog"))
        pages.push_back(e.at("id").dump() + ":" + e.at("result").dump());
    return pages;
}
