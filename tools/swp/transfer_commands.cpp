/*
 * Carries out pack and unpack through one shared routine that runs the transfer and turns its
 * result into messages and an exit status. Failing to open the source or create the destination
 * returns at once with its own status. Otherwise the statistics are examined one by one, so a
 * single run can report several problems.
 */
#include <cinttypes>
#include <cstdio>

#include "platform/storage/file.h"
#include "swapper/transfer/transfer.h"
#include "tools/swp/commands.h"
#include "tools/swp/progress_line.h"

namespace {

const char* DamagedEndText(DamagedEnd end) {
    switch (end) {
        case DamagedEnd::ShortHeader:
            return "a block header cut short";
        case DamagedEnd::LengthTooLarge:
            return "a block length above 8096";
        case DamagedEnd::ShortPayload:
            return "a block cut short";
        case DamagedEnd::None:
            break;
    }
    return "nothing";
}

int RunTransfer(const std::string& source, const std::string& destination, int direction,
                bool fast) {
    std::uint64_t size = 0;
    const bool sized = plat::GetFileSize(source, &size);
    // If the size cannot be read the bar is disabled, and a missing source is left for the
    // transfer itself to report.
    ProgressLine progress(direction == TransferCompress ? "packing" : "unpacking", size,
                          sized && WantProgressLine(size));
    TransferStats stats;
    const std::int32_t result =
        TransferFile(&progress, source, destination, direction, fast ? 1 : 0, &stats);
    if (result == TransferSourceFailed) {
        std::fprintf(stderr, "swp: cannot open '%s'\n", source.c_str());
        return ExitNoSource;
    }
    if (result == TransferDestinationFailed) {
        // One result covers both destination failures, so whether a size can be read for the path
        // decides which message fits. The size itself is not used.
        std::uint64_t ignored = 0;
        if (plat::GetFileSize(destination, &ignored)) {
            std::fprintf(stderr, "swp: '%s' exists already; it is left as it is\n",
                         destination.c_str());
        } else {
            std::fprintf(stderr, "swp: cannot create '%s'\n", destination.c_str());
        }
        return ExitNoDestination;
    }
    // Ends the bar's line before any message is printed, so messages do not run on from it.
    progress.Finish();

    // Each problem below sets the same failure status, and none returns early, so later ones are
    // still reported.
    int status = ExitOk;
    if (stats.readFailed) {
        std::fprintf(stderr, "swp: read error in '%s'\n", source.c_str());
        status = ExitFailed;
    }
    if (!stats.writesSucceeded) {
        std::fprintf(stderr, "swp: write error; '%s' was not made\n", destination.c_str());
        status = ExitFailed;
    }
    if (stats.damagedBlocks > 0) {
        std::fprintf(stderr, "swp: damaged block at offset %" PRIu64 " left out",
                     stats.firstDamagedBlockOffset);
        // Only the first offset is printed; the count is added when there are more.
        if (stats.damagedBlocks > 1) {
            std::fprintf(stderr, " (%" PRIu32 " damaged blocks in all)", stats.damagedBlocks);
        }
        std::fputc('\n', stderr);
        status = ExitFailed;
    }
    if (stats.damagedEnd != DamagedEnd::None) {
        std::fprintf(stderr, "swp: damaged end at offset %" PRIu64 ": %s; the rest is ignored\n",
                     stats.damagedEndOffset, DamagedEndText(stats.damagedEnd));
        status = ExitFailed;
    }
    return status;
}

}  // namespace

int RunPack(const std::string& source, const std::string& destination, bool fast) {
    return RunTransfer(source, destination, TransferCompress, fast);
}

int RunUnpack(const std::string& source, const std::string& destination) {
    // The search choice concerns packing only, so unpacking passes a fixed false.
    return RunTransfer(source, destination, TransferExpand, false);
}
