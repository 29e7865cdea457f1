// Kelvorn's own script commands: pass, paint, set and state.
#pragma once

#include <string>

void RegisterGameScriptCommands();
// The whole GameState as one JSON object (the `state` command's file).
std::string GameStateJson();
// Overwrites a field of GameState (`set FIELD VALUE`) or of an actor (`set actor I FIELD
// VALUE`); false with *error for an unknown field, a bad value or index.
bool SetGameField(const std::string& field, const std::string& value, std::string* error);
bool SetActorField(const std::string& index, const std::string& field, const std::string& value,
                   std::string* error);
