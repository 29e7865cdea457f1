// The swap cycle as the program runs it on a device: which picture comes next, what a cycle
// packs and leaves, which earlier wallpaper it deletes, and that nothing is lost when the
// storage is full.
#include <string>
#include <vector>

#include "tests/swapper/shell/ornavel_run.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kCompressed = "\\Program Files\\Ornavel\\compressed\\";

class RotationRun : public OrnavelRun {
  protected:
    void SetUp() override {
        MakeFolders();
        StoreHome();
    }
    // Runs the cycle at start and `swaps` more (double clicks), then ends.
    void Cycle(int swaps = 0) {
        std::string script;
        for (int i = 0; i < swaps; ++i)
            script += "tray lbuttondblclk\n";
        auto run = Run(script + "quit\n");
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(Cycles(), swaps + 1);
    }
};

// Which compressed picture the cycles show, from the listing and LastFile.
struct Choice {
    const char* name;
    std::vector<std::string> compressed;  // bitmap names, each stored as NAME.swp
    std::string lastFile;
    int swaps;           // cycles after the one at start
    std::string chosen;  // the bitmap on show at the end
};

class ChoiceRun : public RotationRun, public testing::WithParamInterface<Choice> {};

TEST_P(ChoiceRun, ShowsThePictureListedAfterLastFile) {
    const Choice& c = GetParam();
    for (std::size_t i = 0; i < c.compressed.size(); ++i)
        PutCompressed(c.compressed[i], SampleBitmap(4000 + i, static_cast<std::uint32_t>(i)));
    if (!c.lastFile.empty()) StoreLastFile(c.lastFile);
    Cycle(c.swaps);
    EXPECT_EQ(Wallpaper(), "\\Windows\\" + c.chosen);
    EXPECT_EQ(LastFile(), kCompressed + c.chosen + ".swp");
    // Only the picture on show is there uncompressed.
    EXPECT_EQ(FolderNames(WindowsFolder()), std::vector<std::string>{c.chosen});
    const auto at = std::find(c.compressed.begin(), c.compressed.end(), c.chosen);
    EXPECT_EQ(Get(WindowsFolder() / c.chosen),
              SampleBitmap(4000 + static_cast<std::size_t>(at - c.compressed.begin()),
                           static_cast<std::uint32_t>(at - c.compressed.begin())));
}

const std::vector<std::string> kXyz = {"x.bmp", "y.bmp", "z.bmp"};

INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceRun,
    testing::Values(
        Choice{"FirstListed", kXyz, "", 0, "x.bmp"}, Choice{"Next", kXyz, "", 1, "y.bmp"},
        Choice{"Last", kXyz, "", 2, "z.bmp"}, Choice{"WrapsToTheFirst", kXyz, "", 3, "x.bmp"},
        Choice{"AfterLastFile", kXyz, kCompressed + "y.bmp.swp", 0, "z.bmp"},
        Choice{"VanishedLastFileTakesTheFirst", kXyz, kCompressed + "gone.bmp.swp", 0, "x.bmp"},
        // "a.bmp.swp" lies within "...\ba.bmp.swp": a counts as the last one shown.
        Choice{
            "NameWithinALongerName", {"a.bmp", "ba.bmp"}, kCompressed + "ba.bmp.swp", 0, "ba.bmp"},
        Choice{"TwoBitPictureKeepsItsExtension", {"m.2bp"}, "", 0, "m.2bp"},
        Choice{"ASinglePictureStaysOnShow", {"s.bmp"}, "", 2, "s.bmp"}),
    [](const testing::TestParamInfo<Choice>& info) { return std::string(info.param.name); });

