/*
 * Checks the file layer against real files in a scratch folder: how handheld, drive and host paths
 * map to host paths, and how files are created, read, listed, deleted and copied. Tests set up and
 * inspect files with the standard library, going around the layer, so that a mistake in it cannot
 * hide itself. The roots, the machine and the injected write failure are state shared by the whole
 * process; the fixture sets the roots before each test and resets all three afterwards. The copy
 * tests build on the same fixture with a desktop machine in force.
 */
#include "platform/storage/file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "tests/support/process.h"

namespace fs = std::filesystem;

namespace {

class FileTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders. A folder left by an earlier process with the same id is removed before
        // use.
        root = fs::temp_directory_path() /
               ("file_test_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "device" / "Windows");
        fs::create_directories(root / "pc");
        plat::SetDeviceRoot((root / "device").string());
        plat::SetPcRoot((root / "pc").string());
    }
    void TearDown() override {
        // A failure still armed would hit a write of a later test, and a machine still set would
        // change how later paths are read, so both go even when the test ended early.
        plat::InjectWriteFailure(0);
        plat::ClearMachineFileSystem();
        plat::SetDeviceRoot("");
        plat::SetPcRoot("");
        fs::remove_all(root);
    }

    void Put(const fs::path& path, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // hand for the next line. Binary mode keeps line ends as given.
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file that cannot be opened also reads as an empty string, so an empty result alone does
    // not show that the file exists.
    std::string Get(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path root;
};

TEST_F(FileTest, MapsHandheldDriveAndHostPaths) {
    // Only c/Kelvorn and Windows/Flower.BMP exist with a spelling of their own. A path that names
    // them in another case must come back with the stored one.
    fs::create_directories(root / "pc" / "c" / "Kelvorn");
    Put(root / "device" / "Windows" / "Flower.BMP", "x");
    const std::string dev = (root / "device").string();
    const std::string pc = (root / "pc").string();
    struct Case {
        std::string path;
        std::string host;
    };
    // Both slashes separate parts, and doubled separators and "." parts drop out. A drive becomes
    // a lower-case folder below the PC root, so "d:/Data" gives pc/d/Data though no such folder
    // exists. Paths that start with neither a backslash nor a drive are host paths and pass
    // through unchanged, even with ".." in them.
    const Case cases[] = {
        // Existing entries are found whatever the case; the stored spelling is kept.
        {"\\windows\\flower.bmp", dev + "/Windows/Flower.BMP"},
        {"\\WINDOWS/FLOWER.bmp", dev + "/Windows/Flower.BMP"},
        // New entries keep the case given, also below a new folder.
        {"\\Windows\\New.bmp", dev + "/Windows/New.bmp"},
        {"\\My Pictures\\Sub\\A.bmp", dev + "/My Pictures/Sub/A.bmp"},
        {"\\\\Windows\\.\\x", dev + "/Windows/x"},
        {"\\", dev},
        {"C:\\KELVORN\\setup.ini", pc + "/c/Kelvorn/setup.ini"},
        {"d:/Data", pc + "/d/Data"},
        {"relative/Path.txt", "relative/Path.txt"},
        {"/abs/../Path", "/abs/../Path"},
    };
    for (const Case& c : cases) {
        std::string host;
        ASSERT_TRUE(plat::MapPath(c.path, &host)) << c.path;
        EXPECT_EQ(host, c.host) << c.path;
    }
}

TEST_F(FileTest, MappedPathsNeverLeaveTheirRoot) {
    // A ".." part is refused as such, not worked out: "\Windows/../x" would end inside the root
    // and is still turned down. The drive form without a separator, "c:..\x", counts too.
    for (const char* path :
         {"\\..\\etc\\passwd", "\\Windows\\..\\..\\x", "C:\\..\\x", "\\Windows/../x", "c:..\\x"}) {
        std::string host = "unchanged";
        EXPECT_FALSE(plat::MapPath(path, &host)) << path;
        // A refused path leaves the output as it was.
        EXPECT_EQ(host, "unchanged");
        plat::File f;
        EXPECT_FALSE(plat::CreateNewFile(path, &f)) << path;
    }
    // A name that merely contains dots is an ordinary name.
    std::string host;
    EXPECT_TRUE(plat::MapPath("\\Windows\\..bmp", &host));
}

TEST_F(FileTest, PathsOfAnUnsetRootAreRefused) {
    // With no root set, handheld and drive paths have nowhere to go and must not fall through to
    // the host's own root. A plain relative name needs no root and still maps.
    plat::SetDeviceRoot("");
    plat::SetPcRoot("");
    std::string host;
    EXPECT_FALSE(plat::MapPath("\\Windows\\x", &host));
    EXPECT_FALSE(plat::MapPath("C:\\x", &host));
    EXPECT_FALSE(plat::MapPath("", &host));
    EXPECT_TRUE(plat::MapPath("x", &host));
}

TEST_F(FileTest, AmongCaseVariantsTheExactSpellingWinsElseTheFirstInNameOrder) {
    // Two names that differ only in case need a host file system that tells them apart.
    Put(root / "device" / "Windows" / "b.BMP", "upper");
    Put(root / "device" / "Windows" / "b.bmp", "lower");
    std::string host;
    ASSERT_TRUE(plat::MapPath("\\Windows\\b.bmp", &host));
    EXPECT_EQ(fs::path(host).filename(), "b.bmp");
    // "B.Bmp" matches neither spelling exactly, so name order decides, and "b.BMP" comes first
    // because upper-case letters have the lower byte values.
    ASSERT_TRUE(plat::MapPath("\\Windows\\B.Bmp", &host));
    EXPECT_EQ(fs::path(host).filename(), "b.BMP");
}

TEST_F(FileTest, CreateNeverOverwritesAnyCaseVariant) {
    Put(root / "device" / "Windows" / "a.bmp", "keep");
    plat::File f;
    // The name differs in case from the stored "a.bmp" but means the same file, so creation fails
    // and the file's descriptor is left negative.
    EXPECT_FALSE(plat::CreateNewFile("\\Windows\\A.BMP", &f));
    EXPECT_LT(f.fd, 0);
    EXPECT_EQ(Get(root / "device" / "Windows" / "a.bmp"), "keep");
    // Creating a file does not create the folder above it.
    EXPECT_FALSE(plat::CreateNewFile("\\Missing\\a.bmp", &f));

    ASSERT_TRUE(plat::CreateNewFile("\\Windows\\New.bmp", &f));
    std::size_t written = 0;
    EXPECT_TRUE(plat::WriteFile(&f, "hello", 5, &written));
    EXPECT_EQ(written, 5u);
    // The name appears only when CloseFile finishes the file; until then a reader finds nothing
    // under it.
    EXPECT_FALSE(fs::exists(root / "device" / "Windows" / "New.bmp")) << "not before it is whole";
    plat::CloseFile(&f);
    // Closing twice is allowed: the second call must neither fail the file nor disturb what the
    // first put in place.
    plat::CloseFile(&f);
    EXPECT_FALSE(f.failed);
    EXPECT_EQ(Get(root / "device" / "Windows" / "New.bmp"), "hello");
    // The full listing also shows that no working file stayed behind.
    EXPECT_EQ(testsupport::FolderNames(root / "device" / "Windows"),
              (std::vector<std::string>{"New.bmp", "a.bmp"}));
}

// A file being made that meets a failed write, or whose name is taken while it is written,
// leaves nothing behind and takes no one's name.
TEST_F(FileTest, NewFileThatCannotBeFinishedLeavesNothing) {
    const fs::path dir = root / "device" / "Windows";
    plat::File f;
    ASSERT_TRUE(plat::CreateNewFile("\\Windows\\late.bmp", &f));
    EXPECT_TRUE(plat::WriteFile(&f, "mine", 4));
    // The name was free at creation and is taken before the close. The close must then give up its
    // own bytes, mark the file failed and keep the other content.
    Put(dir / "late.bmp", "theirs");
    plat::CloseFile(&f);
    EXPECT_TRUE(f.failed);
    EXPECT_EQ(Get(dir / "late.bmp"), "theirs");

    ASSERT_TRUE(plat::CreateNewFile("\\Windows\\torn.bmp", &f));
    EXPECT_TRUE(plat::WriteFile(&f, "first", 5));
    // The count starts with the next write, so "second" fails and "third" succeeds again. A file
    // of "first" and "third" would have a hole in it, so the earlier failure still stops the close
    // from giving it its name.
    plat::InjectWriteFailure(1);
    EXPECT_FALSE(plat::WriteFile(&f, "second", 6));
    EXPECT_TRUE(plat::WriteFile(&f, "third", 5));
    plat::CloseFile(&f);
    EXPECT_TRUE(f.failed);
    // Only the other writer's file is there: no torn.bmp and no working file from either attempt.
    EXPECT_EQ(testsupport::FolderNames(dir), std::vector<std::string>{"late.bmp"});
}

TEST_F(FileTest, ReadReturnsTheBytesThatArrive) {
    Put(root / "device" / "Windows" / "five", "12345");
    plat::File f;
    ASSERT_TRUE(plat::OpenFileForRead("\\WINDOWS\\FIVE", &f));
    char buf[8] = {};
    // Five bytes are read as 2, then 3 although 8 were asked for, then 0 at the end. A short read
    // or the end of the file is no failure, so failed stays false.
    EXPECT_EQ(plat::ReadFile(&f, buf, 2), 2u);
    EXPECT_EQ(plat::ReadFile(&f, buf, 8), 3u);
    EXPECT_EQ(std::string(buf, 3), "345");
    EXPECT_EQ(plat::ReadFile(&f, buf, 8), 0u);
    EXPECT_FALSE(f.failed);
    plat::CloseFile(&f);

    EXPECT_FALSE(plat::OpenFileForRead("\\Windows\\none", &f));
    EXPECT_FALSE(plat::OpenFileForRead("\\Windows", &f));  // a folder is no file
}

TEST_F(FileTest, InjectedWriteFailureHitsTheNthWriteOnly) {
    plat::File f;
    // An absolute host path passes the mapping unchanged, so the file lies outside both roots.
    ASSERT_TRUE(plat::CreateNewFile((root / "out").string(), &f));
    // Writes count from here: "a" and "b" succeed, "c" is the third and fails, "d" succeeds
    // because the failure strikes once.
    plat::InjectWriteFailure(3);
    // A value no write here can give, so the first call has to store its own; the failed write
    // must set it back to 0.
    std::size_t written = 99;
    EXPECT_TRUE(plat::WriteFile(&f, "a", 1, &written));
    EXPECT_TRUE(plat::WriteFile(&f, "b", 1, &written));
    EXPECT_FALSE(f.failed);
    EXPECT_FALSE(plat::WriteFile(&f, "c", 1, &written));
    EXPECT_EQ(written, 0u);
    EXPECT_TRUE(f.failed);
    EXPECT_TRUE(plat::WriteFile(&f, "d", 1, &written));

    plat::InjectWriteFailure(1);
    // Zero disarms a failure that has not struck yet, so the next write goes through.
    plat::InjectWriteFailure(0);
    EXPECT_TRUE(plat::WriteFile(&f, "e", 1, &written));
    EXPECT_EQ(written, 1u);
    plat::CloseFile(&f);
    EXPECT_TRUE(f.failed) << "the failure stays with the file";
}

TEST_F(FileTest, ListsFilesInAStableNameOrder) {
    const fs::path dir = root / "device" / "Windows";
    // Names are ordered without regard to case first, which puts C.2bp after b.bmp, where plain
    // byte order would put it before a.bmp. Names equal but for case fall back to byte order, so
    // A.bmp precedes a.bmp and the list does not depend on the order the host gives.
    Put(dir / "b.bmp", "22");
    Put(dir / "A.bmp", "1");
    Put(dir / "a.bmp", "333");
    Put(dir / "C.2bp", "");
    fs::create_directories(dir / "Sub");

    std::vector<plat::DirEntry> entries;
    ASSERT_TRUE(plat::ListDirectory("\\windows", &entries));
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.name + ":" + std::to_string(e.size));
    // The subfolder is left out unless the last argument asks for folders.
    EXPECT_EQ(names, (std::vector<std::string>{"A.bmp:1", "a.bmp:3", "b.bmp:2", "C.2bp:0"}));

    ASSERT_TRUE(plat::ListDirectory("\\Windows", &entries, true));
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[4].name, "Sub");
    EXPECT_TRUE(entries[4].isFolder);

