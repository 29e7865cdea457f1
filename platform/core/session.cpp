/*
 * Stores the facts about the current run that the setters in detail fill in and the other layers
 * read. The mode flags are atomic and may change while threads run; the program record and the
 * folder are plain objects, so they must be set before other threads read them.
 */
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/core/detail.h"

namespace plat {

namespace {

ProgramInfo program;
std::string machineFolder;
std::atomic<bool> headless{false};
std::atomic<bool> scripted{false};
std::atomic<bool> scriptRunning{false};

}  // namespace

const ProgramInfo& Program() {
    return program;
}

std::string MachineFolder() {
    return machineFolder;
}

bool IsHeadless() {
    return headless.load(std::memory_order_acquire);
}

bool IsScripted() {
    return scripted.load(std::memory_order_acquire);
}

[[noreturn]] void FailScript(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", program.name.c_str(), message.c_str());
    std::fflush(stderr);
    // The transcript is closed by hand because _Exit runs no destructors or exit handlers; that
    // also spares threads still running from meeting destroyed globals.
    detail::CloseTranscript();
    std::_Exit(1);
}

namespace detail {

void SetProgram(const ProgramInfo& info) {
    program = info;
}

void SetMachineFolder(const std::string& folder) {
    machineFolder = folder;
}

void SetRunMode(bool isHeadless, bool isScripted) {
    headless.store(isHeadless, std::memory_order_release);
    scripted.store(isScripted, std::memory_order_release);
}

void SetScriptRunning(bool running) {
    scriptRunning.store(running, std::memory_order_release);
}

bool ScriptRunning() {
    return scriptRunning.load(std::memory_order_acquire);
}

}  // namespace detail
}  // namespace plat
