#include <algorithm>
#include <cstring>
#include <iterator>

#include "swapper/codec/codec.h"
#include "swapper/codec/stream_writer.h"

using namespace swp_codec_detail;

// The exhaustive search scans the window from its far end: it moves to the next byte equal to
// src[p], measures the match there, keeps it only if strictly longer than the best so far (so the
// farthest of equal matches wins), stops at MaxMatch, and resumes m bytes after a candidate of
// length m. Only candidates of three bytes or more can give a copy, so instead of visiting every
// equal byte the search below walks the positions whose three bytes equal src[p..p+2], in
// increasing order, and keeps track of the jumps that decide which of them the scan reaches:
//  - a candidate of length m >= 3 sends the scan to q + m;
//  - a candidate of length 2 skips one byte, q + 1; that byte can start a match only when
//    src[p] == src[p + 1]. If also src[p + 2] == src[p], the skipped byte starts a match of one
//    byte (it ends a run), which changes nothing. Otherwise (a pair followed by another byte) the
//    scan hops through each run of src[p] two bytes at a time from where it enters the run, and
//    reaches the run's one candidate, its last-but-one byte, only at an even distance.
// The results are the same, byte for byte, as the plain scan.

namespace {

constexpr std::uint32_t ChainHashBits = 13;
// Ends a chain: above every offset in a block, so walks stop there.
constexpr std::uint16_t NoPosition = 0xFFFF;

inline std::uint32_t ChainHash(std::uint32_t three) {
    return (three * 2654435761u) >> (32 - ChainHashBits);
}

// The plain scan, for blocks longer than the chain tables (never in an SwpFile).
std::int32_t CompressLongBlockSlow(std::uint8_t* out, std::uint32_t capacity,
                                   const std::uint8_t* src, std::uint32_t n) {
    StreamWriter writer{out, capacity};
    std::uint32_t p = 0;
    while (p < n) {
        std::uint32_t best = 0, distance = 0;
        const std::uint8_t c = src[p];
        std::uint32_t q = p > MaxDistance ? p - MaxDistance : 0;
        while (q < p) {
            const void* hit = std::memchr(src + q, c, p - q);
            if (hit == nullptr) break;
            q = static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(hit) - src);
            const std::uint32_t m = MatchLength(src, q, p, n);
            if (m > best) {
                best = m;
                distance = p - q;
                if (m == MaxMatch) break;
            }
            q += m;
        }
        const bool ok =
            best < 3 ? writer.Literals(src + p, 1, src + n) : writer.Copy(best, distance);
        if (!ok) return static_cast<std::int32_t>(n);
        p += best < 3 ? 1 : best;
    }
    return writer.Finish();
}

}  // namespace

std::int32_t CompressBlockSlow(std::uint8_t* out, std::uint32_t capacity, const std::uint8_t* src,
                               std::uint32_t n) {
    if (capacity < 2) return static_cast<std::int32_t>(n);
    if (n > SwpBlockSize) return CompressLongBlockSlow(out, capacity, src, n);

    // next[q]: the next position after q whose three bytes hash alike; head[h]: the first such
    // position not yet left behind by the window.
    std::uint16_t next[SwpBlockSize];
    std::uint16_t head[1u << ChainHashBits];
    // runStart[q]: where the run of equal bytes that holds q begins.
    std::uint16_t runStart[SwpBlockSize];
    std::fill(std::begin(head), std::end(head), NoPosition);
    for (std::uint32_t q = n >= 3 ? n - 2 : 0; q-- > 0;) {
        const std::uint32_t h = ChainHash(src[q] | (std::uint32_t{src[q + 1]} << 8) |
                                          (std::uint32_t{src[q + 2]} << 16));
        next[q] = head[h];
        head[h] = static_cast<std::uint16_t>(q);
    }
    for (std::uint32_t q = 0; q < n; ++q) {
        runStart[q] =
            (q > 0 && src[q] == src[q - 1]) ? runStart[q - 1] : static_cast<std::uint16_t>(q);
    }

    StreamWriter writer{out, capacity};
    const std::uint8_t* const end = src + n;
    std::uint32_t p = 3;  // a match needs three bytes before p
    std::uint32_t literalsFrom = 0;
    while (p + 2 < n) {
        const std::uint32_t three =
            src[p] | (std::uint32_t{src[p + 1]} << 8) | (std::uint32_t{src[p + 2]} << 16);
        const std::uint32_t h = ChainHash(three);
        const std::uint32_t start = p > MaxDistance ? p - MaxDistance : 0;
        std::uint32_t q = head[h];
        while (q < start)
            q = next[q];
        head[h] = static_cast<std::uint16_t>(q);

        const bool pairThenOther = src[p] == src[p + 1] && src[p + 2] != src[p];
        std::uint32_t best = 0, distance = 0;
        std::uint32_t resume = start;  // where the scan goes on after the last candidate
        for (; q + 3 <= p; q = next[q]) {
            if (q < resume || Load24(src + q) != three) continue;
            if (pairThenOther) {
                const std::uint32_t entry = runStart[q] > resume ? runStart[q] : resume;
                if ((q - entry) & 1) continue;
            }
            const std::uint32_t m = MatchLength(src, q, p, n);
            if (m > best) {
                best = m;
                distance = p - q;
                if (m == MaxMatch) break;
            }
            resume = q + m;
        }
        if (best == 0) {
            ++p;
            continue;
        }
        if (!writer.Literals(src + literalsFrom, p - literalsFrom, end) ||
            !writer.Copy(best, distance)) {
            return static_cast<std::int32_t>(n);
        }
        p += best;
        literalsFrom = p;
    }
    if (!writer.Literals(src + literalsFrom, n - literalsFrom, end)) {
        return static_cast<std::int32_t>(n);
    }
    return writer.Finish();
}