    // The list still holds five entries here; a failed listing has to empty it, so a caller cannot
    // take the old ones for the result.
    EXPECT_FALSE(plat::ListDirectory("\\Nowhere", &entries));
    EXPECT_TRUE(entries.empty());
}

TEST_F(FileTest, SizeDeleteAndFolders) {
    Put(root / "pc" / "f.txt", "abc");
    std::uint64_t size = 0;
    ASSERT_TRUE(plat::GetFileSize((root / "pc" / "f.txt").string(), &size));
    EXPECT_EQ(size, 3u);
    // Only a file has a size here; a folder is refused.
    EXPECT_FALSE(plat::GetFileSize((root / "pc").string(), &size));

    // The fixture makes no drive folder, so creating "C:\" makes pc/c itself, and only then does
    // Games have a parent.
    EXPECT_TRUE(plat::CreateDirectory("C:\\"));
    EXPECT_TRUE(plat::CreateDirectory("C:\\Games"));
    // Another case of an existing name counts as existing. The next line fails for a different
    // reason: only the last part of a path is made, never its parents.
    EXPECT_FALSE(plat::CreateDirectory("c:\\GAMES"));
    EXPECT_FALSE(plat::CreateDirectory("C:\\No\\Parent"));
    EXPECT_TRUE(fs::is_directory(root / "pc" / "c" / "Games"));

    Put(root / "pc" / "c" / "Games" / "Old.bmp", "x");
    EXPECT_FALSE(plat::DeleteFile("C:\\games"));  // folders are not deleted here
    EXPECT_TRUE(plat::DeleteFile("C:\\games\\old.BMP"));
    EXPECT_FALSE(fs::exists(root / "pc" / "c" / "Games" / "Old.bmp"));
    EXPECT_FALSE(plat::DeleteFile("C:\\games\\old.BMP"));
}

