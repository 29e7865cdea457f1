// TransferFile expanding arbitrary SwpFile bytes: it never crashes, returns 0, and writes exactly
// what the format's rules give (damaged blocks left out, expansion ended at a damaged end), as
// its statistics say.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "swapper/codec/codec.h"
#include "swapper/transfer/transfer.h"
#include "tests/swapper/codec/reference_codec.h"

namespace {

// The folder of the two files of a run, removed when the fuzzer ends. Never destroyed, so
// that it is still there when the exit handler runs.
const std::string& TempDir() {
    static const std::string& dir = []() -> const std::string& {
        char pattern[] = "/tmp/swp_expand_file_fuzz.XXXXXX";
        if (::mkdtemp(pattern) == nullptr) std::abort();
        std::atexit([] {
            std::remove((TempDir() + "/in.swp").c_str());
            std::remove((TempDir() + "/out.bmp").c_str());
            ::rmdir(TempDir().c_str());
        });
        return *new std::string(pattern);
    }();
    return dir;
}

// The expansion the format's rules give.
std::vector<std::uint8_t> Expected(const std::uint8_t* data, std::size_t size, bool* damaged) {
    std::vector<std::uint8_t> out;
    std::size_t p = 0;
    *damaged = false;
    while (p + 2 <= size) {
        const std::uint32_t header = data[p] | (data[p + 1] << 8);
        const std::size_t length = header & 0x7FFF;
        if (length > SwpBlockSize || p + 2 + length > size) {
            *damaged = true;
            return out;
        }
        const std::uint8_t* payload = data + p + 2;
        if (header & 0x8000) {
            out.insert(out.end(), payload, payload + length);
        } else {
            const reference::Expanded e = reference::Expand(payload, length, SwpBlockSize);
            if (e.ok) {
                out.insert(out.end(), e.bytes.begin(), e.bytes.end());
            } else {
                *damaged = true;
            }
        }
        p += 2 + length;
    }
    if (p != size) *damaged = true;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string source = TempDir() + "/in.swp";
    const std::string destination = TempDir() + "/out.bmp";
    std::FILE* f = std::fopen(source.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    std::remove(destination.c_str());

    TransferStats stats;
    if (TransferFile(nullptr, source, destination, TransferExpand, 0, &stats) != TransferDone) {
        std::abort();
    }
    bool damaged = false;
    const std::vector<std::uint8_t> want = Expected(data, size, &damaged);
    std::vector<std::uint8_t> got(want.size() + 1);
    f = std::fopen(destination.c_str(), "rb");
    if (f == nullptr) std::abort();
    const std::size_t n = std::fread(got.data(), 1, got.size(), f);
    std::fclose(f);
    got.resize(n);
    if (got != want || stats.bytesWritten != want.size()) std::abort();
    if (!damaged && stats.bytesRead != size) std::abort();
    if (damaged == TransferWasComplete(stats)) std::abort();
    return 0;
}
