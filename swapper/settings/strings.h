// Ornavel's texts of its settings: the product name and the two critical messages, as the
// program's string resources 1, 2 and 3 hold them.
#pragma once

inline constexpr int ProductNameString = 1;
inline constexpr int RegistryKeyFailedString = 2;
inline constexpr int HomeDirectoryMissingString = 3;

inline constexpr const char* ProductNameText = "Ornavel";
inline constexpr const char* RegistryKeyFailedText =
    "Critical Failure:\n\nUnable to open the registry key for Ornavel.\n\nOrnavel will now exit.";
inline constexpr const char* HomeDirectoryMissingText =
    "Critical Failure:\n\nUnable to get the home directory for Ornavel from the registry.\n\n"
    "Click on the tray icon for Ornavel and select 'Configure' to configure the correct home "
    "directory for Ornavel.\n\nExample: \\Program Files\\Ornavel";
