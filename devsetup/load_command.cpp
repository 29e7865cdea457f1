/*
 * Builds and checks the texts handed to the loader and turns its result codes into sentences. Both
 * builders make every check first and write their result as the last step, so the caller's string
 * holds either a complete text or what it held before. What QuoteDeviceDir() produces is the
 * `quotedDir` that FormLoadCommand() expects.
 */
#include "devsetup/load_command.h"

#include <string>

// The texts are string literals: they stay valid for the whole run and the caller frees nothing.
const char* LoadResultText(int code) {
    switch (code) {
        case 0:
            return "Load process completed successfully.";
        case 1:
            return "Out of memory on the WCE device.";
        case 2:
            return "Load canceled by the user.";
        case 3:
            return "Invalid command line parameter.";
        case 4:
            return "Generic load failure.";
        case 5:
            return "Load failure; clean-up cannot be performed on WCE device.";
        case 6:
            return "Communications disconnected.";
        case 7:
            return "Cannot create the destination directory.";
        case 8:
            return "Cannot create the registry entry.";
        case 10:
            return "A previous call to the Load function has not yet completed.";
        default:
            return "Unknown error.";
    }
}

bool QuoteDeviceDir(const std::string& folder, std::string* quoted, std::string* problem) {
    if (folder.find('"') != std::string::npos) {
        *problem =
            "The installation directory cannot contain a double quote (\"). Nothing was "
            "installed.";
        return false;
    }
    // The 2 counts the quotes added below: a folder of 253 characters gives 255 and passes, one of
    // 254 is refused.
    if (folder.size() + 2 > MaxCommandText) {
        *problem =
            "The installation directory is too long. Choose a shorter one. Nothing was "
            "installed.";
        return false;
    }
    *quoted = "\"" + folder + "\"";
    return true;
}

bool FormLoadCommand(const std::string& processor, const std::string& name,
                     const std::string& quotedDir, std::uint32_t size, std::string* command,
                     std::string* problem) {
    if (processor.find('"') != std::string::npos) {
        *problem =
            "The handheld reported a processor type the loader cannot take. Nothing was "
            "installed.";
        return false;
    }
    if (name.find('"') != std::string::npos) {
        *problem =
            "The application's name in setup.ini contains a double quote (\"), which the load "
            "command cannot hold. Nothing was installed.";
        return false;
    }
    // The size test comes first, so front() and back() are not called on an empty string and a
    // lone quote cannot count as both ends. The search from index 1 must then meet the closing
    // quote and no earlier one.
    if (quotedDir.size() < 2 || quotedDir.front() != '"' || quotedDir.back() != '"' ||
        quotedDir.find('"', 1) != quotedDir.size() - 1) {
        *problem =
            "The installation directory cannot contain a double quote (\"). Nothing was "
            "installed.";
        return false;
    }
    // For processor SH3, name Demo and size 100000 this gives: "SH3" "Demo" "\Program Files\Demo"
    // 100000 User Company "Demo.load".
    std::string text = "\"" + processor + "\" \"" + name + "\" " + quotedDir + " " +
                       std::to_string(size) + " User Company \"" + name + ".load\"";
    // The name stands in the text twice, so a folder that QuoteDeviceDir() accepted can still be
    // too long here.
    if (text.size() > MaxCommandText) {
        *problem =
            "The load command for this application would be longer than 255 characters. Choose "
            "a shorter installation directory. Nothing was installed.";
        return false;
    }
    *command = std::move(text);
    return true;
}
