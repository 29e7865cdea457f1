/*
 * Opens both files, lets CompressFile or ExpandFile move the data, and closes them again. The two
 * share the files and buffers below, so only one transfer can run at a time, and a status that
 * pumps messages may bring in a second request.
 */
#include "swapper/transfer/transfer.h"

#include "swapper/transfer/transfer_state.h"

// When expanding, this holds the block as read from the file, and packedBuffer holds the expanded
// bytes.
std::uint8_t rawBuffer[SwpBlockSize];
std::uint8_t packedBuffer[SwpBlockSize];
plat::File sourceFile;
plat::File destinationFile;
bool transferRunning = false;

namespace {

struct SilentStatus final : TransferStatus {
    void SetProgressPosition(std::uint64_t) override {}
    void PumpMessages() override {}
};

}  // namespace

void WriteDestination(const std::uint8_t* data, std::uint32_t count, TransferStats* stats) {
    std::size_t written = 0;
    // A failed write is remembered but does not stop the transfer.
    if (!plat::WriteFile(&destinationFile, data, count, &written)) stats->writesSucceeded = false;
    stats->bytesWritten += written;
}

std::int32_t TransferFile(TransferStatus* status, const std::string& source,
                          const std::string& destination, int compress, int fast,
                          TransferStats* stats) {
    // Refused before stats is cleared, so the caller's figures stay as they were.
    if (transferRunning) return TransferSourceFailed;
    TransferStats local;
    if (stats == nullptr) stats = &local;
    *stats = TransferStats{};
    SilentStatus silent;
    TransferStatus& shown = status != nullptr ? *status : silent;

    if (!plat::OpenFileForRead(source, &sourceFile)) return TransferSourceFailed;
    if (!plat::CreateNewFile(destination, &destinationFile)) {
        plat::CloseFile(&sourceFile);
        return TransferDestinationFailed;
    }
    transferRunning = true;
    if (compress != 0) {
        CompressFile(shown, fast, stats);
    } else {
        ExpandFile(shown, stats);
    }
    transferRunning = false;
    if (sourceFile.failed) stats->readFailed = true;
    plat::CloseFile(&sourceFile);
    plat::CloseFile(&destinationFile);
    if (destinationFile.failed) stats->writesSucceeded = false;
    // Says only that both files were opened and the copy ended; read errors, failed writes and
    // damaged blocks are told through stats alone.
    return TransferDone;
}
