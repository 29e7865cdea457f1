// The texts between devsetup and the loader library: the load command it is handed, and what
// its result codes mean to the user.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The longest command text devsetup hands on (load command, Application Manager parameters).
inline constexpr std::size_t MaxCommandText = 255;

// LoadResultText() :
//  The text shown for the loader's result `code`: one per code 0 to 8 and 10; "Unknown error."
//  for 9 and every other value, negative ones included. Never null.
const char* LoadResultText(int code);

// QuoteDeviceDir() :
//  The handheld folder wrapped in double quotes, as the load command takes it. Returns false,
//  with *problem (a sentence for the user) and *quoted untouched, when `folder` holds a double
//  quote (it would end the quoted text early and change what the loader reads) or the quoted
//  text would be longer than MaxCommandText. Never cuts text short.
bool QuoteDeviceDir(const std::string& folder, std::string* quoted, std::string* problem);

// FormLoadCommand() :
//  The load command `"processor" "name" quotedDir size User Company "name.load"`, with the
//  size as an unsigned decimal number and `quotedDir` as QuoteDeviceDir() gives it. Returns
//  false, with *problem and *command untouched, when `processor` or `name` holds a double quote,
//  `quotedDir` is not one quoted text, or the command would be longer than MaxCommandText.
bool FormLoadCommand(const std::string& processor, const std::string& name,
                     const std::string& quotedDir, std::uint32_t size, std::string* command,
                     std::string* problem);
