/*
 * Keeps the script commands of the whole process in one list behind a mutex. Registering a known
 * name overwrites its entry in place and a new name goes to the end, so names stay unique and keep
 * the order of their first registration.
 */
#include "platform/core/script_table.h"

#include <algorithm>
#include <mutex>

namespace plat {

namespace {

std::mutex& TableMutex() {
    static auto& mutex = *new std::mutex;  // outlives every thread
    return mutex;
}

std::vector<ScriptCommand>& Table() {
    static auto& table = *new std::vector<ScriptCommand>;  // outlives every thread
    return table;
}

}  // namespace

void RegisterScriptCommand(const std::string& name, const std::string& usage,
                           const std::string& help, ScriptHandler handler) {
    std::lock_guard lock(TableMutex());
    auto& table = Table();
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const ScriptCommand& c) { return c.name == name; });
    ScriptCommand command{name, usage, help, std::move(handler)};
    if (it != table.end()) {
        *it = std::move(command);
    } else {
        table.push_back(std::move(command));
    }
}

void RegisterScriptCommand(const std::string& name, ScriptHandler handler) {
    RegisterScriptCommand(name, "", "", std::move(handler));
}

// The pointer leads into the list and is used after the lock is gone. A later registration may
// move or overwrite the entry, so look the command up again rather than keep it.
const ScriptCommand* FindScriptCommand(const std::string& name) {
    std::lock_guard lock(TableMutex());
    for (const ScriptCommand& c : Table()) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

std::vector<ScriptCommand> ScriptCommands() {
    std::lock_guard lock(TableMutex());
    return Table();
}

std::string ScriptCommandHelp() {
    // Works on a copy, so the lock is not held while the text is built.
    std::vector<ScriptCommand> commands = ScriptCommands();
    std::size_t width = 0;
    for (const ScriptCommand& c : commands)
        width = std::max(width, c.usage.size());
    std::string text;
    for (const ScriptCommand& c : commands) {
        if (c.usage.empty()) continue;
        // Pads to the longest usage plus two blanks, which lines up the help column: if the
        // longest has 12 characters, "click ID" with 8 gets 6 blanks.
        text += "  " + c.usage + std::string(width - c.usage.size() + 2, ' ') + c.help + "\n";
    }
    return text;
}

}  // namespace plat
