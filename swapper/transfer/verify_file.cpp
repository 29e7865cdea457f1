#include <cstring>

#include "swapper/transfer/transfer_state.h"

namespace {

// Reads the next `count` bytes of the original into `buffer` and compares them with `expected`.
bool OriginalContinuesWith(plat::File* original, std::uint8_t* buffer, const std::uint8_t* expected,
                           std::uint32_t count) {
    return plat::ReadFile(original, buffer, count) == count &&
           std::memcmp(buffer, expected, count) == 0;
}

// One pass over both files; the caller opens and closes them.
bool Matches(plat::File* swp, plat::File* original) {
    for (;;) {
        std::uint8_t headerBytes[2];
        const std::size_t got = plat::ReadFile(swp, headerBytes, 2);
        if (got == 0) break;
        if (got == 1) return false;
        const std::uint32_t header = headerBytes[0] | (std::uint32_t{headerBytes[1]} << 8);
        const std::uint32_t length = header & 0x7FFF;
        if (length > SwpMaxPayload) return false;
        if (plat::ReadFile(swp, rawBuffer, length) != length) return false;
        if (header & SwpStoredFlag) {
            // The raw block sits in rawBuffer; the original's bytes go to packedBuffer.
            if (!OriginalContinuesWith(original, packedBuffer, rawBuffer, length)) return false;
        } else {
            const std::int32_t r = ExpandBlock(packedBuffer, SwpBlockSize, rawBuffer, length);
            if (r <= 0) return false;
            // The payload is spent: rawBuffer takes the original's bytes.
            if (!OriginalContinuesWith(original, rawBuffer, packedBuffer,
                                       static_cast<std::uint32_t>(r))) {
                return false;
            }
        }
    }
    // Both must end here: nothing left of the original, and no read error on either.
    std::uint8_t extra;
    return plat::ReadFile(original, &extra, 1) == 0 && !original->failed && !swp->failed;
}

}  // namespace

bool SwpFileMatches(const std::string& swpPath, const std::string& originalPath) {
    if (transferRunning) return false;
    plat::File swp;
    plat::File original;
    if (!plat::OpenFileForRead(swpPath, &swp)) return false;
    if (!plat::OpenFileForRead(originalPath, &original)) {
        plat::CloseFile(&swp);
        return false;
    }
    transferRunning = true;
    const bool same = Matches(&swp, &original);
    transferRunning = false;
    plat::CloseFile(&swp);
    plat::CloseFile(&original);
    return same;
}
