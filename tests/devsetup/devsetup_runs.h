// Runs of the real devsetup program: an application folder (where it is started) and a PC
// folder in a scratch folder per test, the Application Manager registered through the stand-in,
// the simulated handheld's ppcload.json, and the transcript read back.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/scripted_run.h"

class DevsetupRun : public ScriptedRun {
  protected:
    DevsetupRun();

    // The folder devsetup is started in, with setup.ini and the application's files.
    std::filesystem::path App() const { return Path("app"); }
    // Drive C: of the PC.
    std::filesystem::path DriveC() const { return std::filesystem::path(Machine()) / "c"; }

    void WriteApp(const std::string& name, const std::string& text);
    void WriteSetupIni(const std::string& text) { WriteApp("setup.ini", text); }
    // Registers the Application Manager stand-in at `path` (a drive path) in the PC folder.
    void RegisterAppManager(const std::string& path);
    // The simulated handheld: ppcload.json in the PC folder.
    void WriteDevice(const std::string& json);

    // devsetup run headless in the application folder with the script.
    testsupport::ProgramRun RunDevsetup(const std::string& script);

    // Every file below the application and PC folders with its contents; the platform's lock
    // files and the output files of the runs are left out.
    std::map<std::string, std::string> Files() const;
    // The "call" of every ppcload event, in order.
    std::vector<std::string> LoaderCalls() const;
    // The Load event, or null when Load was not called.
    nlohmann::json LoadEvent() const;
    // "id:result" of every closed page, in order.
    std::vector<std::string> Pages() const;
};
