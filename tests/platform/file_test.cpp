#include "platform/storage/file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FileTest : public testing::Test {
  protected:
    void SetUp() override {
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
        plat::InjectWriteFailure(0);
        plat::SetDeviceRoot("");
        plat::SetPcRoot("");
        fs::remove_all(root);
    }

    void Put(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string Get(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path root;
};

TEST_F(FileTest, MapsHandheldDriveAndHostPaths) {
    fs::create_directories(root / "pc" / "c" / "Kelvorn");
    Put(root / "device" / "Windows" / "Flower.BMP", "x");
    const std::string dev = (root / "device").string();
    const std::string pc = (root / "pc").string();
    struct Case {
        std::string path;
        std::string host;
    };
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
    for (const char* path :
         {"\\..\\etc\\passwd", "\\Windows\\..\\..\\x", "C:\\..\\x", "\\Windows/../x", "c:..\\x"}) {
        std::string host = "unchanged";
        EXPECT_FALSE(plat::MapPath(path, &host)) << path;
        EXPECT_EQ(host, "unchanged");
        plat::File f;
        EXPECT_FALSE(plat::CreateNewFile(path, &f)) << path;
    }
    // A name that merely contains dots is an ordinary name.
    std::string host;
    EXPECT_TRUE(plat::MapPath("\\Windows\\..bmp", &host));
}

TEST_F(FileTest, PathsOfAnUnsetRootAreRefused) {
    plat::SetDeviceRoot("");
    plat::SetPcRoot("");
    std::string host;
    EXPECT_FALSE(plat::MapPath("\\Windows\\x", &host));
    EXPECT_FALSE(plat::MapPath("C:\\x", &host));
    EXPECT_FALSE(plat::MapPath("", &host));
    EXPECT_TRUE(plat::MapPath("x", &host));
}

TEST_F(FileTest, AmongCaseVariantsTheExactSpellingWinsElseTheFirstInNameOrder) {
    Put(root / "device" / "Windows" / "b.BMP", "upper");
    Put(root / "device" / "Windows" / "b.bmp", "lower");
    std::string host;
    ASSERT_TRUE(plat::MapPath("\\Windows\\b.bmp", &host));
    EXPECT_EQ(fs::path(host).filename(), "b.bmp");
    ASSERT_TRUE(plat::MapPath("\\Windows\\B.Bmp", &host));
    EXPECT_EQ(fs::path(host).filename(), "b.BMP");
}

TEST_F(FileTest, CreateNeverOverwritesAnyCaseVariant) {
    Put(root / "device" / "Windows" / "a.bmp", "keep");
    plat::File f;
    EXPECT_FALSE(plat::CreateNewFile("\\Windows\\A.BMP", &f));
    EXPECT_LT(f.fd, 0);
    EXPECT_EQ(Get(root / "device" / "Windows" / "a.bmp"), "keep");
    EXPECT_FALSE(plat::CreateNewFile("\\Missing\\a.bmp", &f));

    ASSERT_TRUE(plat::CreateNewFile("\\Windows\\New.bmp", &f));
    std::size_t written = 0;
    EXPECT_TRUE(plat::WriteFile(&f, "hello", 5, &written));
    EXPECT_EQ(written, 5u);
    plat::CloseFile(&f);
    plat::CloseFile(&f);
    EXPECT_FALSE(f.failed);
    EXPECT_EQ(Get(root / "device" / "Windows" / "New.bmp"), "hello");
}

TEST_F(FileTest, ReadReturnsTheBytesThatArrive) {
    Put(root / "device" / "Windows" / "five", "12345");
    plat::File f;
    ASSERT_TRUE(plat::OpenFileForRead("\\WINDOWS\\FIVE", &f));
    char buf[8] = {};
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
    ASSERT_TRUE(plat::CreateNewFile((root / "out").string(), &f));
    plat::InjectWriteFailure(3);
    std::size_t written = 99;
    EXPECT_TRUE(plat::WriteFile(&f, "a", 1, &written));
    EXPECT_TRUE(plat::WriteFile(&f, "b", 1, &written));
    EXPECT_FALSE(f.failed);
    EXPECT_FALSE(plat::WriteFile(&f, "c", 1, &written));
    EXPECT_EQ(written, 0u);
    EXPECT_TRUE(f.failed);
    EXPECT_TRUE(plat::WriteFile(&f, "d", 1, &written));

    plat::InjectWriteFailure(1);
    plat::InjectWriteFailure(0);
    EXPECT_TRUE(plat::WriteFile(&f, "e", 1, &written));
    plat::CloseFile(&f);
    EXPECT_EQ(Get(root / "out"), "abde");
}

TEST_F(FileTest, ListsFilesInAStableNameOrder) {
    const fs::path dir = root / "device" / "Windows";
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
    EXPECT_EQ(names, (std::vector<std::string>{"A.bmp:1", "a.bmp:3", "b.bmp:2", "C.2bp:0"}));

    ASSERT_TRUE(plat::ListDirectory("\\Windows", &entries, true));
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[4].name, "Sub");
    EXPECT_TRUE(entries[4].isFolder);

    EXPECT_FALSE(plat::ListDirectory("\\Nowhere", &entries));
    EXPECT_TRUE(entries.empty());
}

TEST_F(FileTest, SizeDeleteAndFolders) {
    Put(root / "pc" / "f.txt", "abc");
    std::uint64_t size = 0;
    ASSERT_TRUE(plat::GetFileSize((root / "pc" / "f.txt").string(), &size));
    EXPECT_EQ(size, 3u);
    EXPECT_FALSE(plat::GetFileSize((root / "pc").string(), &size));

    EXPECT_TRUE(plat::CreateDirectory("C:\\"));
    EXPECT_TRUE(plat::CreateDirectory("C:\\Games"));
    EXPECT_FALSE(plat::CreateDirectory("c:\\GAMES"));
    EXPECT_FALSE(plat::CreateDirectory("C:\\No\\Parent"));
    EXPECT_TRUE(fs::is_directory(root / "pc" / "c" / "Games"));

    Put(root / "pc" / "c" / "Games" / "Old.bmp", "x");
    EXPECT_FALSE(plat::DeleteFile("C:\\games"));  // folders are not deleted here
    EXPECT_TRUE(plat::DeleteFile("C:\\games\\old.BMP"));
    EXPECT_FALSE(fs::exists(root / "pc" / "c" / "Games" / "Old.bmp"));
    EXPECT_FALSE(plat::DeleteFile("C:\\games\\old.BMP"));
}

}  // namespace
