#include <cstring>

#include "swapper/codec/fast_search.h"
#include "swapper/codec/stream_writer.h"

namespace swp_codec_detail {

// One probe per position from the start of the block, skipping the positions inside each copy.
// The literals between copies are written in one go once the next copy is found.
std::int32_t PackLongBlockFast(std::uint8_t* out, std::uint32_t capacity, const std::uint8_t* src,
                               std::uint32_t n) {
    // Offsets of the last position whose three bytes hashed to each slot. Entries are checked
    // before use, so the cleared start only makes the output repeatable.
    std::uint32_t table[HashSlots];
    std::memset(table, 0, sizeof table);
    StreamWriter writer{out, capacity};
    const std::uint8_t* const end = src + n;
    const std::uint32_t probeEnd = n > 3 ? n - 3 : 0;  // the last three bytes are always literals
    std::uint32_t p = 0;
    std::uint32_t literalsFrom = 0;
    bool roomy = writer.Roomy(n);  // no capacity test can fail any more
    while (p < probeEnd) {
        // Past this many literals in a row the stream cannot fit: give up there.
        const std::uint32_t room = roomy ? probeEnd : writer.LiteralRoom();
        const std::uint32_t scanEnd =
            probeEnd - literalsFrom > room ? literalsFrom + room + 1 : probeEnd;
        std::uint32_t cand = 0;
        for (; p < scanEnd; ++p) {
            const std::uint32_t three = Load24(src + p);  // p + 3 < n
            const std::uint32_t slot = HashSlot(three);
            cand = table[slot];
            table[slot] = p;
            // Most probes of a picture find other bytes; test those first.
            if (Load24(src + cand) != three) continue;
            if (p - cand - 4 <= MaxDistance - 4) break;  // 4..4095 bytes back: a match
            if (cand + 1 == p) {
                // A run of one byte: each next position of it hashes to this slot and finds the
                // position just before, which is too close. Only the table's last entry stays.
                const std::uint32_t x = RunEnd(src, p + 1, scanEnd);
                table[slot] = x - 1;
                p = x - 1;
            }
        }
        if (p == scanEnd) {
            if (scanEnd != probeEnd) return static_cast<std::int32_t>(n);
            break;
        }
        const std::uint32_t length = MatchLength(src, cand, p, n);
        if (roomy) {
            writer.LiteralsRoomy(src + literalsFrom, p - literalsFrom, end);
            writer.CopyRoomy(length, p - cand);
        } else if (!writer.Literals(src + literalsFrom, p - literalsFrom, end) ||
                   !writer.Copy(length, p - cand)) {
            return static_cast<std::int32_t>(n);
        }
        p += length;
        literalsFrom = p;
        roomy = roomy || writer.Roomy(n - p);
    }
    if (!writer.Literals(src + literalsFrom, n - literalsFrom, end)) {
        return static_cast<std::int32_t>(n);
    }
    return writer.Finish();
}

}  // namespace swp_codec_detail
