// Speed and ratio of the SwpFile block codec on bitmaps cut into 8096-byte blocks, beside LZ4
// and zlib on the very same blocks. MB/s count raw (expanded) bytes; the counter "ratio" is
// stored bytes over raw bytes (for the codec: the SwpFile's block headers and payloads, blocks
// that do not pay stored raw).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/bitmap_corpus.h"
#include "swapper/codec/codec.h"
#ifdef BENCH_HAVE_LZ4
#include <lz4.h>
#endif
#ifdef BENCH_HAVE_ZLIB
#include <zlib.h>
#endif

namespace {

using Block = std::vector<std::uint8_t>;
using Packer = std::int32_t (*)(std::uint8_t*, std::uint32_t, const std::uint8_t*, std::uint32_t);

struct Corpus {
    std::string name;
    std::vector<Block> blocks;
    // Stays 0 until MakeCorpora has cut the blocks and adds up their sizes.
    std::uint64_t rawBytes = 0;
};

std::uint64_t RawBytes(const std::vector<Block>& blocks) {
    std::uint64_t n = 0;
    for (const Block& b : blocks)
        n += b.size();
    return n;
}

// Both sizes are for one pass over the blocks. Only raw is multiplied by the iterations; the ratio
// needs no scaling, and an empty corpus reports 0 instead of dividing by zero.
void Report(benchmark::State& state, std::uint64_t raw, std::uint64_t stored) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * raw));
    state.counters["ratio"] = raw == 0 ? 0.0 : static_cast<double>(stored) / raw;
}

void Compress(benchmark::State& state, const Corpus* corpus, Packer packer) {
    std::uint8_t out[SwpBlockSize];
    std::uint64_t stored = 0;
    for (auto _ : state) {
        // Starts again each pass, so that the ratio describes one pass however many iterations
        // run.
        stored = 0;
        for (const Block& b : corpus->blocks) {
            const auto n = static_cast<std::uint32_t>(b.size());
            const std::int32_t r = packer(out, SwpBlockSize, b.data(), n);
            benchmark::DoNotOptimize(out);
            // Two header bytes plus the smaller of packed and raw size. For n = 8096, a result of
            // 3000 adds 3002. A negative result turns into a huge unsigned number, so the block
            // counts as raw and adds 8098.
            stored += 2 + (static_cast<std::uint32_t>(r) < n ? static_cast<std::uint32_t>(r) : n);
        }
    }
    Report(state, corpus->rawBytes, stored);
}

// The packed streams of the blocks that `packer` stores packed, with their raw sizes.
struct PackedSet {
    // Parallel lists: streams[i] is the packed form of raw[i]. Blocks that do not shrink are in
    // neither.
    std::vector<Block> streams;
    std::vector<Block> raw;
};

PackedSet PackAll(const Corpus& corpus, Packer packer) {
    PackedSet set;
    std::uint8_t out[SwpBlockSize];
    for (const Block& b : corpus.blocks) {
        const auto n = static_cast<std::uint32_t>(b.size());
        const std::int32_t r = packer(out, SwpBlockSize, b.data(), n);
        // The same test as in Compress. The unsigned cast also keeps a negative result away from
        // out + r.
        if (static_cast<std::uint32_t>(r) < n) {
            set.streams.emplace_back(out, out + r);
            set.raw.push_back(b);
        }
    }
    return set;
}

void Expand(benchmark::State& state, const Corpus* corpus, Packer packer) {
    // Packing happens before the timed loop, so the time is that of expansion alone.
    const PackedSet set = PackAll(*corpus, packer);
    // Without a packed block the loop would time nothing, so the run is reported as an error
    // instead of a speed.
    if (set.streams.empty()) {
        state.SkipWithError("no block of these pictures packs");
        return;
    }
    std::uint8_t out[SwpBlockSize];
    std::uint64_t stored = 0;
    for (const Block& s : set.streams)
        stored += 2 + s.size();
    for (auto _ : state) {
        for (const Block& s : set.streams) {
            benchmark::DoNotOptimize(
                ExpandBlock(out, SwpBlockSize, s.data(), static_cast<std::uint32_t>(s.size())));
            // Makes the compiler treat memory as read here, so the writes to out cannot be dropped
            // as unused.
            benchmark::ClobberMemory();
        }
    }
    // Counts the blocks that were packed, not corpus->rawBytes, since blocks stored raw are never
    // expanded here.
    Report(state, RawBytes(set.raw), stored);
}

#ifdef BENCH_HAVE_LZ4
void Lz4Compress(benchmark::State& state, const Corpus* corpus) {
    // Room for LZ4's worst case, so blocks that do not shrink still compress without running out
    // of output.
    std::vector<char> out(LZ4_compressBound(SwpBlockSize));
    std::uint64_t stored = 0;
    for (auto _ : state) {
        stored = 0;
        for (const Block& b : corpus->blocks) {
            // Adds the bare LZ4 size, with no header and no fall-back to raw, so noise can give a
            // ratio slightly above 1.
            stored +=
                LZ4_compress_default(reinterpret_cast<const char*>(b.data()), out.data(),
                                     static_cast<int>(b.size()), static_cast<int>(out.size()));
            benchmark::DoNotOptimize(out.data());
        }
    }
    Report(state, corpus->rawBytes, stored);
}

