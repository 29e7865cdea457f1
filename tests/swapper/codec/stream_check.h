// Walks a packed stream and checks the rules every packer output obeys.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

struct StreamShape {
    std::uint32_t literals = 0;
    std::uint32_t copies = 0;
    std::uint32_t minDistance = 0xFFFF;
};

// Checks that each copy lies wholly before the bytes it codes (length <= distance), that no
// empty control word trails the stream, and that the last control word's unused bits are 0.
inline StreamShape CheckPackerStream(const std::vector<std::uint8_t>& s) {
    StreamShape shape;
    std::size_t p = 0;
    std::uint32_t produced = 0;
    while (p < s.size()) {
        EXPECT_LE(p + 2, s.size()) << "control word cut short";
        if (p + 2 > s.size()) break;
        const std::uint32_t ctl = s[p] | (s[p + 1] << 8);
        p += 2;
        EXPECT_LT(p, s.size()) << "empty trailing control word";
        int items = 0;
        for (; items < 16 && p < s.size(); ++items) {
            if (ctl & (1u << items)) {
                if (p + 2 > s.size()) {
                    ADD_FAILURE() << "copy word cut short";
                    return shape;
                }
                const std::uint32_t word = s[p] | (s[p + 1] << 8);
                const std::uint32_t d = word & 0xFFF, len = (word >> 12) + 3;
                EXPECT_GE(d, len);
                EXPECT_LE(d, produced);
                shape.minDistance = std::min(shape.minDistance, d);
                produced += len;
                ++shape.copies;
                p += 2;
            } else {
                ++produced;
                ++shape.literals;
                ++p;
            }
        }
        if (items < 16) {
            EXPECT_EQ(ctl >> items, 0u) << "bits beyond the last item";
        }
    }
    return shape;
}
