#include "swapper/transfer/transfer_state.h"

namespace {

// Reads a block header; true only when both bytes arrive. One stray byte marks a damaged end.
bool ReadHeader(std::uint32_t* header, std::uint64_t offset, TransferStats* stats) {
    std::uint8_t bytes[2];
    const std::size_t got = plat::ReadFile(&sourceFile, bytes, 2);
    stats->bytesRead += got;
    if (got == 2) {
        *header = bytes[0] | (std::uint32_t{bytes[1]} << 8);
        return true;
    }
    if (got == 1) {
        stats->damagedEnd = DamagedEnd::ShortHeader;
        stats->damagedEndOffset = offset;
    }
    return false;
}

}  // namespace

void ExpandFile(TransferStatus& status, TransferStats* stats) {
    std::uint64_t offset = 0;  // SwpFile bytes consumed before the current block
    std::uint32_t header = 0;
    while (ReadHeader(&header, offset, stats)) {
        status.SetProgressPosition(offset);
        status.PumpMessages();

        const std::uint32_t length = header & 0x7FFF;
        if (length > SwpMaxPayload) {
            stats->damagedEnd = DamagedEnd::LengthTooLarge;
            stats->damagedEndOffset = offset;
            return;
        }
        const std::size_t got = plat::ReadFile(&sourceFile, rawBuffer, length);
        stats->bytesRead += got;
        if (got < length) {
            stats->damagedEnd = DamagedEnd::ShortPayload;
            stats->damagedEndOffset = offset;
            return;
        }
        if (header & SwpStoredFlag) {
            WriteDestination(rawBuffer, length, stats);
        } else {
            const std::int32_t r = ExpandBlock(packedBuffer, SwpBlockSize, rawBuffer, length);
            if (r > 0) {
                WriteDestination(packedBuffer, static_cast<std::uint32_t>(r), stats);
            } else {
                // A damaged block is left out; the blocks after it are independent.
                if (stats->damagedBlocks == 0) stats->firstDamagedBlockOffset = offset;
                ++stats->damagedBlocks;
            }
        }
        offset += 2 + length;
    }
}
