// devsetup: installs the handheld application that setup.ini in the current folder describes,
// through the Application Manager when it is registered, else through the loader library.
#include <cstdio>
#include <filesystem>
#include <string>

#include "devsetup/pages.h"
#include "devsetup/setup_ini.h"
#include "devsetup/wizard.h"
#include "platform/core/resources.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/file.h"

namespace {

// The numbers are typed in by hand: 100000 repeats the default in ReadSetupIni(), and 101 to 103
// and 1000 repeat constants of pages.h. A change there has to be made here as well.
constexpr char Footer[] =
    "devsetup reads setup.ini in the current folder, where the application's files lie:\n"
    "  [Application]         Name, DirName (handheld folder: a name under \\Program Files,\n"
    "                        or absolute with a leading backslash, then not asked for),\n"
    "                        LocalDirName (local copy beside the Application Manager),\n"
    "                        Desc1, Desc2 (welcome page), Size (default 100000)\n"
    "  [Ver2Files]           0=, 1=, ...: copied for the Application Manager (at most 20)\n"
    "  [Ver1PreRenameFiles]  0=, 1=, ...: NAME.CPU copied over NAME for the loader (at most 20)\n"
    "When CEAPPMGR.EXE is registered under App Paths, the Ver2Files are copied into a local\n"
    "folder and the Application Manager is started on NAME.ini there; otherwise the loader\n"
    "library installs NAME.load onto the handheld.\n"
    "Pages for scripts: 101 welcome, 102 handheld folder, 103 local folder; 1 is Next or\n"
    "Finish, 2 Cancel, 1000 the folder field; quit closes the open page as its close box does.\n"
    "Exit status: 0 whatever happens on the pages; 1 when a script command cannot apply; 2 for\n"
    "a bad command line or PC folder.\n";

// The description as application authors check it: one JSON object on standard output, what
// was refused on standard error.
int PrintDescription() {
    // With an error_code, current_path() reports failure without throwing; the path is then empty.
    std::error_code error;
    // This route ends before StartRuntime() is reached, so the desktop's file system is set up
    // here. It has to come before ReadSetupIni(), which reads through the platform's profile
    // calls.
    plat::SetMachineFileSystem(plat::Machine::Desktop, "",
                               std::filesystem::current_path(error).string());
    ReadSetupIni();
    std::printf("%s\n", SetupIniJson(setupIni).c_str());
    // Kept off standard output, so that a program reading the JSON there finds nothing else in it.
    // Problems do not change the exit status, which stays 0.
    for (const std::string& problem : setupIniProblems)
        std::fprintf(stderr, "devsetup: %s\n", problem.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    plat::CommandLine commandLine(
        {"devsetup",
         "Installs the handheld application that setup.ini in the current folder "
         "describes.",
         plat::Machine::Desktop});
    bool printDescription = false;
    commandLine.AddFlag("--print-description", &printDescription,
                        "print what setup.ini in the current folder describes, as one JSON "
                        "object, and end");
    commandLine.SetFooter(Footer);
    int exitCode = 0;
    // When Parse() returns false the run is over, and exitCode holds the status it chose.
    if (!commandLine.Parse(argc, argv, &exitCode)) return exitCode;
    // Answered before the runtime starts, so printing the description opens no page and installs
    // nothing.
    if (printDescription) return PrintDescription();

    // 2 is the status the footer gives for a PC folder that cannot be used.
    if (!plat::StartRuntime()) return 2;
    // The instance carries the resource table with the page templates and the icon, so it is made
    // before the wizard that receives it.
    plat::Hinstance instance = plat::CreateInstance(DevsetupResources());
    plat::ArmScript();
    // Nothing is taken from the wizard here: a cancelled or failed installation reaches the same
    // return 0 as a finished one.
    RunWizard(instance);
    plat::StopRuntime();
    return 0;
}