TEST_F(FileTest, OnAMachineEveryPathIsReadAsThatMachineReadsIt) {
    const std::string dev = (root / "device").string();
    const std::string pc = (root / "pc").string();
    const std::string start = (root / "start").string();
    fs::create_directories(root / "start" / "Kelvorn");
    fs::create_directories(root / "pc" / "c" / "WCE");
    // host is both the mapped path and the verdict: with no value, the mapping must fail and leave
    // the output alone.
    struct Case {
        plat::Machine machine;
        std::string path;
        std::optional<std::string> host;  // nullopt: refused
    };
    const plat::Machine hh = plat::Machine::Handheld;
    const plat::Machine pcm = plat::Machine::Desktop;
    const std::string e = "\xC3\xA9";  // one character, one UTF-16 unit, two bytes
    // Each string grows to kMaxPathUnits characters, the leading backslash included. The handheld
    // one has nearly twice as many bytes and is still accepted there, while one more character is
    // refused.
    std::string handheldLongest = "\\";
    std::string desktopLongest = "\\";
    for (std::size_t i = 1; i < plat::kMaxPathUnits; ++i) {
        handheldLongest += e;
        desktopLongest += 'd';
    }
    // On the handheld a path without a leading backslash starts at the device root; on the desktop
    // it starts at the start folder, and a leading slash of either kind means the root of drive c.
    // The string with a NUL is built with its length, 10, because a plain literal would end at the
    // NUL and hide the ".." parts behind it.
    const Case cases[] = {
        {hh, "\\Windows\\a.bmp", dev + "/Windows/a.bmp"},
        {hh, "Windows\\a.bmp", dev + "/Windows/a.bmp"},
        {hh, ".\\a.bmp", dev + "/a.bmp"},
        {hh, "C:\\a.bmp", std::nullopt},  // no drives on the handheld
        {hh, "..\\a.bmp", std::nullopt},
        {hh, "\\Windows\\..\\..\\a.bmp", std::nullopt},
        {hh, handheldLongest, dev + "/" + handheldLongest.substr(1)},  // counted in UTF-16 units
        {hh, handheldLongest + e, std::nullopt},
        {pcm, ".\\setup.ini", start + "/setup.ini"},
        {pcm, "setup.ini", start + "/setup.ini"},
        {pcm, "KELVORN\\", start + "/Kelvorn"},
        {pcm, "C:\\wce\\CEAPPMGR.EXE", pc + "/c/WCE/CEAPPMGR.EXE"},
        {pcm, "d:\\Data", pc + "/d/Data"},
        {pcm, "\\WCE\\x", pc + "/c/WCE/x"},  // the current drive's root
        {pcm, "/WCE/x", pc + "/c/WCE/x"},
        {pcm, "..\\x", std::nullopt},
        {pcm, "Kelvorn\\..\\..\\x", std::nullopt},
        {pcm, "C:\\..\\x", std::nullopt},
        {pcm, "/../x", std::nullopt},
        {pcm, std::string("a\0/../../x", 10), std::nullopt},
        {pcm, desktopLongest, pc + "/c/" + desktopLongest.substr(1)},  // counted in bytes
        {pcm,
         desktopLongest.substr(0, plat::kMaxPathUnits / 2) + e + e +
             desktopLongest.substr(plat::kMaxPathUnits / 2 + 1),
         std::nullopt},
    };
    for (const Case& c : cases) {
        // The start folder is passed for both machines, yet the handheld cases show no trace of it
        // in their results.
        plat::SetMachineFileSystem(c.machine, c.machine == hh ? dev : pc, start);
        std::string host = "unchanged";
        EXPECT_EQ(plat::MapPath(c.path, &host), c.host.has_value()) << c.path;
        EXPECT_EQ(host, c.host.value_or("unchanged")) << c.path;
    }

    // Without a machine paths are read as before.
    plat::ClearMachineFileSystem();
    std::string host;
    ASSERT_TRUE(plat::MapPath("relative\\x", &host));
    EXPECT_EQ(host, "relative\\x");
}

