// ExpandBlock on arbitrary bytes: it never reads or writes outside its buffers (the sanitizers
// watch), and it gives exactly what the plain item-by-item expander gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "swapper/codec/codec.h"
#include "tests/swapper/codec/reference_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 4 * SwpBlockSize) return 0;
    // The first two bytes pick the capacity: mostly a full block, sometimes a tight one.
    const std::uint32_t pick = data[0] | (std::uint32_t{data[1]} << 8);
    const std::uint32_t capacity = (pick & 0x8000) ? pick % (SwpBlockSize + 1) : SwpBlockSize;
    // Copies of the input and output of exact sizes, so that any stray access is caught.
    std::vector<std::uint8_t> stream(data + 2, data + size);
    std::vector<std::uint8_t> out(capacity);
    const std::int32_t r =
        ExpandBlock(out.data(), capacity, stream.data(), static_cast<std::uint32_t>(stream.size()));
    const reference::Expanded want = reference::Expand(stream.data(), stream.size(), capacity);
    if ((r > 0) != want.ok) std::abort();
    if (r > 0) {
        if (static_cast<std::size_t>(r) != want.bytes.size()) std::abort();
        if (std::memcmp(out.data(), want.bytes.data(), want.bytes.size()) != 0) std::abort();
    }
    return 0;
}
