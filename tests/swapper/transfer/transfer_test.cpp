/*
 * Runs TransferFile in both directions, and SwpFileMatches, on real files in a temporary folder of
 * each test's own. Sample makes data whose blocks are known in advance to pack or not, and Blocks
 * reads the headers of the result without the code under test, so layout and damage offsets can be
 * checked independently. Damage is made by editing the bytes of a good file; failed writes, a
 * killed process and nested calls are provoked through the platform's failure hook, fork and the
 * status object's pump.
 */
#include "swapper/transfer/transfer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/storage/file.h"
#include "swapper/codec/codec.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Records what the transfer shows, and can run something from inside the message pump.
struct RecordingStatus final : TransferStatus {
    void SetProgressPosition(std::uint64_t position) override {
        // Positions are kept in order of arrival, so a test can compare the whole sequence and not
        // just the last value.
        positions.push_back(position);
        ++calls;
    }
    void PumpMessages() override {
        // Checked before pumps is raised: at the third pump, pumps is 2 and calls must be 3. A
        // skipped or doubled progress update breaks the equality.
        EXPECT_EQ(pumps + 1, calls) << "the pump runs after each progress update";
        // Raised before the callback runs, so onPump sees the number of the pump it is in, counted
        // from 1.
        ++pumps;
        if (onPump) onPump();
    }
    std::vector<std::uint64_t> positions;
    int calls = 0;
    int pumps = 0;
    // Empty unless a test sets it; the pump then only counts.
    std::function<void()> onPump;
};

// Blocks that alternate between compressible and not, so both kinds of block appear.
Bytes Sample(std::size_t n) {
    Bytes v(n);
    // The fixed seed makes the bytes repeatable, and a shorter sample is always the beginning of a
    // longer one.
    std::uint32_t x = 12345;
    for (std::size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        // Even blocks (0, 2, ...) hold the pattern and odd ones the noise. The tests rely on this
        // order to know which blocks are packed.
        const bool noisy = (i / SwpBlockSize) % 2 == 1;
        // The pattern is runs of three equal bytes, 0 0 0 1 1 1 and so on up to 21, starting again
        // every 64 bytes.
        v[i] = noisy ? static_cast<std::uint8_t>(x >> 16) : static_cast<std::uint8_t>(i % 64 / 3);
    }
    return v;
}

// The offset is that of the two-byte header; the payload starts 2 bytes further on, and length
// counts the payload alone.
struct Block {
    std::uint64_t offset;
    bool stored;
    std::uint32_t length;
};

// The block headers of an SwpFile.
std::vector<Block> Blocks(const Bytes& swp) {
    std::vector<Block> blocks;
    std::size_t p = 0;
    // A header needs two bytes, so a single byte left at the end is not taken for a block. The
    // payload is not checked against the file's size: a block cut short is still listed, and then
    // ends the loop.
    while (p + 2 <= swp.size()) {
        // Low byte first. The bytes 09 80 give 0x8009: the top bit marks a stored block, and the
        // other 15 bits give the length 9.
        const std::uint32_t header = swp[p] | (swp[p + 1] << 8);
        blocks.push_back({p, (header & 0x8000) != 0, header & 0x7FFF});
        p += 2 + (header & 0x7FFF);
    }
    return blocks;
}

