// A bitmap leaves the new folder only when its compressed copy is whole: tested with a write
// fault at every write of a cycle in turn, and with a file system that runs full.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/storage/file.h"
#include "swapper/rotation/rotation.h"
#include "swapper/transfer/transfer.h"
#include "tests/swapper/rotation/device_fixture.h"

namespace fs = std::filesystem;

namespace {

// Either the bitmap is still new and has no copy, or it is gone and its copy gives it back.
void ExpectKeptOrWhole(const fs::path& newFolder, const fs::path& compressedFolder,
                       const std::string& name, const Bytes& original,
                       const fs::path& originalCopy) {
    SCOPED_TRACE(name);
    const fs::path bitmap = newFolder / name;
    const fs::path packed = compressedFolder / (name + ".swp");
    if (fs::exists(bitmap)) {
        std::ifstream in(bitmap, std::ios::binary);
        EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), original);
        EXPECT_FALSE(fs::exists(packed)) << "an incomplete copy is removed";
    } else {
        ASSERT_TRUE(fs::exists(packed)) << "the bitmap went without its copy";
        EXPECT_TRUE(SwpFileMatches(packed.string(), originalCopy.string()));
    }
}

// Writes of one cycle over these two bitmaps: 2 blocks of a.2bp and 3 of b.bmp, two writes
// each, then one write per block of the chosen a.2bp.swp expanded: 12.
constexpr unsigned kWritesPerCycle = 12;

class WriteFault : public DeviceTest, public testing::WithParamInterface<unsigned> {};

TEST_P(WriteFault, AtAnyWriteOfACycleLosesNothing) {
    const Bytes a = SampleBitmap(12000, 1);
    const Bytes b = SampleBitmap(20000, 2);
    Put(NewFolder() / "a.2bp", a);
    Put(NewFolder() / "b.bmp", b);
    Put(dir / "a.original", a);
    Put(dir / "b.original", b);

    plat::InjectWriteFailure(GetParam());
    ASSERT_TRUE(RunSwapCycle(statusDialog));
    plat::InjectWriteFailure(0);

    ExpectKeptOrWhole(NewFolder(), CompressedFolder(), "a.2bp", a, dir / "a.original");
    ExpectKeptOrWhole(NewFolder(), CompressedFolder(), "b.bmp", b, dir / "b.original");
    const std::size_t kept = FolderNames(NewFolder()).size();
    const bool duringCompression = GetParam() <= 10;
    EXPECT_EQ(kept, duringCompression ? 1u : 0u);
    EXPECT_EQ(TakeEvents("skip").size(), kept);

    // The next cycle tries again and finishes the work.
    ASSERT_TRUE(RunSwapCycle(statusDialog));
    EXPECT_TRUE(FolderNames(NewFolder()).empty());
    ExpectKeptOrWhole(NewFolder(), CompressedFolder(), "a.2bp", a, dir / "a.original");
    ExpectKeptOrWhole(NewFolder(), CompressedFolder(), "b.bmp", b, dir / "b.original");
}

INSTANTIATE_TEST_SUITE_P(EveryWrite, WriteFault, testing::Range(1u, kWritesPerCycle + 2));

using FullStorage = DeviceTest;

TEST_F(FullStorage, ABitmapWhoseCopyDoesNotFitStaysForTheNextCycle) {
    const fs::path home = Host("Program Files/Ornavel");
    SmallFileSystem small(home, "256k");
    if (!small.Mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    fs::create_directories(NewFolder());
    fs::create_directories(CompressedFolder());
    // 180 KB taken, a 48 KB bitmap of noise: its copy needs more than the 28 KB left.
    Put(home / "filler", Bytes(180 * 1024, 0x55));
    const Bytes noise = Noise(48 * 1024);
    Put(NewFolder() / "big.bmp", noise);
    Put(dir / "big.original", noise);

    ASSERT_TRUE(RunSwapCycle(statusDialog));
    EXPECT_EQ(FolderNames(NewFolder()), std::vector<std::string>{"big.bmp"});
    EXPECT_TRUE(FolderNames(CompressedFolder()).empty());
    EXPECT_EQ(Get(NewFolder() / "big.bmp"), noise);
    EXPECT_EQ(TakeEvents("skip").size(), 1u);

    fs::remove(home / "filler");
    ASSERT_TRUE(RunSwapCycle(statusDialog));
    EXPECT_TRUE(FolderNames(NewFolder()).empty());
    ExpectKeptOrWhole(NewFolder(), CompressedFolder(), "big.bmp", noise, dir / "big.original");
    EXPECT_EQ(Get(WindowsFolder() / "big.bmp"), noise);
}

}  // namespace
