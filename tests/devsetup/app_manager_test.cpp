/*
 * Calls FindAppManager directly, without running devsetup, against a scratch registry and
 * setup.ini. Order matters: ReadSetupIni must first put LocalDirName into the shared setupIni,
 * because FindAppManager joins it to the registered program's folder and stores the result there
 * too. A test that rewrites setup.ini therefore reads it again before the next lookup.
 */
#include "devsetup/app_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "devsetup/setup_ini.h"
#include "platform/storage/registry.h"
#include "tests/devsetup/desktop_fixture.h"

namespace {

class AppManagerTest : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        WriteSetupIni("[Application]\nLocalDirName=Apps\n");
        ReadSetupIni();
    }
};

// The folder is what precedes the last backslash. For "C:\" that leaves "C:", so joining gives
// C:\Apps with a single backslash.
TEST_F(AppManagerTest, LocalFolderLiesBesideTheRegisteredProgram) {
    struct Case {
        std::string registered;
        std::string localDir;
    };
    const Case cases[] = {
        {"C:\\WCE\\CEAPPMGR.EXE", "C:\\WCE\\Apps"},
        {"C:\\Program Files\\Windows CE Services\\CEAPPMGR.EXE",
         "C:\\Program Files\\Windows CE Services\\Apps"},
        {"CEAPPMGR.EXE", "CEAPPMGR.EXE\\Apps"},  // no backslash: used whole
        {"C:\\", "C:\\Apps"},
    };
    for (const Case& c : cases) {
        RegisterAppManager(c.registered);
        EXPECT_TRUE(FindAppManager()) << c.registered;
        EXPECT_EQ(std::string(setupIni.AppManagerPath), c.registered);
        EXPECT_EQ(std::string(setupIni.LocalDir), c.localDir);
    }
}

TEST_F(AppManagerTest, NotRegisteredOrUnreadableGivesFalseAndLeavesTheFields) {
    EXPECT_FALSE(FindAppManager());  // no key
    plat::Hkey key = nullptr;
    ASSERT_EQ(plat::RegCreateKeyEx(plat::HKEY_LOCAL_MACHINE, AppManagerKey, 0, "", 0, 0, nullptr,
                                   &key, nullptr),
              plat::ERROR_SUCCESS);
    plat::RegCloseKey(key);
    EXPECT_FALSE(FindAppManager());  // a key without its default value

    // 3 + 251 + 2 characters make 256, one more than can be read, so the value is treated like a
    // missing one.
    RegisterAppManager("C:\\" + std::string(251, 'w') + "\\x");  // 256 characters
    EXPECT_FALSE(FindAppManager());
    EXPECT_STREQ(setupIni.AppManagerPath, "");
    EXPECT_STREQ(setupIni.LocalDir, "");
}

TEST_F(AppManagerTest, ALocalFolderTooLongIsRefusedNotCut) {
    const std::string folder = "C:\\" + std::string(239, 'w');
    // 3 + 239 characters of folder and 13 of "\CEAPPMGR.EXE" make 255.
    RegisterAppManager(folder + "\\CEAPPMGR.EXE");  // 255 characters: readable
    ASSERT_EQ(std::string(setupIni.LocalDirName), "Apps");
    WriteSetupIni("[Application]\nLocalDirName=" + std::string(13, 'L') + "\n");
    ReadSetupIni();
    // The program counts as found even when its local folder is refused: 242 + 1 + 13 = 256
    // characters leave LocalDir empty, with one problem noted and one refusal logged. With 12
    // letters the sum is 255 and fits.
    EXPECT_TRUE(FindAppManager());
    EXPECT_STREQ(setupIni.LocalDir, "");
    EXPECT_EQ(setupIniProblems.size(), 1u);
    ASSERT_EQ(TakeRefusals().size(), 1u);

    // Exactly 255 characters still fit.
    WriteSetupIni("[Application]\nLocalDirName=" + std::string(12, 'L') + "\n");
    ReadSetupIni();
    EXPECT_TRUE(FindAppManager());
    EXPECT_EQ(std::string(setupIni.LocalDir), folder + "\\" + std::string(12, 'L'));
    EXPECT_TRUE(setupIniProblems.empty());
}

}  // namespace
