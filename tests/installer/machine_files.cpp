/*
 * Writes the registry file and the distribution that setup works on as real files, and reads a
 * folder back as a map, so that a test can compare its state before and after a run with one
 * equality.
 */
#include "tests/installer/machine_files.h"

#include "tests/support/process.h"

namespace setuptest {

namespace fs = std::filesystem;

namespace {

// A text as the registry file quotes it.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Backslashes and quotes get a backslash in front: C:\CE is written as C:\\CE.
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

void WriteRegistry(const fs::path& pcDir, AppPaths paths, const std::string& value) {
    fs::create_directories(pcDir);
    std::string text = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows]\n";
    if (paths != AppPaths::Missing) {
        text +=
            "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App "
            "Paths\\CEAPPMGR.EXE]\n";
        // In a registry file "@=" sets a key's default value. The other branch leaves a key that
        // can be opened but has no default to query.
        text += paths == AppPaths::WithDefault ? "@=" + Quoted(value) + "\n"
                                               : "\"Path\"=\"C:\\\\Somewhere\"\n";
    }
    testsupport::WriteFile(pcDir / "registry.reg", text);
}

void WriteDistribution(const fs::path& dir, const std::string& leaveOut) {
    fs::create_directories(dir);
    const std::pair<const char*, const char*> files[] = {
        {"Kelvorn.sh3.CAB", Sh3Content},
        {"Kelvorn.mips.CAB", MipsContent},
        {"Kelvorn.ini", IniContent},
    };
    for (const auto& [name, content] : files) {
        // An empty leaveOut matches no name, so all three files are written.
        if (leaveOut != name) testsupport::WriteFile(dir / name, content);
    }
}

std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    // A missing folder gives the same empty map as an empty one; a caller that cares has to check
    // for the folder itself.
    if (!fs::exists(dir)) return files;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string name = fs::relative(it->path(), dir).generic_string();
        if (it->is_directory() && it->path().filename() == ".windows") {
            // Skipping the entry alone would still descend into the folder.
            it.disable_recursion_pending();
            continue;
        }
        if (it->path().extension() == ".lock") continue;
        // The test runner's capture of the program's output.
        if (it->path().stem() == ".run") continue;
        if (it->is_directory()) {
            files[name + "/"] = "";
        } else {
            files[name] = testsupport::ReadFile(it->path());
        }
    }
    return files;
}

}  // namespace setuptest
