#include "installer/framework/app.h"

#include <cstdio>
#include <cstring>

#include "installer/framework/version_info.h"
#include "platform/runtime/runtime.h"
#include "platform/windows/msgbox.h"

namespace appkit {

namespace {

// The program's one application object and what the framework gave it at start.
App* theApp = nullptr;
plat::Hinstance appInstance = nullptr;
std::string appTitle;

}  // namespace

App::App() {
    theApp = this;
}

App::~App() {
    if (theApp == this) theApp = nullptr;
}

plat::Hinstance AppInstance() {
    return appInstance;
}

int RunApp(int argc, char** argv, const AppStart& start) {
    plat::CommandLine commandLine({start.exeName, start.description, plat::Machine::Desktop});
    bool version = false;
    commandLine.AddFlag("--version", &version, "print the version entries and end");
    int exitCode = 0;
    if (!commandLine.Parse(argc, argv, &exitCode)) return exitCode;
    if (version) {
        const VersionInfo* info = FindVersion(start.resources);
        if (info == nullptr) {
            std::fprintf(stderr, "%s: the program has no version resource\n", start.exeName);
            return 1;
        }
        std::fputs(FormatVersion(*info).c_str(), stdout);
        return 0;
    }
    if (theApp == nullptr) {
        std::fprintf(stderr, "%s: the program has no application object\n", start.exeName);
        return 1;
    }
    if (!plat::StartRuntime()) return 2;
    appInstance = plat::CreateInstance(start.resources);
    appTitle = start.exeName;
    plat::ArmScript();
    // Whatever InitInstance answers, there is no message loop to go on to.
    theApp->InitInstance();
    plat::StopRuntime();
    return 0;
}

int ShowMessage(const std::string& text) {
    return plat::MessageBox(nullptr, text, appTitle, plat::MB_OK | plat::MB_ICONWARNING);
}

bool LoadString(std::string* text, int id) {
    const plat::ResourceEntry* entry = plat::FindEntry(appInstance, id, plat::RT_STRING);
    if (entry == nullptr) return false;
    const char* data = static_cast<const char*>(entry->data);
    // The text ends at its NUL or at the end of the entry.
    const void* nul = std::memchr(data, '\0', entry->size);
    text->assign(data, nul != nullptr ? static_cast<const char*>(nul) - data : entry->size);
    return true;
}

}  // namespace appkit