class TransferTest : public testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep test processes that run side by side out of each other's
        // folders.
        dir = fs::temp_directory_path() /
              ("transfer_test_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by an earlier run may still be there, and
        // its files would make transfers fail as existing destinations.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // A test that stops at a failed assertion may leave a write failure armed, which would
        // then strike in the next test.
        plat::InjectWriteFailure(0);
        fs::remove_all(dir);
    }

    std::string Path(const std::string& name) { return (dir / name).string(); }
    void Put(const std::string& name, const Bytes& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // when the next step opens it.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // A missing file reads as empty, so tests that care about the difference also ask whether the
    // file exists.
    Bytes Get(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    std::int32_t Compress(const std::string& src, const std::string& dst, int fast,
                          TransferStatus* status = nullptr, TransferStats* stats = nullptr) {
        return TransferFile(status, Path(src), Path(dst), TransferCompress, fast, stats);
    }
    std::int32_t Expand(const std::string& src, const std::string& dst,
                        TransferStatus* status = nullptr, TransferStats* stats = nullptr) {
        return TransferFile(status, Path(src), Path(dst), TransferExpand, 0, stats);
    }

    fs::path dir;
};

TEST_F(TransferTest, RoundTripAcrossBlockBoundaries) {
    // Sizes on both sides of one block's 8096 bytes, one byte past two blocks (16193), and three
    // blocks with a short rest.
    for (std::size_t n : {0u, 1u, 8095u, 8096u, 8097u, 16193u, 3u * 8096u + 5u}) {
        for (int fast : {0, 1}) {
            SCOPED_TRACE("size " + std::to_string(n) + (fast ? " fast" : " slow"));
            const std::string tag = std::to_string(n) + "_" + std::to_string(fast);
            const Bytes original = Sample(n);
            Put("in" + tag, original);
            TransferStats packStats, unpackStats;
            ASSERT_EQ(Compress("in" + tag, "swp" + tag, fast, nullptr, &packStats), TransferDone);
            ASSERT_EQ(Expand("swp" + tag, "out" + tag, nullptr, &unpackStats), TransferDone);
            EXPECT_EQ(Get("out" + tag), original);
            EXPECT_TRUE(TransferWasComplete(packStats));
            EXPECT_TRUE(TransferWasComplete(unpackStats));
            const Bytes swp = Get("swp" + tag);
            // Each side counts the bytes of its own files, so the packed size is the output of one
            // transfer and the input of the other.
            EXPECT_EQ(packStats.bytesRead, n);
            EXPECT_EQ(packStats.bytesWritten, swp.size());
            EXPECT_EQ(unpackStats.bytesRead, swp.size());
            EXPECT_EQ(unpackStats.bytesWritten, n);

            // Full blocks of SwpBlockSize, then the rest; each block packed or stored on its own.
            const std::vector<Block> blocks = Blocks(swp);
            // Rounded up: 8097 bytes make 2 blocks, and 0 bytes make none.
            ASSERT_EQ(blocks.size(), (n + SwpBlockSize - 1) / SwpBlockSize);
            for (std::size_t i = 0; i < blocks.size(); ++i) {
                // For 16193 bytes, blocks 0 and 1 are full and block 2 has the 1 byte that
                // remains.
                const std::size_t raw = std::min<std::size_t>(SwpBlockSize, n - i * SwpBlockSize);
                const bool noisy = i % 2 == 1;
                // A tail of a few bytes is expected to be stored even when it falls in a patterned
                // block, as the single byte of block 2 at size 16193 does.
                if (noisy || raw < 64) {
                    EXPECT_TRUE(blocks[i].stored && blocks[i].length == raw) << "block " << i;
                } else {
                    EXPECT_FALSE(blocks[i].stored) << "block " << i;
                }
            }
        }
    }
}

TEST_F(TransferTest, ThreeBlocksForOneByteMoreThanTwoBlocks) {
    Bytes original = Sample(2 * SwpBlockSize + 1);
    Put("in", original);
    ASSERT_EQ(Compress("in", "out.swp", 1), TransferDone);
    const std::vector<Block> blocks = Blocks(Get("out.swp"));
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_FALSE(blocks[0].stored);
    // The noisy block keeps its full length, which shows that storing adds nothing to the payload.
    EXPECT_EQ(blocks[1].length, SwpBlockSize);
    EXPECT_TRUE(blocks[2].stored);
    EXPECT_EQ(blocks[2].length, 1u);
}

TEST_F(TransferTest, BlockPackedToItsOwnLengthIsStoredRaw) {
    const Bytes abc = {'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c'};
    Put("abc", abc);
    ASSERT_EQ(Compress("abc", "abc.swp", 0), TransferDone);
    // Header 0x8009, low byte first: the stored bit and the length 9. The nine bytes follow
    // unchanged, so the file is 11 bytes long.
    Bytes expected = {0x09, 0x80};
    expected.insert(expected.end(), abc.begin(), abc.end());
    EXPECT_EQ(Get("abc.swp"), expected);
}

TEST_F(TransferTest, EmptyFilesStayEmpty) {
    Put("empty", {});
    RecordingStatus status;
    ASSERT_EQ(Compress("empty", "empty.swp", 1, &status), TransferDone);
    ASSERT_EQ(Expand("empty.swp", "empty.out", &status), TransferDone);
    EXPECT_TRUE(fs::exists(dir / "empty.swp"));
    EXPECT_EQ(fs::file_size(dir / "empty.swp"), 0u);
    EXPECT_EQ(fs::file_size(dir / "empty.out"), 0u);
    // With no block to handle, neither direction reports progress; both transfers share this
    // status object.
    EXPECT_EQ(status.calls, 0);
}

TEST_F(TransferTest, ProgressCountsSourceBytesThenSwpFileBytes) {
    Put("in", Sample(3 * SwpBlockSize + 100));
    RecordingStatus packing;
    ASSERT_EQ(Compress("in", "in.swp", 1, &packing), TransferDone);
    // Each position is where a block begins, reported before that block is counted. The last is
    // the start of the 100-byte rest, so the full size is never reported.
    EXPECT_EQ(packing.positions,
              (std::vector<std::uint64_t>{0, SwpBlockSize, 2 * SwpBlockSize, 3 * SwpBlockSize}));
    EXPECT_EQ(packing.pumps, 4);

    RecordingStatus unpacking;
    ASSERT_EQ(Expand("in.swp", "out", &unpacking), TransferDone);
    std::vector<std::uint64_t> offsets;
    // When expanding, the positions are header offsets in the compressed file, and they grow
    // unevenly because packed blocks differ in length.
    for (const Block& b : Blocks(Get("in.swp")))
        offsets.push_back(b.offset);
    EXPECT_EQ(unpacking.positions, offsets);
    EXPECT_EQ(unpacking.pumps, 4);
}

TEST_F(TransferTest, ExistingDestinationIsNeverTouched) {
    const Bytes source = Sample(20000);
    const Bytes existing = {'k', 'e', 'e', 'p'};
    Put("src", source);
    Put("dst", existing);
    RecordingStatus status;
    EXPECT_EQ(Compress("src", "dst", 1, &status), TransferDestinationFailed);
    // The source here is no compressed file at all, but the destination decides the result before
    // any block is read.
    EXPECT_EQ(Expand("src", "dst", &status), TransferDestinationFailed);
    EXPECT_EQ(Get("src"), source);
    EXPECT_EQ(Get("dst"), existing);
    EXPECT_EQ(status.calls, 0);

    // A missing parent folder fails in the same way and is not created.
    EXPECT_EQ(Compress("src", "missing/dst", 1), TransferDestinationFailed);
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(TransferTest, MissingSourceCreatesNothing) {
    // Both directions find the source missing before they make the destination, so no empty file
    // stays behind.
    EXPECT_EQ(Compress("none", "dst", 1), TransferSourceFailed);
    EXPECT_EQ(Expand("none", "dst"), TransferSourceFailed);
    EXPECT_FALSE(fs::exists(dir / "dst"));
}

// A compressed file of four blocks: packed, stored, packed, stored.
class DamagedSwpTest : public TransferTest {
  protected:
    void SetUp() override {
        // The base class makes the folder that Put needs, so it has to run first.
        TransferTest::SetUp();
        original = Sample(4 * SwpBlockSize);
        Put("in", original);
        ASSERT_EQ(Compress("in", "good.swp", 1), TransferDone);
        swp = Get("good.swp");
        blocks = Blocks(swp);
        ASSERT_EQ(blocks.size(), 4u);
        // The tests below alter block 2 as a packed block; if it were stored, the changed payload
        // bit would just be different data.
        ASSERT_FALSE(blocks[2].stored);
    }
    // Blocks from up to but not including to: Part(0, 2) is the first two. It holds because the
    // original is exactly four full blocks.
    Bytes Part(std::size_t from, std::size_t to) {
        return Bytes(original.begin() + static_cast<std::ptrdiff_t>(from * SwpBlockSize),
                     original.begin() + static_cast<std::ptrdiff_t>(to * SwpBlockSize));
    }
    Bytes original;
    Bytes swp;
    std::vector<Block> blocks;
};

TEST_F(DamagedSwpTest, StrayByteAfterTheLastBlockIsIgnored) {
    swp.push_back(0x42);
    Put("bad.swp", swp);
    TransferStats stats;
    ASSERT_EQ(Expand("bad.swp", "out", nullptr, &stats), TransferDone);
    EXPECT_EQ(Get("out"), original);
    EXPECT_EQ(stats.damagedEnd, DamagedEnd::ShortHeader);
    // The offset names the stray byte itself, which is the length of the undamaged file.
    EXPECT_EQ(stats.damagedEndOffset, swp.size() - 1);
    EXPECT_FALSE(TransferWasComplete(stats));
}

TEST_F(DamagedSwpTest, DamagedEndsKeepTheBlocksBefore) {
    struct Case {
        const char* name;
        std::size_t cut;          // file length kept
        std::uint32_t newHeader;  // written at block 2's header when not 0
        DamagedEnd end;
    };
    const std::size_t third = blocks[2].offset;
    // The first two cases change the header: 8097 | 0x8000 claims a stored block one byte too
    // long, and 0x7FFF, with the top bit clear, a packed one of 32767 bytes. The other two cut the
    // file, one byte before the end of block 2's payload and after the first byte of its header.
    const Case cases[] = {
        {"lengthAbove8096", swp.size(), 8097 | 0x8000, DamagedEnd::LengthTooLarge},
        {"packedLengthAbove8096", swp.size(), 0x7FFF, DamagedEnd::LengthTooLarge},
        {"shortPayload", third + 2 + blocks[2].length - 1, 0, DamagedEnd::ShortPayload},
        {"shortHeader", third + 1, 0, DamagedEnd::ShortHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bad(swp.begin(), swp.begin() + static_cast<std::ptrdiff_t>(c.cut));
        if (c.newHeader != 0) {
            // Headers are stored low byte first: 8097 | 0x8000 is 0x9FA1, written as A1 9F.
            bad[third] = static_cast<std::uint8_t>(c.newHeader);
            bad[third + 1] = static_cast<std::uint8_t>(c.newHeader >> 8);
        }
        const std::string name = std::string(c.name) + ".swp";
        Put(name, bad);
        TransferStats stats;
        RecordingStatus status;
        // The return value stays TransferDone for a damaged end; only the stats tell it from a
        // whole transfer.
        ASSERT_EQ(Expand(name, std::string(c.name) + ".out", &status, &stats), TransferDone);
        EXPECT_EQ(Get(std::string(c.name) + ".out"), Part(0, 2));
        EXPECT_EQ(stats.damagedEnd, c.end);
        EXPECT_EQ(stats.damagedEndOffset, third);
        // An end that cannot be read is reported apart from damaged blocks and does not add to
        // their count.
        EXPECT_EQ(stats.damagedBlocks, 0u);
        EXPECT_TRUE(stats.writesSucceeded);
    }
}

TEST_F(DamagedSwpTest, DamagedPackedBlockIsLeftOutAndTheRestFollows) {
    // Block 2's first item becomes a copy reaching before the block start.
    Bytes bad = swp;
    // The two bytes skipped are the header. It stays as it was, so the position of block 3 can
    // still be worked out from the length.
    bad[blocks[2].offset + 2] |= 0x01;
    Put("bad.swp", bad);
    TransferStats stats;
    ASSERT_EQ(Expand("bad.swp", "out", nullptr, &stats), TransferDone);
    // Blocks 0, 1 and 3: the result is one block shorter, with no filler where block 2 was.
    Bytes expected = Part(0, 2);
    const Bytes last = Part(3, 4);
    expected.insert(expected.end(), last.begin(), last.end());
    EXPECT_EQ(Get("out"), expected);
    EXPECT_EQ(stats.damagedBlocks, 1u);
    EXPECT_EQ(stats.firstDamagedBlockOffset, blocks[2].offset);
    EXPECT_EQ(stats.damagedEnd, DamagedEnd::None);
    EXPECT_FALSE(TransferWasComplete(stats));
}

// Every write of a transfer is a header or a payload; whichever fails, the stats say so and the
// transfer still reports 0, as the swapper's callers expect.
TEST_F(TransferTest, InjectedWriteFailureAtEveryWriteIsReported) {
    const Bytes original = Sample(2 * SwpBlockSize + 300);  // 3 blocks: 6 writes
    Put("in", original);
    ASSERT_EQ(Compress("in", "ref.swp", 1), TransferDone);
    const Bytes reference = Get("ref.swp");
    // The seventh round goes one past the last write of packing, so it also covers an armed
    // failure that is never reached.
    for (unsigned n = 1; n <= 7; ++n) {
        SCOPED_TRACE("write " + std::to_string(n));
        const std::string tag = std::to_string(n);
        plat::InjectWriteFailure(n);
        TransferStats packStats;
        ASSERT_EQ(Compress("in", "p" + tag, 1, nullptr, &packStats), TransferDone);
        // Armed again, because the packing above has used up or advanced the count. Expanding
        // makes only 3 writes, so from n = 4 on it succeeds.
        plat::InjectWriteFailure(n);
        TransferStats unpackStats;
        ASSERT_EQ(Expand("ref.swp", "u" + tag, nullptr, &unpackStats), TransferDone);
        // Switched off here since a failure that was not reached would still be waiting.
        plat::InjectWriteFailure(0);

        const bool packFailed = n <= 6;    // headers and payloads of 3 blocks
        const bool unpackFailed = n <= 3;  // one write per block
        EXPECT_EQ(packStats.writesSucceeded, !packFailed);
        EXPECT_EQ(TransferWasComplete(packStats), !packFailed);
        EXPECT_EQ(packFailed, packStats.bytesWritten < reference.size());
        EXPECT_EQ(unpackStats.writesSucceeded, !unpackFailed);
        EXPECT_EQ(unpackFailed, unpackStats.bytesWritten < original.size());
        // A destination that met a failed write is never left half made.
        if (packFailed) {
            EXPECT_FALSE(fs::exists(dir / ("p" + tag)));
        } else {
            EXPECT_EQ(Get("p" + tag), reference);
        }
        if (unpackFailed) {
            EXPECT_FALSE(fs::exists(dir / ("u" + tag)));
        } else {
            EXPECT_EQ(Get("u" + tag), original);
        }
        // The source is read to its end even after a write has failed.
        EXPECT_EQ(packStats.bytesRead, original.size());
    }
}

// A program killed in the middle of a transfer leaves no half file under the destination's name,
// so the next try makes the whole one.
TEST_F(TransferTest, KilledMidwayLeavesTheNameFreeForTheNextTry) {
    const Bytes original = Sample(4 * SwpBlockSize);
    Put("in", original);
    // The order matters: the retry of the packing round makes whole.swp, which the expanding round
    // reads.
    for (int compress : {TransferCompress, TransferExpand}) {
        SCOPED_TRACE(compress == TransferCompress ? "packing" : "unpacking");
        const std::string source = compress == TransferCompress ? "in" : "whole.swp";
        const std::string destination = compress == TransferCompress ? "whole.swp" : "out";
        // The transfer dies in a child process, so the test itself lives on to look at the folder.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RecordingStatus status;
            status.onPump = [&status] {
                // _exit runs no destructors, so the transfer gets no chance to tidy up, much as if
                // it had been killed.
                if (status.pumps == 3) ::_exit(0);  // two blocks written, the rest never
            };
            // Getting past this call means the third pump never came; the exit code 1 then fails
            // the parent's check.
            TransferFile(&status, Path(source), Path(destination), compress, 1);
            ::_exit(1);
        }
        int wstatus = 0;
        ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
        ASSERT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0);
        EXPECT_FALSE(fs::exists(dir / destination));

        TransferStats stats;
        // The same destination name is used again. A file left there would make this call fail,
        // since an existing destination is refused.
        ASSERT_EQ(TransferFile(nullptr, Path(source), Path(destination), compress, 1, &stats),
                  TransferDone);
        EXPECT_TRUE(TransferWasComplete(stats));
    }
    // Compares the results of both retries at once, because out was expanded from whole.swp.
    EXPECT_EQ(Get("out"), original);
}

TEST_F(TransferTest, TransferStartedFromThePumpIsRefusedAndHarmless) {
    const Bytes original = Sample(3 * SwpBlockSize);
    Put("in", original);
    Put("other", Sample(100));
    RecordingStatus status;
    std::vector<std::int32_t> nested;
    status.onPump = [&] {
        // Runs while the outer transfer is between two blocks. The source "other" exists, so the
        // refusal comes from the transfer in progress and not from a missing file.
        nested.push_back(
            TransferFile(nullptr, Path("other"), Path("nested.swp"), TransferCompress, 1));
    };
    ASSERT_EQ(Compress("in", "in.swp", 0, &status), TransferDone);
    // Three blocks give three pumps, and each nested call is refused.
    EXPECT_EQ(nested, (std::vector<std::int32_t>(3, TransferSourceFailed)));
    EXPECT_FALSE(fs::exists(dir / "nested.swp"));
    // Once the outer transfer has returned, a new one is accepted, and the data shows that the
    // refused calls did not disturb it.
    ASSERT_EQ(Expand("in.swp", "out"), TransferDone);
    EXPECT_EQ(Get("out"), original);
}

TEST_F(TransferTest, WorksOnHandheldPaths) {
    fs::create_directories(dir / "dev" / "Home" / "New");
    fs::create_directories(dir / "dev" / "Home" / "Compressed");
    // From here on, paths written with "\" are looked up below this folder.
    plat::SetDeviceRoot((dir / "dev").string());
    const Bytes picture = Sample(9000);
    Put("dev/Home/New/Flower.BMP", picture);
    // The file on disk is New/Flower.BMP, so the lookup must ignore case in folders and file name
    // alike.
    EXPECT_EQ(TransferFile(nullptr, "\\home\\new\\flower.bmp", "\\home\\compressed\\flower.bmp.swp",
                           TransferCompress, 1),
              TransferDone);
    EXPECT_EQ(TransferFile(nullptr, "\\HOME\\Compressed\\Flower.bmp.swp", "\\Home\\Flower.bmp",
                           TransferExpand, 0),
              TransferDone);
    // TearDown does not reset the root, so it is done here. The transfers above use EXPECT, so
    // this line is reached even when one of them fails.
    plat::SetDeviceRoot("");
    EXPECT_EQ(Get("dev/Home/Flower.bmp"), picture);
    // A new file takes the spelling of the request, while the existing folder keeps its own.
    EXPECT_TRUE(fs::exists(dir / "dev" / "Home" / "Compressed" / "flower.bmp.swp"));
}

// A compressed copy proves whole only when it expands to exactly its original.
TEST_F(TransferTest, SwpFileMatchesOnlyACopyThatGivesBackEveryByte) {
    const Bytes original = Sample(3 * 8096 + 100);
    Put("in", original);
    ASSERT_EQ(Compress("in", "in.swp", 1), TransferDone);
    const Bytes swp = Get("in.swp");
    EXPECT_TRUE(SwpFileMatches(Path("in.swp"), Path("in")));

    const std::vector<Block> blocks = Blocks(swp);
    ASSERT_EQ(blocks.size(), 4u);
    ASSERT_FALSE(blocks[0].stored) << "the sample's first block packs";
    struct Case {
        const char* what;
        Bytes copy;
        Bytes source;
    };
    Bytes flipped = swp;
    // Block 1 is noise and therefore stored, so this changes one byte of the output and leaves
    // headers and lengths intact.
    flipped[blocks[1].offset + 2 + 100] ^= 0x40;
    Bytes damaged = swp;
    damaged[blocks[0].offset + 2] = 0xFF;  // control bits: copies before the block start
    damaged[blocks[0].offset + 3] = 0xFF;
    Bytes longerOriginal = original;
    longerOriginal.push_back(7);
    Bytes stray = swp;
    stray.push_back(0);
    // Cutting at block 3's offset leaves three whole blocks and no sign of damage, so only the
    // comparison with the original shows the 100 missing bytes. The stray byte is the reverse: the
    // data expands in full, but the file does not end cleanly.
    const Case cases[] = {
        {"a byte differs in a stored block", flipped, original},
        {"a packed block is damaged", damaged, original},
        {"the copy is cut short", Bytes(swp.begin(), swp.begin() + blocks[3].offset), original},
        {"the copy ends inside a block", Bytes(swp.begin(), swp.end() - 1), original},
        {"a stray byte follows", stray, original},
        {"the original is longer", swp, longerOriginal},
        {"the original is shorter", swp, Bytes(original.begin(), original.end() - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir / "copy.swp");
        fs::remove(dir / "source");
        Put("copy.swp", c.copy);
        Put("source", c.source);
        EXPECT_FALSE(SwpFileMatches(Path("copy.swp"), Path("source")));
    }
    // A missing file on either side counts as no match.
    EXPECT_FALSE(SwpFileMatches(Path("missing.swp"), Path("in")));
    EXPECT_FALSE(SwpFileMatches(Path("in.swp"), Path("missing")));

    Put("empty", {});
    Put("empty.swp", {});
    // No blocks at all is the whole copy of an empty original.
    EXPECT_TRUE(SwpFileMatches(Path("empty.swp"), Path("empty")));
}

}  // namespace
