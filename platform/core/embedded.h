// Files built into a program byte for byte by embed_files (cmake/embed_files.cmake).
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

struct EmbeddedBytes {
    const unsigned char* data;
    std::size_t size;
};

}  // namespace plat

// Declares the two symbols embed_files defines for `name`: the bytes and their count.
#define PLAT_EMBEDDED(name)                                                      \
    extern "C" __attribute__((visibility("hidden"))) const unsigned char name[]; \
    extern "C" __attribute__((visibility("hidden"))) const std::uint64_t name##_size

// The bytes of `name`, declared with PLAT_EMBEDDED.
#define PLAT_EMBEDDED_BYTES(name) (plat::EmbeddedBytes{name, static_cast<std::size_t>(name##_size)})
