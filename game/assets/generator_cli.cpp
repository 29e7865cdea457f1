/*
 * Gives generators a shared way to fill in their folder options and to save results, reporting
 * failures on standard error. Values go straight into the strings the options point at, which must
 * outlive the call.
 */
#include "game/assets/generator_cli.h"

#include <cstdio>
#include <cstring>

namespace kelvorn::assets {

int ParseGeneratorCommandLine(int argc, char** argv, const char* program, const char* usage,
                              std::initializer_list<FolderOption> options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
        bool known = false;
        for (const FolderOption& option : options) {
            // An option given last, without a value, fails the bounds test and is reported as
            // unexpected. The next argument is taken as the folder whatever it looks like, and a
            // repeated option overwrites the earlier value.
            if (std::strcmp(argv[i], option.name) == 0 && i + 1 < argc) {
                *option.value = argv[++i];
                known = true;
                break;
            }
        }
        if (!known) {
            std::fprintf(stderr, "%s: unexpected argument '%s'\n%s", program, argv[i], usage);
            return 2;
        }
    }
    // Runs after all arguments are read, so their order doesn't matter. An empty folder counts as
    // missing.
    for (const FolderOption& option : options) {
        if (option.required && option.value->empty()) {
            std::fprintf(stderr, "%s: %s DIR is required\n%s", program, option.name, usage);
            return 2;
        }
    }
    return -1;
}

bool WriteGenerated(const char* program, const std::string& dir, const std::string& name,
                    const Bytes& bytes) {
    std::string error;
    if (WriteWholeFile(dir + "/" + name, bytes, error)) return true;
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return false;
}

}  // namespace kelvorn::assets