TEST_F(RotationRun, NewPicturesOfBothKindsArePackedAndTheirBitmapsGo) {
    const Bytes a = SampleBitmap(20000, 1);
    const Bytes b = SampleBitmap(9000, 2);
    Put(NewFolder() / "a.bmp", a);
    Put(NewFolder() / "b.2bp", b);
    Put(NewFolder() / "notes.txt", SampleBitmap(100, 3));  // no picture: left alone
    Cycle(1);
    EXPECT_EQ(FolderNames(NewFolder()), std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(FolderNames(CompressedFolder()),
              (std::vector<std::string>{"a.bmp.swp", "b.2bp.swp"}));
    EXPECT_EQ(Wallpaper(), "\\Windows\\b.2bp");
    EXPECT_EQ(FolderNames(WindowsFolder()), std::vector<std::string>{"b.2bp"});
    EXPECT_EQ(Get(WindowsFolder() / "b.2bp"), b);
}

TEST_F(RotationRun, ANewBitmapNamedLikeACompressedOneStaysWhereItIs) {
    PutCompressed("a.bmp", SampleBitmap(7000, 6));
    const Bytes packed = Get(CompressedFolder() / "a.bmp.swp");
    const Bytes mine = SampleBitmap(5000, 5);
    Put(NewFolder() / "a.bmp", mine);
    Cycle(1);
    EXPECT_EQ(Get(NewFolder() / "a.bmp"), mine);
    EXPECT_EQ(Get(CompressedFolder() / "a.bmp.swp"), packed);
}

TEST_F(RotationRun, ANameThatMakesAPathOfMoreThan259CharactersIsSkippedAndSaidWhy) {
    // "\Program Files\Ornavel\new\" + 230 is 257 characters; its compressed path is 268.
    const std::string name = std::string(226, 'n') + ".bmp";
    Put(NewFolder() / name, SampleBitmap(3000, 7));
    Cycle();
    EXPECT_EQ(FolderNames(NewFolder()), std::vector<std::string>{name});
    EXPECT_TRUE(FolderNames(CompressedFolder()).empty());
    const std::vector<json> skips = Events("skip");
    ASSERT_EQ(skips.size(), 1u);
    EXPECT_EQ(skips[0]["path"], kCompressed + name + ".swp");
    EXPECT_EQ(skips[0]["reason"], "the path is longer than 259 characters");
}

// The wallpaper shown before a cycle goes only when an earlier cycle expanded it.
struct Previous {
    const char* name;
    std::string wallpaper;  // the value before the cycle; the file is there
    bool deleted;
};

class PreviousWallpaper : public RotationRun, public testing::WithParamInterface<Previous> {};

TEST_P(PreviousWallpaper, IsDeletedOnlyWhenACycleMadeIt) {
    PutCompressed("c.bmp", SampleBitmap(2000, 1));  // listed first: this cycle's choice
    PutCompressed("w.bmp", SampleBitmap(2000, 2));
    const fs::path file = Host(GetParam().wallpaper);
    Put(file, SampleBitmap(500, 9));
    StoreWallpaper(GetParam().wallpaper);
    Cycle();
    EXPECT_EQ(fs::exists(file), !GetParam().deleted);
    EXPECT_EQ(Wallpaper(), "\\Windows\\c.bmp");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviousWallpaper,
    testing::Values(Previous{"AnEarlierCopy", "\\Windows\\w.bmp", true},
                    Previous{"TheUsersOwnPicture", "\\Windows\\mine.bmp", false},
                    Previous{"OutsideWindows", "\\My Documents\\w.bmp", false}),
    [](const testing::TestParamInfo<Previous>& info) { return std::string(info.param.name); });

TEST_F(RotationRun, ABitmapWhoseCopyDoesNotFitStaysAndTheNextStartPacksIt) {
    const fs::path home = Host("\\Program Files\\Ornavel");
    SmallFileSystem small(home, "256k");
    if (!small.Mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    MakeFolders();
    // 180 KB taken; a 48 KB bitmap of noise: its copy needs more than the 28 KB left.
    Put(home / "filler", Bytes(180 * 1024, 0x55));
    const Bytes noise = Noise(48 * 1024);
    Put(NewFolder() / "big.bmp", noise);

    Cycle();
    EXPECT_EQ(Get(NewFolder() / "big.bmp"), noise);
    EXPECT_TRUE(FolderNames(CompressedFolder()).empty()) << "the incomplete copy is removed";
    const std::vector<json> skips = Events("skip");
    ASSERT_EQ(skips.size(), 1u);
    EXPECT_EQ(skips[0]["reason"], "the compressed copy came out incomplete");

    fs::remove(home / "filler");
    Cycle();
    EXPECT_TRUE(FolderNames(NewFolder()).empty());
    EXPECT_EQ(FolderNames(CompressedFolder()), std::vector<std::string>{"big.bmp.swp"});
    EXPECT_EQ(Get(WindowsFolder() / "big.bmp"), noise);
}

}  // namespace
