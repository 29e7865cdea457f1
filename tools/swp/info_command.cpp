/*
 * Lists a packed file block by block on standard output, test-expanding each packed block without
 * writing the result anywhere. The loop reads a header, then its payload into a shared static
 * buffer, and keeps running totals for the closing summary. A block that fails to expand is
 * counted and passed over, whereas a broken header or short payload ends the listing.
 */
#include <cinttypes>
#include <cstdio>

#include "platform/storage/file.h"
#include "swapper/codec/codec.h"
#include "tools/swp/commands.h"

namespace {

std::uint8_t payload[SwpMaxPayload];
std::uint8_t expanded[SwpBlockSize];

// Reads a block header; *got tells how many of its two bytes arrived.
std::uint32_t ReadHeader(plat::File* file, std::size_t* got) {
    std::uint8_t bytes[2];
    *got = plat::ReadFile(file, bytes, 2);
    // The low byte comes first: A0 9F gives 0x9FA0, a stored block of length 0x1FA0, or 8096. The
    // value means something only when *got is 2, so the caller checks that first.
    return bytes[0] | (std::uint32_t{bytes[1]} << 8);
}

}  // namespace

// Lists the blocks of an SwpFile the way an expansion reads them.
int RunInfo(const std::string& path) {
    plat::File file;
    if (!plat::OpenFileForRead(path, &file)) {
        std::fprintf(stderr, "swp: cannot open '%s'\n", path.c_str());
        return ExitNoSource;
    }
    std::uint64_t offset = 0;
    std::uint64_t expandedTotal = 0;
    std::uint32_t stored = 0;
    std::uint32_t packed = 0;
    std::uint32_t damaged = 0;
    const char* damagedEnd = nullptr;

    std::printf("%10s  %-6s  %7s  %8s\n", "offset", "kind", "payload", "expanded");
    for (;;) {
        std::size_t got = 0;
        const std::uint32_t header = ReadHeader(&file, &got);
        // Zero bytes here is the normal end of the file; a single byte is damage.
        if (got < 2) {
            if (got == 1) damagedEnd = "one stray byte where a block header would start";
            break;
        }
        const std::uint32_t length = header & 0x7FFF;
        // Checked before the payload is read, because the 15-bit length can be far larger than the
        // buffer.
        if (length > SwpMaxPayload) {
            damagedEnd = "block length above 8096";
            break;
        }
        if (plat::ReadFile(&file, payload, length) < length) {
            damagedEnd = "block cut short";
            break;
        }
        if (header & SwpStoredFlag) {
            ++stored;
            expandedTotal += length;
            std::printf("%10" PRIu64 "  %-6s  %7" PRIu32 "  %8" PRIu32 "\n", offset, "stored",
                        length, length);
        } else {
            const std::int32_t r = ExpandBlock(expanded, SwpBlockSize, payload, length);
            // Counted before the result is known, so packed includes the damaged blocks and stored
            // + packed is the total.
            ++packed;
            if (r > 0) {
                expandedTotal += static_cast<std::uint64_t>(r);
                std::printf("%10" PRIu64 "  %-6s  %7" PRIu32 "  %8" PRId32 "\n", offset, "packed",
                            length, r);
            } else {
                ++damaged;
                std::printf("%10" PRIu64 "  %-6s  %7" PRIu32 "  %8s\n", offset, "packed", length,
                            "damaged");
            }
        }
        // A damaged payload does not stop the walk, since the header's length still tells where
        // the next block starts.
        offset += 2 + length;
    }
    // After a clean end, offset is the sum of the blocks read. With a damaged end it stops short
    // of the trailing bytes, so the real size is asked for.
    std::uint64_t fileSize = offset;
    if (damagedEnd != nullptr) {
        std::printf("%10" PRIu64 "  damaged end: %s\n", offset, damagedEnd);
        plat::GetFileSize(path, &fileSize);
    }
    const bool readFailed = file.failed;
    plat::CloseFile(&file);

    std::printf("%" PRIu32 " blocks (%" PRIu32 " stored, %" PRIu32 " packed, %" PRIu32
                " damaged), %" PRIu64 " bytes, %" PRIu64 " expanded",
                stored + packed, stored, packed, damaged, fileSize, expandedTotal);
    // Nothing expanded, as with an empty file, would mean dividing by zero. Otherwise 5000 bytes
    // for 20000 expanded prints 25.0%.
    if (expandedTotal > 0) {
        std::printf(", ratio %.1f%%\n",
                    100.0 * static_cast<double>(fileSize) / static_cast<double>(expandedTotal));
    } else {
        std::printf(", ratio -\n");
    }

    if (readFailed) {
        std::fprintf(stderr, "swp: read error in '%s'\n", path.c_str());
        return ExitFailed;
    }
    if (damaged > 0 || damagedEnd != nullptr) {
        std::fprintf(stderr, "swp: '%s' is damaged\n", path.c_str());
        return ExitFailed;
    }
    return ExitOk;
}
