// The commands a script may give. Every layer registers its own into one table; the script
// driver looks commands up there and --help lists them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace plat {

// A command's handler. `words` holds the command's words after its name; `rest` the rest of
// the line after the name, blanks around it removed. It returns false with *error set when
// the command cannot apply: the run then ends with the message and status 1.
using ScriptHandler = std::function<bool(const std::vector<std::string>& words,
                                         const std::string& rest, std::string* error)>;

struct ScriptCommand {
    std::string name;
    std::string usage;  // e.g. "click ID"
    std::string help;   // one line
    ScriptHandler handler;
};

// Adds a command, or replaces the one of that name.
void RegisterScriptCommand(const std::string& name, const std::string& usage,
                           const std::string& help, ScriptHandler handler);
// The same without a line for --help (a program's own command documented elsewhere).
void RegisterScriptCommand(const std::string& name, ScriptHandler handler);

// The command of that name, or nullptr.
const ScriptCommand* FindScriptCommand(const std::string& name);
// Every command, in the order registered.
std::vector<ScriptCommand> ScriptCommands();
// The --help text of every command that has a usage line, one per line.
std::string ScriptCommandHelp();

}  // namespace plat
