/*
 * Runs whole swap cycles on the scratch device and checks what they leave: files in the new,
 * compressed and Windows folders, the LastFile and wallpaper values, status texts, skip events and
 * window messages. A cycle, as tested here, packs new bitmaps, picks the compressed file after the
 * one in LastFile, expands it into \Windows, records it as wallpaper and LastFile, and then
 * deletes the copy an earlier cycle expanded. Tests put files and registry values in place first,
 * call Reload when HomeDirectory or Refresh changed, and then call RunSwapCycle.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/text_units.h"
#include "platform/windows/window.h"
#include "swapper/rotation/rotation.h"
#include "swapper/rotation/status_dialog.h"
#include "swapper/transfer/transfer.h"
#include "tests/swapper/rotation/device_fixture.h"

namespace fs = std::filesystem;

namespace {

using RotationTest = DeviceTest;

const std::string kCompressed = "\\Program Files\\Ornavel\\compressed\\";

// b.2bp is packed first although a.bmp sorts before it, yet the cycle shows a.bmp, because the
// choice follows the listing of the compressed folder and not the order of packing.
TEST_F(RotationTest, FirstCycleCompressesTwoBitPicturesFirstThenShowsTheFirstListed) {
    const Bytes a = SampleBitmap(20000, 1);
    const Bytes b = SampleBitmap(9000, 2);
    Put(NewFolder() / "a.bmp", a);
    Put(NewFolder() / "b.2bp", b);
    Put(dir / "b.original", b);

    ASSERT_TRUE(RunSwapCycle(statusDialog));

    EXPECT_EQ(TakeStatusLines(),
              (std::vector<std::string>{"Compressing 'b.2bp'...", "Compressing 'a.bmp'...",
                                        "Checking 'a.bmp.swp'...",
                                        "Decompressing '\\Windows\\a.bmp'..."}));
    EXPECT_TRUE(FolderNames(NewFolder()).empty());
    EXPECT_EQ(FolderNames(CompressedFolder()),
              (std::vector<std::string>{"a.bmp.swp", "b.2bp.swp"}));
    EXPECT_TRUE(
        SwpFileMatches((CompressedFolder() / "b.2bp.swp").string(), (dir / "b.original").string()));
    EXPECT_EQ(FolderNames(WindowsFolder()), std::vector<std::string>{"a.bmp"});
    EXPECT_EQ(Get(WindowsFolder() / "a.bmp"), a);
    EXPECT_EQ(Wallpaper(), "\\Windows\\a.bmp");
    EXPECT_EQ(LastFile(), kCompressed + "a.bmp.swp");

    // The range is each source's size; positions count the bytes before each block.
    const auto swpSize = static_cast<std::int64_t>(fs::file_size(CompressedFolder() / "a.bmp.swp"));
    EXPECT_EQ(seen.rangeTops, (std::vector<std::int64_t>{9000, 20000, swpSize}));
    ASSERT_GE(seen.positions.size(), 5u);
    // Blocks hold 8096 bytes: 9000 bytes make two, starting at 0 and 8096, and 20000 make three,
    // the last at 16192. Later positions depend on the packed size and are not compared.
    EXPECT_EQ(std::vector<std::int64_t>(seen.positions.begin(), seen.positions.begin() + 5),
              (std::vector<std::int64_t>{0, 8096, 0, 8096, 16192}));

    EXPECT_EQ(seen.desktopCommands, (std::vector<int>{1105, 1001}));
    EXPECT_EQ(seen.mainPaintsWhileShown, 0) << "Refresh is off";
    EXPECT_TRUE(TakeEvents("skip").empty());
}

// Five cycles over three pictures show x, y, z, x, y. The compressed files stay at three
// throughout, as just the expanded copy in \Windows is deleted.
TEST_F(RotationTest, CyclesGoThroughTheListingAndWrapDeletingEachEarlierCopy) {
    const std::vector<std::string> names = {"x.bmp", "y.bmp", "z.bmp"};
    std::vector<Bytes> pictures;
    for (std::size_t i = 0; i < names.size(); ++i) {
        pictures.push_back(SampleBitmap(10000 + i * 100, static_cast<std::uint32_t>(10 + i)));
        PutCompressed(names[i], pictures.back());
    }
    for (int cycle = 0; cycle < 5; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        const std::size_t i = static_cast<std::size_t>(cycle) % names.size();
        ASSERT_TRUE(RunSwapCycle(statusDialog));
        EXPECT_EQ(Wallpaper(), "\\Windows\\" + names[i]);
        EXPECT_EQ(LastFile(), kCompressed + names[i] + ".swp");
        EXPECT_EQ(FolderNames(WindowsFolder()), std::vector<std::string>{names[i]});
        EXPECT_EQ(Get(WindowsFolder() / names[i]), pictures[i]);
        EXPECT_EQ(FolderNames(CompressedFolder()).size(), 3u);
        const std::vector<std::string> lines = TakeStatusLines();
        if (cycle > 0) {
            // Adding the size before subtracting 1 keeps the unsigned index from wrapping below
            // zero: for i = 0 it gives (0 + 3 - 1) % 3 = 2, z.bmp.
            const std::string previous = names[(i + names.size() - 1) % names.size()];
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back(), "Deleting '\\Windows\\" + previous + "'...");
        }
    }
}

// Which file a cycle chooses, from the compressed files and LastFile.
struct ChoiceCase {
    const char* name;
    std::vector<std::string> compressed;  // bitmap names; each stored as NAME.swp
    std::string lastFile;
    std::string chosen;  // bitmap name
};

class Choice : public DeviceTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(Choice, FollowsTheFileNamedInLastFile) {
    const ChoiceCase& c = GetParam();
    for (std::size_t i = 0; i < c.compressed.size(); ++i)
        PutCompressed(c.compressed[i], SampleBitmap(3000, static_cast<std::uint32_t>(i)));
    if (!c.lastFile.empty()) StoreLastFile(c.lastFile);

    ASSERT_TRUE(RunSwapCycle(statusDialog));
    EXPECT_EQ(Wallpaper(), "\\Windows\\" + c.chosen);
    EXPECT_EQ(LastFile(), kCompressed + c.chosen + ".swp");
    EXPECT_EQ(FolderNames(WindowsFolder()), std::vector<std::string>{c.chosen});
}

// The names are searched for in LastFile, in listing order; the one after the first hit is chosen,
// wrapping at the end, and no hit means the first file. With X.BMP.SWP a search ignoring case
// would hit x.bmp and choose y.bmp, so the expected x.bmp shows that case counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, Choice,
    testing::Values(
        ChoiceCase{"EmptyLastFileTakesTheFirst", {"x.bmp", "y.bmp", "z.bmp"}, "", "x.bmp"},
        ChoiceCase{"AfterY", {"x.bmp", "y.bmp", "z.bmp"}, kCompressed + "y.bmp.swp", "z.bmp"},
        ChoiceCase{
            "AfterTheLastWraps", {"x.bmp", "y.bmp", "z.bmp"}, kCompressed + "z.bmp.swp", "x.bmp"},
        ChoiceCase{
            "VanishedTakesTheFirst", {"x.bmp", "y.bmp"}, kCompressed + "gone.bmp.swp", "x.bmp"},
        ChoiceCase{
            "CaseSensitiveSubstring", {"x.bmp", "y.bmp"}, kCompressed + "X.BMP.SWP", "x.bmp"},
        // "a.bmp.swp" is part of "ba.bmp.swp": a is taken for the last, so ba comes again.
        ChoiceCase{"PartOfALongerName", {"a.bmp", "ba.bmp"}, kCompressed + "ba.bmp.swp", "ba.bmp"},
        ChoiceCase{"TwoBitPictureKeepsItsExtension", {"m.2bp"}, "", "m.2bp"}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// With nothing to show the cycle still succeeds, and it must leave a wallpaper of the user's own
// alone: no new value, no deletion, no status text.
TEST_F(RotationTest, AnEmptyCompressedFolderChangesNothing) {
    Put(WindowsFolder() / "user.bmp", SampleBitmap(100, 3));
    StoreWallpaper("\\Windows\\user.bmp");
    ASSERT_TRUE(RunSwapCycle(statusDialog));
    EXPECT_EQ(Wallpaper(), "\\Windows\\user.bmp");
    EXPECT_EQ(LastFile(), "");
    EXPECT_EQ(FolderNames(WindowsFolder()), std::vector<std::string>{"user.bmp"});
    EXPECT_TRUE(TakeStatusLines().empty());

    // Missing folders are no error either.
    fs::remove_all(CompressedFolder());
    fs::remove_all(NewFolder());
    ASSERT_TRUE(RunSwapCycle(statusDialog));
    EXPECT_EQ(Wallpaper(), "\\Windows\\user.bmp");
}

// The previous wallpaper goes only when an earlier cycle made it.
struct PreviousCase {
    const char* name;
    std::string wallpaper;  // the value before the cycle
    std::string hostFile;   // where that file lies in the device folder
    bool deleted;
};

class PreviousWallpaper : public DeviceTest, public testing::WithParamInterface<PreviousCase> {};

TEST_P(PreviousWallpaper, IsDeletedOnlyWhenAnEarlierCycleExpandedIt) {
    const PreviousCase& c = GetParam();
    PutCompressed("c.bmp", SampleBitmap(2000, 1));  // listed first: this cycle's choice
    PutCompressed("w.bmp", SampleBitmap(2000, 2));
    fs::create_directories((device / c.hostFile).parent_path());
    // These 500 bytes are not what w.bmp.swp expands to, so a deletion rests on the path and name
    // and not on the content.
    Put(device / c.hostFile, SampleBitmap(500, 9));
    StoreWallpaper(c.wallpaper);

    ASSERT_TRUE(RunSwapCycle(statusDialog));
    EXPECT_EQ(fs::exists(device / c.hostFile), !c.deleted);
    EXPECT_EQ(Wallpaper(), "\\Windows\\c.bmp");
    const std::vector<std::string> lines = TakeStatusLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back() == "Deleting '" + c.wallpaper + "'...", c.deleted) << lines.back();
}

// The file goes when it lies directly in \Windows and the compressed folder holds its name plus
// .swp. Case is ignored here, unlike in the LastFile search: W.BMP finds w.bmp.swp. A folder
// between, another folder or a host-style path keeps the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviousWallpaper,
    testing::Values(
        PreviousCase{"EarlierCopy", "\\Windows\\w.bmp", "Windows/w.bmp", true},
        PreviousCase{"EarlierCopyOtherCase", "\\WINDOWS\\W.BMP", "Windows/w.bmp", true},
        PreviousCase{"NoCompressedFile", "\\Windows\\user.bmp", "Windows/user.bmp", false},
        PreviousCase{"OutsideWindows", "\\My Documents\\w.bmp", "My Documents/w.bmp", false},
        PreviousCase{"BelowWindows", "\\Windows\\sub\\w.bmp", "Windows/sub/w.bmp", false},
        PreviousCase{"HostPath", "/w.bmp", "Windows/w.bmp", false}),
    [](const testing::TestParamInfo<PreviousCase>& info) { return std::string(info.param.name); });

// The next file after the single one is itself, so the previous wallpaper and the new one share a
// path. Deleting the previous would remove the picture just expanded; the byte comparison after
// each cycle guards this.
TEST_F(RotationTest, ASingleCompressedPictureStaysOnShow) {
    const Bytes s = SampleBitmap(12000, 4);
    PutCompressed("s.bmp", s);
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_TRUE(RunSwapCycle(statusDialog));
        EXPECT_EQ(Wallpaper(), "\\Windows\\s.bmp");
        EXPECT_EQ(Get(WindowsFolder() / "s.bmp"), s);
    }
}

// The names collide: packing a.bmp would have to overwrite an a.bmp.swp that holds another
// picture. Both files must keep their bytes, and the cycle still returns true.
TEST_F(RotationTest, ANewBitmapNamedLikeACompressedFileStaysWhereItIs) {
    const Bytes mine = SampleBitmap(5000, 5);
    PutCompressed("a.bmp", SampleBitmap(7000, 6));
    const Bytes packed = Get(CompressedFolder() / "a.bmp.swp");
    Put(NewFolder() / "a.bmp", mine);

    ASSERT_TRUE(RunSwapCycle(statusDialog));
    EXPECT_EQ(Get(NewFolder() / "a.bmp"), mine);
    EXPECT_EQ(Get(CompressedFolder() / "a.bmp.swp"), packed);
    // The next cycle tries again, with the same outcome.
    ASSERT_TRUE(RunSwapCycle(statusDialog));
    EXPECT_EQ(Get(NewFolder() / "a.bmp"), mine);
}

TEST_F(RotationTest, APathLongerThan259CharactersIsRefusedAndTheFileStays) {
    const std::string home = "\\" + std::string(200, 'h');
    // Host joins below the device folder with "/", so the leading backslash is dropped here while
    // the registry keeps it.
    fs::create_directories(Host(home.substr(1) + "/new"));
    fs::create_directories(Host(home.substr(1) + "/compressed"));
    StoreHome(home);
    Reload();
    // 201 + "\new\" + 53 = 259 fits, but 201 + "\compressed\" + 53 + ".swp" = 270 does not;
    // a name of 42 makes the compressed path exactly 259.
    const std::string fits = std::string(38, 'f') + ".bmp";
    const std::string tooLong = std::string(49, 'g') + ".bmp";
    Put(Host(home.substr(1) + "/new/" + fits), SampleBitmap(3000, 7));
    Put(Host(home.substr(1) + "/new/" + tooLong), SampleBitmap(3000, 8));

    ASSERT_TRUE(RunSwapCycle(statusDialog));
    EXPECT_EQ(FolderNames(Host(home.substr(1) + "/new")), std::vector<std::string>{tooLong});
    EXPECT_EQ(FolderNames(Host(home.substr(1) + "/compressed")),
              std::vector<std::string>{fits + ".swp"});
    EXPECT_EQ(Wallpaper(), "\\Windows\\" + fits);
    const std::vector<std::string> skips = TakeEvents("skip");
    ASSERT_EQ(skips.size(), 1u);
    // The transcript doubles its backslashes. `home` carries a single leading one, which still
    // matches the second of that pair.
    EXPECT_NE(skips[0].find(home + "\\\\compressed\\\\" + tooLong + ".swp"), std::string::npos)
        << skips[0];
    EXPECT_NE(skips[0].find("longer than 259"), std::string::npos) << skips[0];
}

TEST_F(RotationTest, ACompressedFileWhosePathIsTooLongIsLeftOutOfTheRotation) {
    StoreHome("\\O");
    Reload();
    fs::create_directories(Host("O/compressed"));
    // 2 + "\compressed\" + 250 = 264 units.
    const std::string longName = std::string(242, 'q') + ".bmp.swp";
    // q sorts before r, so if the long path were kept in the listing this file would be chosen
    // first.
    Put(Host("O/compressed/" + longName), SampleBitmap(100, 1));
    Put(dir / "r.bmp", SampleBitmap(100, 2));
    // PutCompressed writes to the Ornavel folder, so this packs into \O directly; the source is a
    // host path and the target a handheld one.
    ASSERT_EQ(TransferFile(nullptr, (dir / "r.bmp").string(), "\\O\\compressed\\r.bmp.swp",
                           TransferCompress, 1),
              TransferDone);

    ASSERT_TRUE(RunSwapCycle(statusDialog));
    EXPECT_EQ(Wallpaper(), "\\Windows\\r.bmp");
    EXPECT_EQ(TakeEvents("skip").size(), 1u);
}

TEST_F(RotationTest, TheHomeDirectoryAlwaysNamesAPlaceOnTheDevice) {
    // Without its leading backslash it is still the same folder.
    StoreHome("Program Files\\Ornavel");
    Reload();
    Put(NewFolder() / "a.bmp", SampleBitmap(1000, 1));
    ASSERT_TRUE(RunSwapCycle(statusDialog));
    EXPECT_EQ(FolderNames(CompressedFolder()), std::vector<std::string>{"a.bmp.swp"});

    // A host path stays inside the device folder: nothing outside is touched.
    const fs::path outside = dir / "outside";
    fs::create_directories(outside / "new");
    fs::create_directories(outside / "compressed");
    Put(outside / "new" / "b.bmp", SampleBitmap(1000, 2));
    // The stored value begins with "/" and names real folders on the host. b.bmp staying in
    // outside/new shows that the cycle looked below the device folder instead.
    StoreHome(outside.string());
    Reload();
    ASSERT_TRUE(RunSwapCycle(statusDialog));
    EXPECT_EQ(FolderNames(outside / "new"), std::vector<std::string>{"b.bmp"});
    EXPECT_TRUE(FolderNames(outside / "compressed").empty());
}

// The main window starts hidden and its paints count only while visible, so one paint proves it
// was shown; at the end it must be hidden again. The desktop gets the same two commands as with
// Refresh off.
TEST_F(RotationTest, RefreshFlashesTheMainWindowOverTheDesktop) {
    StoreNumber("Refresh", 1);
    Reload();
    PutCompressed("x.bmp", SampleBitmap(100, 1));
    ASSERT_TRUE(RunSwapCycle(statusDialog));
    EXPECT_EQ(seen.desktopCommands, (std::vector<int>{1105, 1001}));
    EXPECT_GE(seen.mainPaintsWhileShown, 1);
    EXPECT_FALSE(plat::IsWindowVisible(main));
}

TEST_F(RotationTest, WithoutAStatusLineTheCycleSaysSoAndGoesOn) {
    plat::DestroyWindow(plat::GetDlgItem(statusDialog, StatusLineControl));
    PutCompressed("x.bmp", SampleBitmap(100, 1));
    ASSERT_TRUE(RunSwapCycle(statusDialog));
    EXPECT_EQ(Wallpaper(), "\\Windows\\x.bmp");
    const std::vector<std::string> boxes = TakeEvents("msgbox");
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].find("\"caption\":\"TRACE\",\"text\":\"Unable to get hStatus\""),
              std::string::npos)
        << boxes[0];
}

// A buffer of 260 holds 259 units and the terminator. "Checking '" takes 10 of them, so 249 of the
// 300 letters fit and the closing quote and dots are cut off.
TEST(StatusLine, IsCutToTheBufferOf260Units) {
    const std::string name(300, 'n');
    const std::string line = FormatStatus(CheckingText, name);
    EXPECT_EQ(plat::Utf16Length(line), 259u);
    EXPECT_EQ(line.substr(0, 10), "Checking '");
    EXPECT_EQ(FormatStatus(DeletingText, "\\Windows\\a.bmp"), "Deleting '\\Windows\\a.bmp'...");
}

// Messages waiting while a cycle runs are dispatched by its transfers' pump; a swap asked for
// then is refused, and a quit message survives the pump.
struct Requests {
    int handled = 0;
    // Starts true so that false can come only from a refused call in RequestProc.
    bool nestedResult = true;
    plat::Hwnd statusDialog = nullptr;
} requests;

// Asks for a swap from inside a message handler, which runs while the outer RunSwapCycle is
// pumping. The state is in the global `requests` because a window procedure can't reach the
// fixture.
plat::Lresult RequestProc(plat::Hwnd hwnd, std::uint32_t msg, plat::Wparam wParam,
                          plat::Lparam lParam) {
    if (msg == plat::WM_USER + 5) {
        ++requests.handled;
        requests.nestedResult = RunSwapCycle(requests.statusDialog);
        return 0;
    }
    return plat::DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(RotationTest, TheTransferPumpRunsWaitingMessagesButNoSecondCycle) {
    plat::WndClass wc;
    wc.wndProc = RequestProc;
    wc.className = "RotationRequests";
    plat::RegisterClass(wc);
    plat::Hwnd asker = plat::CreateWindowEx(0, "RotationRequests", "", plat::WS_POPUP, 0, 0, 1, 1,
                                            nullptr, 0, nullptr, nullptr);
    requests = Requests{};
    requests.statusDialog = statusDialog;
    Put(NewFolder() / "a.bmp", SampleBitmap(20000, 1));
    // Posted, not sent: the request and the quit message wait in the queue until the cycle's
    // transfer pumps them.
    plat::PostMessage(asker, plat::WM_USER + 5, 0, 0);
    plat::PostQuitMessage(3);

    ASSERT_TRUE(RunSwapCycle(statusDialog));
    EXPECT_EQ(requests.handled, 1);
    EXPECT_FALSE(requests.nestedResult);
    EXPECT_EQ(FolderNames(CompressedFolder()), std::vector<std::string>{"a.bmp.swp"});
    EXPECT_EQ(Wallpaper(), "\\Windows\\a.bmp");

    plat::Msg msg;
    bool quit = false;
    // What the cycle left in the queue is read here. The quit message must be among it with its
    // exit code 3; if the pump swallowed it, a program's own message loop would not learn that it
    // should end.
    while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
        if (msg.message == plat::WM_QUIT) {
            quit = true;
            EXPECT_EQ(msg.wParam, 3u);
        } else {
            plat::DispatchMessage(&msg);
        }
    }
    EXPECT_TRUE(quit);
    plat::DestroyWindow(asker);
}

}  // namespace