TEST_F(FileTest, PatternsMatchNamesIgnoringCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // A pattern has to cover the whole name: in "abcd" against "a*c" the star can take "b", but
    // "d" is left over. "*" may stand for nothing, "?" needs exactly one character, and that may
    // be two bytes long. "*.*" and the empty pattern match everything, names without a dot
    // included.
    const Case cases[] = {
        {"Flower.BMP", "*.bmp", true},
        {"flower.bmp.old", "*.bmp", false},
        {"a.bmp", "?.BMP", true},
        {"\xC3\xA9.bmp", "?.bmp", true},  // ? is a character
        {"ab.bmp", "?.bmp", false},
        {"aXbYc", "a*b*c", true},
        {"abcd", "a*c", false},
        {"ba", "*a", true},
        {"README", "*.*", true},
        {"README", "", true},
        {"", "**", true},
        {"", "?", false},
        {"a*b", "a\\*b", false},  // no escapes: a backslash is itself
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::NameMatchesPattern(c.name, c.pattern), c.matches)
            << c.name << " ~ " << c.pattern;
    }
}

TEST_F(FileTest, ListsWithAPatternInNameOrder) {
    const fs::path dir = root / "device" / "Windows";
    // "ab.bmp.old" has the ending in the middle and must not match; README is there for "*.*".
    for (const char* name : {"b.BMP", "a.bmp", "c.txt", "ab.bmp.old", "README"})
        Put(dir / name, "x");
    fs::create_directories(dir / "Folder.bmp");

    auto names = [](const std::vector<plat::DirEntry>& entries) {
        std::vector<std::string> out;
        for (const auto& e : entries)
            out.push_back(e.name);
        return out;
    };
    std::vector<plat::DirEntry> entries;
    ASSERT_TRUE(plat::ListDirectory("\\windows", "*.bmp", &entries));
    EXPECT_EQ(names(entries), (std::vector<std::string>{"a.bmp", "b.BMP"}));
    ASSERT_TRUE(plat::ListDirectory("\\windows", "*.BMP", &entries, true));
    EXPECT_EQ(names(entries), (std::vector<std::string>{"a.bmp", "b.BMP", "Folder.bmp"}));
    ASSERT_TRUE(plat::ListDirectory("\\windows", "*.*", &entries));
    // All five files, README among them; Folder.bmp stays out because folders were not asked for.
    EXPECT_EQ(entries.size(), 5u);
    EXPECT_FALSE(plat::ListDirectory("\\Nowhere", "*.bmp", &entries));
    EXPECT_TRUE(entries.empty());
}

