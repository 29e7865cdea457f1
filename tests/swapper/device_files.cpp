/*
 * Makes repeatable test bytes, moves whole files between memory and disk, and limits a folder's
 * space with a tmpfs. The generators depend on their arguments alone, so a test can make the same
 * bytes again to compare. The mount lasts as long as its object.
 */
#include "tests/swapper/device_files.h"

#include <sys/mount.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

Bytes SampleBitmap(std::size_t size, std::uint32_t seed) {
    Bytes bytes(size);
    std::uint32_t x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        // Stretches of 3000 bytes: 0-2999 are noise, 3000-8999 a slow ramp, 9000-11999 noise
        // again.
        const bool noisy = (i / 3000) % 3 == 0;
        bytes[i] = noisy ? static_cast<std::uint8_t>(x >> 16)
                         : static_cast<std::uint8_t>((i / 7 + seed) % 32);
    }
    return bytes;
}

Bytes Noise(std::size_t size) {
    Bytes bytes(size);
    // Xorshift never leaves zero, so the state starts nonzero.
    std::uint32_t x = 2463534242u;
    for (std::uint8_t& byte : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        byte = static_cast<std::uint8_t>(x >> 24);
    }
    return bytes;
}

void Put(const fs::path& path, const Bytes& bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

Bytes Get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

SmallFileSystem::SmallFileSystem(const fs::path& at, const char* size) : at_(at) {
    fs::create_directories(at);
    const std::string options = std::string("size=") + size;
    mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
    // MNT_DETACH takes the mount out of the tree even if a file in it is still open.
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
}
