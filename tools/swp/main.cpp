// swp: packs and unpacks SwpFile pictures outside the handheld.
#include <CLI/CLI.hpp>
#include <string>

#include "tools/swp/commands.h"

int main(int argc, char** argv) {
    CLI::App app{
        "swp - packs bitmaps into SwpFile files (the wallpaper swapper's format) and back.\n"
        "Exit status: 0 done; 1 damaged input, read or write error; 2 SRC cannot be opened or "
        "bad usage; 3 DST exists or cannot be created (existing files are never overwritten).",
        "swp"};
    // Exactly one subcommand must be given, which the dispatch after parsing relies on.
    app.require_subcommand(1);

    // The subcommands share these variables; since only one subcommand is accepted per run, their
    // values cannot mix.
    std::string source;
    std::string destination;
    bool fast = false;
    bool slow = false;
    CLI::App* pack = app.add_subcommand("pack", "Pack the file SRC into the new SwpFile DST");
    CLI::Option* fastFlag = pack->add_flag("--fast", fast, "Quick hashed search (the default)");
    // Giving both flags is a parse error. With neither, slow stays false and RunPack gets fast as
    // true.
    pack->add_flag("--slow", slow, "Exhaustive search: smaller files, slower")->excludes(fastFlag);
    pack->add_option("SRC", source, "File to pack")->required();
    pack->add_option("DST", destination, "SwpFile to create")->required();

    CLI::App* unpack = app.add_subcommand("unpack", "Expand the SwpFile SRC into the new file DST");
    unpack->add_option("SRC", source, "SwpFile to expand")->required();
    unpack->add_option("DST", destination, "File to create")->required();

    CLI::App* info = app.add_subcommand("info", "List the blocks of the SwpFile FILE");
    info->add_option("FILE", source, "SwpFile to examine")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help requests also arrive as a ParseError. app.exit prints the help or the error message
        // and returns 0 for help; any other code becomes status 2, whatever number CLI11 chose.
        const int code = app.exit(e);
        return code == 0 ? 0 : ExitNoSource;
    }

    if (pack->parsed()) return RunPack(source, destination, !slow);
    if (unpack->parsed()) return RunUnpack(source, destination);
    return RunInfo(source);
}
