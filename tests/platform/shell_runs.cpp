#include "tests/platform/shell_runs.h"

#include <filesystem>

#include "platform/drawing/png_file.h"

using nlohmann::json;

namespace {

std::string TestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    return name;
}

}  // namespace

ShellRun::ShellRun() : dir_(TestName()) {}

testsupport::ProgramRun ShellRun::Run(const std::string& script,
                                      const std::vector<std::string>& extra) {
    testsupport::WriteFile(dir_ / "script.txt", script);
    std::vector<std::string> args = extra;
    for (const char* a :
         {"--headless", "--script", "script.txt", "--transcript", "transcript.jsonl"}) {
        args.push_back(a);
    }
    bool hasFolder = false;
    for (const std::string& a : extra)
        hasFolder = hasFolder || a == "--device" || a == "--pc";
    if (!hasFolder) {
        args.push_back("--device");
        args.push_back(Device());
    }
    return testsupport::RunProgram(SHELL_PROBE_BIN, args, dir_.path());
}

std::vector<json> ShellRun::Transcript() const {
    std::vector<json> events;
    for (const std::string& line : testsupport::ReadLines(dir_ / "transcript.jsonl")) {
        events.push_back(json::parse(line));
    }
    return events;
}

std::vector<json> ShellRun::Events(const std::string& kind) const {
    std::vector<json> events;
    for (const json& e : Transcript()) {
        if (e.value("event", "") == kind) events.push_back(e);
    }
    return events;
}

void ShellRun::SetWallpaper(const std::string& handheldPath,
                            const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path host = dir_ / "device";
    std::string rest = handheldPath;
    for (char& c : rest) {
        if (c == '\\') c = '/';
    }
    host += rest;
    std::filesystem::create_directories(host.parent_path());
    testsupport::WriteFile(host, std::string(bytes.begin(), bytes.end()));
    SetWallpaperValue(handheldPath);
}

void ShellRun::SetWallpaperValue(const std::string& value) {
    std::filesystem::create_directories(dir_ / "device");
    std::string escaped;
    for (char c : value) {
        if (c == '\\' || c == '"') escaped += '\\';
        escaped += c;
    }
    testsupport::WriteFile(dir_ / "device" / "registry.reg",
                           "REGEDIT4\n\n[HKEY_CURRENT_USER\\ControlPanel\\Desktop]\n"
                           "\"wallpaper\"=\"" +
                               escaped + "\"\n");
}

std::uint32_t ShellRun::Pixel(const std::string& png, int x, int y) const {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    std::string error;
    if (!plat::ReadPng((dir_ / png).string(), &width, &height, &rgb, &error)) {
        ADD_FAILURE() << error;
        return 0xFFFFFFFF;
    }
    if (x < 0 || y < 0 || x >= width || y >= height) {
        ADD_FAILURE() << "(" << x << ", " << y << ") lies outside " << width << " by " << height;
        return 0xFFFFFFFF;
    }
    const std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    return static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
}
