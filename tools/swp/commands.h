// The swp subcommands. Each returns the program's exit status and writes its messages to
// standard error.
#pragma once

#include <string>

// Exit statuses of swp.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;         // damaged input, or a read or write error
inline constexpr int ExitNoSource = 2;       // SRC cannot be opened; also usage errors
inline constexpr int ExitNoDestination = 3;  // DST exists or cannot be created

int RunPack(const std::string& source, const std::string& destination, bool fast);
int RunUnpack(const std::string& source, const std::string& destination);
int RunInfo(const std::string& file);
