// What every asset generator of the bundle does alike: its command line (--help and the folders
// it writes into) and writing each generated file whole.
#pragma once

#include <initializer_list>
#include <string>

#include "game/assets/file_formats.h"

namespace kelvorn::assets {

struct FolderOption {
    const char* name;  // "--out"
    std::string* value;
    bool required;
};

// ParseGeneratorCommandLine() :
//  Reads --help and the folder options. Returns -1 when the generator goes on; otherwise the
//  exit status it must end with: 0 after --help (the usage on standard output), 2 for an
//  unknown argument or a missing required option (one line and the usage on standard error).
int ParseGeneratorCommandLine(int argc, char** argv, const char* program, const char* usage,
                              std::initializer_list<FolderOption> options);

// WriteGenerated() :
//  Writes `bytes` whole as dir/name. False, after one line naming the program on standard
//  error, when it cannot.
bool WriteGenerated(const char* program, const std::string& dir, const std::string& name,
                    const Bytes& bytes);

}  // namespace kelvorn::assets