// Copies through the file layer; every case leaves either the old destination or the whole copy.
class CopyFileTest : public FileTest {
  protected:
    void SetUp() override {
        // The base creates the scratch folder and the roots that the lines below build on. Its
        // TearDown also takes the machine away again.
        FileTest::SetUp();
        plat::SetMachineFileSystem(plat::Machine::Desktop, (root / "pc").string(),
                                   (root / "start").string());
        fs::create_directories(root / "start");
        fs::create_directories(root / "pc" / "c" / "Apps");
    }
    fs::path Start(const std::string& name) { return root / "start" / name; }
    fs::path Apps(const std::string& name) { return root / "pc" / "c" / "Apps" / name; }
    std::vector<std::string> AppsNames() {
        // Reads the host folder directly, so working files of an unfinished copy would show up
        // too.
        return testsupport::FolderNames(root / "pc" / "c" / "Apps");
    }
};

TEST_F(CopyFileTest, CopiesWholeAndReplacesOnlyWhenAllowed) {
    // The source gets an execute bit that a newly written file would not have by itself; finding
    // it on the copy shows that permissions are carried over.
    Put(Start("app.cab"), "new contents");
    fs::permissions(Start("app.cab"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
    Put(Apps("APP.CAB"), "old");

    // Cleared first, so that the code found afterwards can only come from this call.
    plat::SetLastError(0);
    // The last argument, true, forbids replacing; APP.CAB counts as the same name, so the copy is
    // refused.
    EXPECT_FALSE(plat::CopyFile(".\\app.cab", "C:\\Apps\\app.cab", true));
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_EXISTS);
    EXPECT_EQ(Get(Apps("APP.CAB")), "old");

    EXPECT_TRUE(plat::CopyFile(".\\app.cab", "C:\\Apps\\app.cab", false));
    EXPECT_EQ(AppsNames(), (std::vector<std::string>{"APP.CAB"}));  // the stored name is kept
    EXPECT_EQ(Get(Apps("APP.CAB")), "new contents");
    EXPECT_EQ(fs::status(Apps("APP.CAB")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);

    Put(Start("empty"), "");
    // Forbidding replacement does not matter when the destination is new. A source without bytes
    // still gives a file.
    EXPECT_TRUE(plat::CopyFile("empty", "C:\\Apps\\empty", true));
    EXPECT_EQ(Get(Apps("empty")), "");
    EXPECT_EQ(Get(Start("empty")), "");
}

TEST_F(CopyFileTest, AFailedWriteAnywhereLeavesTheOldDestination) {
    // Four writes: three whole chunks and a short one.
    std::string big(3 * 64 * 1024 + 100, '\0');
    // i * 7 alone repeats every 256 bytes, which would make all whole chunks equal. The i / 251
    // part shifts them: byte 0 is 0 and byte 65536, the start of the second chunk, is 5, so a
    // chunk repeated or out of place changes the result.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + i / 251);
    Put(Start("big.bin"), big);
    // Each of the four writes fails once with an old destination and once without. If a copy made
    // fewer writes than n, it would succeed and the test would notice.
    for (const bool existed : {true, false}) {
        for (unsigned n = 1; n <= 4; ++n) {
            if (existed) Put(Apps("big.bin"), "old");
            plat::InjectWriteFailure(n);
            plat::SetLastError(0);
            EXPECT_FALSE(plat::CopyFile(".\\big.bin", "C:\\Apps\\big.bin", false)) << n;
            EXPECT_EQ(plat::GetLastError(), plat::ERROR_WRITE_FAULT) << n;
            if (existed) {
                EXPECT_EQ(Get(Apps("big.bin")), "old") << n;
                EXPECT_EQ(AppsNames(), (std::vector<std::string>{"big.bin"})) << n;
            } else {
                EXPECT_TRUE(AppsNames().empty()) << n;  // no copy, no leftover
            }
            // Clears the folder for the next round; the rounds without an old file depend on it.
            fs::remove(Apps("big.bin"));
        }
    }
    plat::InjectWriteFailure(0);
    EXPECT_TRUE(plat::CopyFile(".\\big.bin", "C:\\Apps\\big.bin", false));
    EXPECT_EQ(Get(Apps("big.bin")), big);
}

TEST_F(CopyFileTest, FailuresSayWhyAndTouchNothing) {
    Put(Start("a.txt"), "a");
    Put(Apps("keep.txt"), "keep");
    fs::create_directories(root / "start" / "folder");
    // Opening a pipe for reading waits for a writer, and none ever comes, so the copy has to turn
    // it down without waiting.
    ASSERT_EQ(::mkfifo(Start("fifo").c_str(), 0644), 0);  // would block a plain open
    struct Case {
        const char* source;
        const char* destination;
        std::uint32_t error;
    };
    // A missing source and a missing destination folder have codes of their own, and a path that
    // climbs with ".." is an invalid name on either side. Whatever is there but is no regular file
    // gives access denied.
    const Case cases[] = {
        {".\\missing.txt", "C:\\Apps\\keep.txt", plat::ERROR_FILE_NOT_FOUND},
        {".\\a.txt", "C:\\Nowhere\\a.txt", plat::ERROR_PATH_NOT_FOUND},
        {".\\folder", "C:\\Apps\\keep.txt", plat::ERROR_ACCESS_DENIED},
        {".\\fifo", "C:\\Apps\\keep.txt", plat::ERROR_ACCESS_DENIED},
        {".\\a.txt", "C:\\Apps", plat::ERROR_ACCESS_DENIED},  // a folder is not replaced
        {"..\\a.txt", "C:\\Apps\\keep.txt", plat::ERROR_INVALID_NAME},
        {".\\a.txt", "C:\\..\\keep.txt", plat::ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        plat::SetLastError(0);
        // Replacing is allowed here, so keep.txt survives because the copy failed and not because
        // it was protected.
        EXPECT_FALSE(plat::CopyFile(c.source, c.destination, false)) << c.source;
        EXPECT_EQ(plat::GetLastError(), c.error) << c.source << " -> " << c.destination;
        EXPECT_EQ(Get(Apps("keep.txt")), "keep");
        EXPECT_EQ(AppsNames(), (std::vector<std::string>{"keep.txt"}));
    }
}

}  // namespace
