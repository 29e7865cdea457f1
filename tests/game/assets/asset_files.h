// Reading the generated resource files in tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kelvorn::assets::testing {

using Bytes = std::vector<std::uint8_t>;

// Loads generated resource files from the directory KELVORN_ASSET_DIR into byte vectors and picks
// header fields out of them. The readers take byte offsets from the start of the file and assemble
// little-endian values byte by byte, so neither alignment nor the host's byte order matters.
inline std::string AssetPath(const std::string& name) {
    return std::string(KELVORN_ASSET_DIR) + "/" + name;
}

// A file that cannot be opened gives an empty vector, not an error.
inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Bytes ReadAsset(const std::string& name) {
    return ReadFile(AssetPath(name));
}

// Past the end, at() throws. Widening before the shift keeps the top byte out of int's sign bit.
inline std::uint32_t Le32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b.at(at)) | static_cast<std::uint32_t>(b.at(at + 1)) << 8 |
           static_cast<std::uint32_t>(b.at(at + 2)) << 16 |
           static_cast<std::uint32_t>(b.at(at + 3)) << 24;
}

inline std::uint16_t Le16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}

// Unlike Le32 this is unchecked: b must hold at least at + 4 bytes.
inline std::string Tag(const Bytes& b, std::size_t at) {
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                       b.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

// The 8-bit packed DIB layout the game expects: 40-byte header and 256 colours.
constexpr std::size_t kPixelsOffset = 40 + 1024;

}  // namespace kelvorn::assets::testing
