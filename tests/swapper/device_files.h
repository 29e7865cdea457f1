// Files on a scratch device for swap tests: picture bytes, whole-file put and get, and a small
// file system that runs full.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process.h"

using Bytes = std::vector<std::uint8_t>;

// Pseudo-random bytes in runs, some compressible and some not, seeded by `seed`.
Bytes SampleBitmap(std::size_t size, std::uint32_t seed);
// Bytes no packer can shrink.
Bytes Noise(std::size_t size);

// Writes `bytes` as the whole file, making its folder first.
void Put(const std::filesystem::path& path, const Bytes& bytes);
Bytes Get(const std::filesystem::path& path);
using testsupport::FolderNames;

// A small tmpfs mounted over a folder, unmounted at the end; Mounted() is false where mounting
// is not permitted.
class SmallFileSystem {
  public:
    SmallFileSystem(const std::filesystem::path& at, const char* size);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool Mounted() const { return mounted_; }

  private:
    std::filesystem::path at_;
    bool mounted_ = false;
};
