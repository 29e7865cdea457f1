// Varied blocks for the codec tests: runs, patterns of short and long periods, text, gradients,
// picture-like rows and noise, at lengths around the format's limits.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct SampleBlock {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Failure messages name the block instead of dumping its bytes.
inline void PrintTo(const SampleBlock& block, std::ostream* os) {
    *os << block.name;
}

// Deterministic noise, so that failures repeat.
inline std::vector<std::uint8_t> Noise(std::size_t n, std::uint32_t seed) {
    std::vector<std::uint8_t> v(n);
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& b : v) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<std::uint8_t>(x >> 3);
    }
    return v;
}

inline std::vector<std::uint8_t> Periodic(std::size_t n, std::size_t period) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::uint8_t>('a' + i % period);
    return v;
}

// Rows of a 8-bit picture: flat areas, a gradient, a dithered band and a noisy patch.
inline std::vector<std::uint8_t> PictureRows(std::size_t n, std::size_t width, std::uint32_t seed) {
    std::vector<std::uint8_t> v(n);
    const std::vector<std::uint8_t> noise = Noise(n, seed);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t x = i % width, y = i / width;
        if (x < width / 4) {
            v[i] = 0x12;
        } else if (x < width / 2) {
            v[i] = static_cast<std::uint8_t>(x + y);
        } else if (x < 3 * width / 4) {
            v[i] = ((x ^ y) & 1) ? 0xE0 : 0x1C;
        } else {
            v[i] = noise[i] & 0x0F;
        }
    }
    return v;
}

// Noise with a few short repeats sprinkled in: many candidates, few long matches.
inline std::vector<std::uint8_t> SparseRepeats(std::size_t n, std::uint32_t seed) {
    std::vector<std::uint8_t> v = Noise(n, seed);
    for (std::size_t i = 64; i + 8 < n; i += 37) {
        for (std::size_t k = 0; k < 3 + i % 6; ++k)
            v[i + k] = v[i - 40 + k];
    }
    for (auto& b : v)
        b &= 0x3;  // few symbols, like a 2-bit picture
    return v;
}

// Runs of random lengths over a small alphabet: pairs, triples and long runs of one byte side by
// side, where the exhaustive search's jumps decide which candidates it sees.
inline std::vector<std::uint8_t> RandomRuns(std::size_t n, std::uint32_t seed, int symbols,
                                            int maxRun) {
    const std::vector<std::uint8_t> noise = Noise(2 * n + 2, seed);
    std::vector<std::uint8_t> v;
    for (std::size_t i = 0; v.size() < n; i += 2) {
        const std::size_t run = 1 + noise[i] % maxRun;
        v.insert(v.end(), std::min(run, n - v.size()),
                 static_cast<std::uint8_t>(noise[i + 1] % symbols));
    }
    return v;
}

inline std::vector<SampleBlock> SampleBlocks() {
    std::vector<SampleBlock> blocks;
    const std::size_t lengths[] = {1, 2, 3, 4, 5, 17, 18, 19, 40, 4095, 4096, 4097, 8095, 8096};
    for (std::size_t n : lengths) {
        const std::string s = std::to_string(n);
        blocks.push_back({"zeros" + s, std::vector<std::uint8_t>(n, 0)});
        blocks.push_back({"noise" + s, Noise(n, static_cast<std::uint32_t>(n))});
        blocks.push_back({"period2_" + s, Periodic(n, 2)});
        blocks.push_back({"period3_" + s, Periodic(n, 3)});
        blocks.push_back({"period4_" + s, Periodic(n, 4)});
        blocks.push_back({"period19_" + s, Periodic(n, 19)});
        blocks.push_back({"period4095_" + s, [n] {
                              std::vector<std::uint8_t> v = Noise(4095, 7);
                              std::vector<std::uint8_t> out(n);
                              for (std::size_t i = 0; i < n; ++i)
                                  out[i] = v[i % 4095];
                              return out;
                          }()});
        blocks.push_back({"picture" + s, PictureRows(n, 640, 3)});
        blocks.push_back({"twobit" + s, SparseRepeats(n, 11)});
    }
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        const std::string s = std::to_string(seed);
        blocks.push_back({"runs2_" + s, RandomRuns(8096, seed, 2, 4)});
        blocks.push_back({"runs3_" + s, RandomRuns(8096, seed, 3, 6)});
        blocks.push_back({"runs4long_" + s, RandomRuns(8096, seed, 4, 40)});
        std::vector<std::uint8_t> bits = Noise(8096, seed);
        for (auto& b : bits)
            b &= 1;
        blocks.push_back({"bits_" + s, bits});
    }
    std::string text;
    while (text.size() < 8096) {
        text += "The quick brown fox jumps over the lazy dog; the lazy dog sleeps on. ";
    }
    text.resize(8096);
    blocks.push_back({"text", std::vector<std::uint8_t>(text.begin(), text.end())});
    std::vector<std::uint8_t> ramp(8096);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<std::uint8_t>(i / 7);
    blocks.push_back({"slowramp", ramp});
    std::vector<std::uint8_t> mixed = Noise(8096, 99);
    for (std::size_t i = 2000; i < 5000; ++i)
        mixed[i] = mixed[i % 500];
    blocks.push_back({"mixed", mixed});
    return blocks;
}
