/*
 * Packs the open source file into the open destination, one block at a time. Each block is written
 * as a two-byte header, low byte first, and its payload, so ExpandFile can read it without the
 * blocks before it. An empty source writes nothing.
 */
#include "swapper/transfer/transfer_state.h"

void CompressFile(TransferStatus& status, int fast, TransferStats* stats) {
    std::uint64_t position = 0;  // source bytes taken before the current block
    auto n = static_cast<std::uint32_t>(plat::ReadFile(&sourceFile, rawBuffer, SwpBlockSize));
    while (n > 0) {
        stats->bytesRead += n;
        status.SetProgressPosition(position);
        status.PumpMessages();

        const std::int32_t r = fast != 0
                                   ? CompressBlockFast(packedBuffer, SwpBlockSize, rawBuffer, n)
                                   : CompressBlockSlow(packedBuffer, SwpBlockSize, rawBuffer, n);
        // Packed only when it pays; otherwise the raw bytes with the stored flag.
        const bool packed = r >= 0 && static_cast<std::uint32_t>(r) < n;
        // A block packed to 300 bytes has the header 0x012C, written as 2C 01. A stored block
        // carries its raw length plus the flag, which the mask below removes again to get the byte
        // count.
        const std::uint32_t header = packed ? static_cast<std::uint32_t>(r) : (n | SwpStoredFlag);
        const std::uint8_t headerBytes[2] = {static_cast<std::uint8_t>(header),
                                             static_cast<std::uint8_t>(header >> 8)};
        WriteDestination(headerBytes, 2, stats);
        WriteDestination(packed ? packedBuffer : rawBuffer, header & 0x7FFF, stats);

        position += n;
        n = static_cast<std::uint32_t>(plat::ReadFile(&sourceFile, rawBuffer, SwpBlockSize));
    }
}
