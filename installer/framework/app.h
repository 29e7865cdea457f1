// The application framework setup is written on, kept to what setup uses: one application
// object whose InitInstance is the whole program, message boxes captioned with the program's
// title, and the program's strings.
#pragma once

#include <span>
#include <string>

#include "platform/core/resources.h"

namespace appkit {

// The program's one application object. Derive from it and define one global instance: the
// framework finds it when it starts.
class App {
  public:
    // Registers this object as the program's application object (the last one made wins).
    App();
    virtual ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Runs the program once the platform has started. Programs of this framework do all their
    // work here and return false; the framework then ends the program. It has no main window
    // or message loop of its own, so a true result ends the program all the same.
    virtual bool InitInstance() = 0;
};

// What the program tells the framework about itself.
struct AppStart {
    const char* exeName;      // the executable's file name without extension: the title
    const char* description;  // one line for --help
    std::span<const plat::ResourceEntry> resources;  // must outlive the run
};

// RunApp() :
//  The framework's start, called by main(): parses the command line (the platform's desktop
//  options, and --version, which prints the version resource and ends), starts the platform,
//  makes the program's instance from `start.resources`, arms the script and runs
//  InitInstance of the application object. Returns the exit status: 0 when InitInstance has
//  returned (and after --help or --version), 2 for a bad command line or when the platform
//  cannot start, 1 when there is no application object or no version resource. A failing
//  script command ends the process with status 1 from inside the platform.
int RunApp(int argc, char** argv, const AppStart& start);

// The program's instance (its resources) while RunApp runs; nullptr before.
plat::Hinstance AppInstance();

// ShowMessage() :
//  A modal message box with `text`, captioned with the program's title (the executable's
//  file name without extension), an OK button and the exclamation icon, as a box that asks
//  for no icon shows. Returns the button pressed (IDOK).
int ShowMessage(const std::string& text);

// LoadString() :
//  Replaces *text by string resource `id` of the program, whatever its length. Returns false,
//  leaving *text as it was, when there is no such string.
bool LoadString(std::string* text, int id);

// The three-dimensional look of controls is the only look here: nothing to switch on.
inline void Enable3dControlsStatic() {}

}  // namespace appkit
