// Program-wide state of the file transfer and its two block loops. Internal to the transfer.
#pragma once

#include <cstdint>

#include "platform/storage/file.h"
#include "swapper/codec/codec.h"
#include "swapper/transfer/transfer.h"

// Raw block read from the source while compressing; SwpFile payload while expanding.
extern std::uint8_t rawBuffer[SwpBlockSize];
// Packed stream while compressing; expanded block while expanding.
extern std::uint8_t packedBuffer[SwpBlockSize];

// Set while a transfer (or a check of a copy) uses the buffers above; the message pump may ask
// for another.
extern bool transferRunning;

// The files of the transfer in progress, open only during TransferFile().
extern plat::File sourceFile;
extern plat::File destinationFile;

// CompressFile(), ExpandFile() :
//  The block loops over sourceFile and destinationFile. Every problem ends the loop quietly;
//  what happened is added to *stats (never null here).
void CompressFile(TransferStatus& status, int fast, TransferStats* stats);
void ExpandFile(TransferStatus& status, TransferStats* stats);

// One write to the destination, counted in *stats.
void WriteDestination(const std::uint8_t* data, std::uint32_t count, TransferStats* stats);
