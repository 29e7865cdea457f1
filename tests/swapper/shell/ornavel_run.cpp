/*
 * Prepares a device folder for a scripted run and reads back what the run left in it. The Store
 * methods and the two readers, Text and Number, share one file, registry.reg, in the Machine()
 * folder. Each call parses that file anew instead of keeping a copy in memory, so a test sees what
 * the program itself wrote in between. The remaining methods pack pictures through the real
 * TransferFile, or filter the run's events into ids, counts and texts.
 */
#include "tests/swapper/shell/ornavel_run.h"

#include <algorithm>

#include "platform/drawing/png_file.h"
#include "platform/storage/registry.h"
#include "platform/storage/registry_text.h"
#include "swapper/transfer/transfer.h"
#include "tests/support/screenshots.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* AppKey = "Software\\Apps\\Ornavel";
constexpr const char* DesktopKey = "ControlPanel\\Desktop";

// A missing file gives empty data, which is how a device without settings looks. A parse error is
// recorded as a test failure but does not stop the test; the caller gets whatever the parser left
// in the data.
plat::RegData ReadRegistry(const fs::path& file) {
    plat::RegData data;
    plat::RegParseError error;
    if (fs::exists(file) && !plat::ParseRegistryText(testsupport::ReadFile(file), &data, &error)) {
        ADD_FAILURE() << file << ", line " << error.line << ": " << error.what;
    }
    return data;
}

// Reads the whole file, changes one value and writes everything back, so values stored earlier
// survive.
void StoreValue(const fs::path& file, plat::RegRoot root, const char* key, plat::RegValue value) {
    fs::create_directories(file.parent_path());
    plat::RegData data = ReadRegistry(file);
    plat::RegKey* stored = plat::AddKey(&data, root, key);
    if (plat::RegValue* old = plat::FindValue(stored, value.name)) {
        *old = value;
    } else {
        stored->values.push_back(value);
    }
    testsupport::WriteFile(file, plat::FormatRegistryText(data));
}

}  // namespace

OrnavelRun::OrnavelRun() : ScriptedRun(ORNAVEL_BIN, "--device") {
    fs::create_directories(Machine());
}

// "\Windows\a.bmp" becomes "/Windows/a.bmp", then "Windows/a.bmp" below Machine(). The leading
// slash has to go, because joining a path with an absolute one discards the left side. The
// argument needs at least one character that is no separator, or substr throws.
fs::path OrnavelRun::Host(const std::string& handheldPath) const {
    std::string rest = handheldPath;
    std::replace(rest.begin(), rest.end(), '\\', '/');
    return fs::path(Machine()) / rest.substr(rest.find_first_not_of('/'));
}

void OrnavelRun::MakeFolders() const {
    fs::create_directories(NewFolder());
    fs::create_directories(CompressedFolder());
    fs::create_directories(WindowsFolder());
}

void OrnavelRun::StoreHome(const std::string& home) {
    StoreValue(fs::path(Machine()) / "registry.reg", plat::RegRoot::LocalMachine, AppKey,
               {"HomeDirectory", plat::REG_SZ, home, 0});
}

void OrnavelRun::StoreNumber(const std::string& name, std::uint32_t value) {
    StoreValue(fs::path(Machine()) / "registry.reg", plat::RegRoot::LocalMachine, AppKey,
               {name, plat::REG_DWORD, "", value});
}

void OrnavelRun::StoreLastFile(const std::string& path) {
    StoreValue(fs::path(Machine()) / "registry.reg", plat::RegRoot::LocalMachine, AppKey,
               {"LastFile", plat::REG_SZ, path, 0});
}

void OrnavelRun::StoreWallpaper(const std::string& path) {
    StoreValue(fs::path(Machine()) / "registry.reg", plat::RegRoot::CurrentUser, DesktopKey,
               {"wallpaper", plat::REG_SZ, path, 0});
}

// The flag selects root and key together. A value of another type counts as missing, just as an
// absent key does.
std::optional<std::string> OrnavelRun::Text(bool desktopKey, const std::string& name) const {
    const plat::RegData data = ReadRegistry(fs::path(Machine()) / "registry.reg");
    const plat::RegKey* key =
        plat::FindKey(data, desktopKey ? plat::RegRoot::CurrentUser : plat::RegRoot::LocalMachine,
                      desktopKey ? DesktopKey : AppKey);
    if (key == nullptr) return std::nullopt;
    const plat::RegValue* value = plat::FindValue(*key, name);
    if (value == nullptr || value->type != plat::REG_SZ) return std::nullopt;
    return value->text;
}

std::optional<std::uint32_t> OrnavelRun::Number(const std::string& name) const {
    const plat::RegData data = ReadRegistry(fs::path(Machine()) / "registry.reg");
    const plat::RegKey* key = plat::FindKey(data, plat::RegRoot::LocalMachine, AppKey);
    if (key == nullptr) return std::nullopt;
    const plat::RegValue* value = plat::FindValue(*key, name);
    if (value == nullptr || value->type != plat::REG_DWORD) return std::nullopt;
    return value->dword;
}

// The bitmap passes through a temporary source file, since TransferFile works on paths: "x.bmp" is
// written as "source_x.bmp" and packed as "x.bmp.swp". The name must not be packed yet, because
// TransferFile refuses an existing destination.
void OrnavelRun::PutCompressed(const std::string& name, const Bytes& bitmap) {
    const fs::path source = Path("source_" + name);
    Put(source, bitmap);
    fs::create_directories(CompressedFolder());
    ASSERT_EQ(TransferFile(nullptr, source.string(),
                           (CompressedFolder() / (name + ".swp")).string(), TransferCompress, 1),
              TransferDone);
    fs::remove(source);
}

std::vector<int> OrnavelRun::DialogIds() const {
    std::vector<int> ids;
    for (const json& e : Events("dialog"))
        ids.push_back(e["id"].get<int>());
    return ids;
}

// Other dialogs are not counted: ids 101, 106 give 1.
int OrnavelRun::Cycles() const {
    const std::vector<int> ids = DialogIds();
    return static_cast<int>(std::count(ids.begin(), ids.end(), 101));
}

std::uint32_t OrnavelRun::Pixel(const std::string& png, int x, int y) const {
    return testsupport::PixelOf(Path(png), x, y);
}

// The checks do not stop the loop, so the texts come back complete even when a caption or icon is
// wrong.
std::vector<std::string> OrnavelRun::MessageTexts() const {
    std::vector<std::string> texts;
    for (const json& e : Events("msgbox")) {
        EXPECT_EQ(e["caption"], "Ornavel");
        EXPECT_EQ(e["icon"], "error");
        texts.push_back(e["text"]);
    }
    return texts;
}
