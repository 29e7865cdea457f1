// Both packers on arbitrary blocks: each expands back to the input, and each gives the very
// bytes of the plain transcription of its rules, whatever the capacity.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "swapper/codec/codec.h"
#include "tests/swapper/codec/reference_codec.h"

namespace {

using Packer = std::int32_t (*)(std::uint8_t*, std::uint32_t, const std::uint8_t*, std::uint32_t);

// The plain exhaustive search takes long on big blocks; past the window's far end it is enough.
constexpr std::size_t ReferenceLimit = 4700;

void Check(Packer packer, bool fast, const std::vector<std::uint8_t>& block,
           std::uint32_t capacity) {
    const auto n = static_cast<std::uint32_t>(block.size());
    std::vector<std::uint8_t> packed(capacity);
    const std::int32_t r = packer(packed.data(), capacity, block.data(), n);
    if (r < 0 || (static_cast<std::uint32_t>(r) > capacity && r != static_cast<std::int32_t>(n))) {
        std::abort();
    }
    if (fast || n <= ReferenceLimit) {
        const reference::Packed want =
            fast ? reference::Fast(block, capacity) : reference::Slow(block, capacity);
        if (!want.fits) {
            if (r != static_cast<std::int32_t>(n)) std::abort();
            return;
        }
        if (static_cast<std::size_t>(r) != want.stream.size()) std::abort();
        if (std::memcmp(packed.data(), want.stream.data(), want.stream.size()) != 0) std::abort();
    }
    if (static_cast<std::uint32_t>(r) >= n) return;  // stored raw: nothing to expand
    std::vector<std::uint8_t> back(SwpBlockSize);
    const std::int32_t m =
        ExpandBlock(back.data(), SwpBlockSize, packed.data(), static_cast<std::uint32_t>(r));
    if (m != static_cast<std::int32_t>(n)) std::abort();
    if (std::memcmp(back.data(), block.data(), n) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first byte may ask for the rest to be repeated into a longer block, which reaches the
    // window's far end and the block size; the second picks a capacity for a second round.
    std::vector<std::uint8_t> block(data + 2, data + size);
    if ((data[0] & 0x80) && !block.empty()) {
        const std::size_t target = std::min<std::size_t>(SwpBlockSize, (data[0] & 0x7F) * 64u + 1);
        while (block.size() < target)
            block.push_back(block[block.size() % (size - 2)]);
    }
    if (block.empty() || block.size() > SwpBlockSize) return 0;
    const std::uint32_t tight = 2 + data[1] * static_cast<std::uint32_t>(block.size()) / 256;
    for (std::uint32_t capacity : {SwpBlockSize, tight}) {
        Check(CompressBlockSlow, false, block, capacity);
        Check(CompressBlockFast, true, block, capacity);
    }
    return 0;
}
