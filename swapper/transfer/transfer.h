// Whole-file SwpFile transfer: a bitmap packed into an SwpFile block by block, or an SwpFile
// expanded back into a bitmap, with the progress shown and the caller's messages kept moving.
//
// The transfer uses two program-wide buffers of SwpBlockSize bytes and one source and one
// destination handle, so one transfer runs at a time: a call made while another runs (from the
// message pump) is refused with TransferSourceFailed and touches nothing.
#pragma once

#include <cstdint>
#include <string>

// The status dialog's part in a transfer. Both are called before every block.
struct TransferStatus {
    virtual ~TransferStatus() = default;
    // Moves the progress bar to `position` and shows it at once. The range, set by the caller
    // beforehand, is the source's size in bytes.
    virtual void SetProgressPosition(std::uint64_t position) = 0;
    // Dispatches every message waiting for this thread.
    virtual void PumpMessages() = 0;
};

// Results of TransferFile().
inline constexpr std::int32_t TransferDone = 0;
inline constexpr std::int32_t TransferSourceFailed = -2;
inline constexpr std::int32_t TransferDestinationFailed = -3;

// Direction flags of TransferFile().
inline constexpr int TransferExpand = 0;
inline constexpr int TransferCompress = 1;

// How an expansion met the end of a damaged SwpFile.
enum class DamagedEnd {
    None,            // the file ended cleanly after a block
    ShortHeader,     // one stray byte where a block header would start
    LengthTooLarge,  // a header's payload length above SwpBlockSize
    ShortPayload,    // the file ended inside a block's payload
};

// What TransferFile() met on the way, beyond its result. A copy is complete only when
// TransferWasComplete() holds; the source must not be removed otherwise.
struct TransferStats {
    bool writesSucceeded = true;      // every write reached the destination whole
    bool readFailed = false;          // a read of the source failed before its end
    std::uint64_t bytesRead = 0;      // taken from the source
    std::uint64_t bytesWritten = 0;   // stored in the destination
    std::uint32_t damagedBlocks = 0;  // packed blocks left out because ExpandBlock rejected them
    std::uint64_t firstDamagedBlockOffset = 0;  // SwpFile offset of the first one's header
    DamagedEnd damagedEnd = DamagedEnd::None;
    std::uint64_t damagedEndOffset = 0;  // SwpFile offset of the header where the damage starts
};

inline bool TransferWasComplete(const TransferStats& stats) {
    return stats.writesSucceeded && !stats.readFailed && stats.damagedBlocks == 0 &&
           stats.damagedEnd == DamagedEnd::None;
}

// TransferFile() :
//  compress == TransferCompress: packs the bitmap `source` into the new SwpFile `destination`,
//  with CompressBlockFast when `fast` is non-zero, else CompressBlockSlow.
//  compress == TransferExpand: expands the SwpFile `source` into the new file `destination`
//  (`fast` is not used). A packed block that does not expand is left out and the next block
//  follows; a short header, a payload length above SwpBlockSize or a short payload ends it.
//  Before each block it calls status->SetProgressPosition() with the source bytes taken so far
//  (compressing) or the SwpFile bytes consumed so far (expanding), then status->PumpMessages().
//  `status` and `stats` may be null.
//  Returns
//   TransferDone (0): both files were opened and the block loop ran. Read, write and damage
//     problems do not change it; `stats` tells them.
//   TransferSourceFailed (-2): the source cannot be opened (or a transfer is running already);
//     nothing was created.
//   TransferDestinationFailed (-3): the destination cannot be created, because a file of that
//     name exists or its folder is missing; nothing was written and both files are unchanged.
//  Never overwrites an existing file. Both files are closed before it returns.
std::int32_t TransferFile(TransferStatus* status, const std::string& source,
                          const std::string& destination, int compress, int fast,
                          TransferStats* stats = nullptr);

// SwpFileMatches() :
//  Expands the SwpFile `swpPath` block by block in memory and compares the bytes with the file
//  `originalPath`. Used to prove a compressed copy complete before its original goes.
//  Returns true only when every block is whole and expands, the SwpFile ends right after its
//  last block, and the expanded bytes are exactly the original's, to its last byte.
//  Returns false when either file cannot be opened or read, on any difference, and while a
//  transfer runs (the check shares its two buffers and nothing else: no allocation).
//  Writes nothing and pumps no messages.
bool SwpFileMatches(const std::string& swpPath, const std::string& originalPath);