// LZ4's decompression on the blocks that `packer` packs, so both expanders see the same data.
void Lz4Decompress(benchmark::State& state, const Corpus* corpus, Packer packer) {
    const PackedSet set = PackAll(*corpus, packer);
    if (set.raw.empty()) {
        state.SkipWithError("no block of these pictures packs");
        return;
    }
    std::vector<std::vector<char>> streams;
    std::vector<char> buffer(LZ4_compressBound(SwpBlockSize));
    std::uint64_t stored = 0;
    // Packs the raw form of the chosen blocks again with LZ4, outside the timed loop. The packer
    // only selects the blocks, so the fast-packed and slow-packed runs may cover different sets.
    for (const Block& b : set.raw) {
        const int c =
            LZ4_compress_default(reinterpret_cast<const char*>(b.data()), buffer.data(),
                                 static_cast<int>(b.size()), static_cast<int>(buffer.size()));
        streams.emplace_back(buffer.data(), buffer.data() + c);
        stored += static_cast<std::uint64_t>(c);
    }
    char out[SwpBlockSize];
    for (auto _ : state) {
        for (const auto& s : streams) {
            benchmark::DoNotOptimize(
                LZ4_decompress_safe(s.data(), out, static_cast<int>(s.size()), SwpBlockSize));
            benchmark::ClobberMemory();
        }
    }
    Report(state, RawBytes(set.raw), stored);
}
#endif

#ifdef BENCH_HAVE_ZLIB
void ZlibCompress(benchmark::State& state, const Corpus* corpus, int level) {
    // Zeroed first: deflateInit reads the allocator fields, and null there selects zlib's own
    // allocator.
    z_stream z{};
    deflateInit(&z, level);
    // Asked for after deflateInit, since the bound depends on the stream's settings. With this
    // much room a single Z_FINISH call completes any block.
    std::vector<Bytef> out(deflateBound(&z, SwpBlockSize));
    std::uint64_t stored = 0;
    for (auto _ : state) {
        stored = 0;
        for (const Block& b : corpus->blocks) {
            // Makes each block an independent stream and sets total_out back to 0, while keeping
            // the level and the memory already allocated. Setup cost thus stays out of the loop.
            deflateReset(&z);
            // zlib declares next_in without const by default, but deflate does not write to its
            // input.
            z.next_in = const_cast<Bytef*>(b.data());
            z.avail_in = static_cast<uInt>(b.size());
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, Z_FINISH);
            stored += z.total_out;
        }
    }
    deflateEnd(&z);
    Report(state, corpus->rawBytes, stored);
}
#endif

std::vector<Corpus> MakeCorpora() {
    const std::vector<CorpusPicture> pictures = BitmapCorpus();
    std::vector<Corpus> corpora;
    // Each picture is cut on its own here too, so "all" holds exactly the blocks of the single
    // corpora that follow, in the same order.
    corpora.push_back({"all", CutIntoBlocks(pictures), 0});
    for (const CorpusPicture& p : pictures)
        corpora.push_back({p.name, CutIntoBlocks({p}), 0});
    for (Corpus& c : corpora)
        c.rawBytes = RawBytes(c.blocks);
    return corpora;
}

}  // namespace

int main(int argc, char** argv) {
    // The registered functions keep pointers into this vector and run later, in
    // RunSpecifiedBenchmarks, so it must not change once registration starts.
    static const std::vector<Corpus> corpora = MakeCorpora();
    for (const Corpus& c : corpora) {
        const Corpus* p = &c;
        // Names join operation and corpus, as in "CompressBlockFast/flat8", so a filter can pick
        // either part.
        auto add = [&](const std::string& op, auto fn) {
            benchmark::RegisterBenchmark((op + "/" + c.name).c_str(), fn);
        };
        add("CompressBlockFast", [p](benchmark::State& s) { Compress(s, p, CompressBlockFast); });
        add("CompressBlockSlow", [p](benchmark::State& s) { Compress(s, p, CompressBlockSlow); });
        add("ExpandBlock(fast-packed)",
            [p](benchmark::State& s) { Expand(s, p, CompressBlockFast); });
        add("ExpandBlock(slow-packed)",
            [p](benchmark::State& s) { Expand(s, p, CompressBlockSlow); });
#ifdef BENCH_HAVE_LZ4
        add("LZ4_compress_default", [p](benchmark::State& s) { Lz4Compress(s, p); });
        add("LZ4_decompress_safe(fast-packed)",
            [p](benchmark::State& s) { Lz4Decompress(s, p, CompressBlockFast); });
        add("LZ4_decompress_safe(slow-packed)",
            [p](benchmark::State& s) { Lz4Decompress(s, p, CompressBlockSlow); });
#endif
#ifdef BENCH_HAVE_ZLIB
        add("zlib_level1", [p](benchmark::State& s) { ZlibCompress(s, p, 1); });
        add("zlib_level9", [p](benchmark::State& s) { ZlibCompress(s, p, 9); });
#endif
    }
    // Takes the library's own flags out of argv; whatever is left is unknown and ends the program
    // with 1 before anything runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
