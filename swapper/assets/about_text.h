// The texts of Ornavel's About dialog (106): the version, a notice of the year and the maker,
// the description, and where to write and to look for updates.
#pragma once

inline constexpr const char* AboutVersionText = "Version 2.0 (Build 6)";
inline constexpr const char* AboutNoticeText = "Copyright \xC2\xA9 2026 The Ornavel Authors";
inline constexpr const char* AboutDescriptionText =
    "Ornavel automatically cycles through different desktop wallpaper bitmaps at user defined "
    "intervals and compresses the unused wallpaper bitmaps on your H/PC to conserve space.";
inline constexpr const char* AboutFeedbackText =
    "Please send all feedback to:\nfeedback@ornavel.example";
inline constexpr const char* AboutUpdatesText =
    "For program updates and info go to:\nhttps://ornavel.example/";
