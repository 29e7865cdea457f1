// The wizard's pages as dialog templates, and the program's resource table that holds them.
#pragma once

#include <span>

#include "platform/core/resources.h"

// Dialog templates.
inline constexpr int WelcomePage = 101;
inline constexpr int DeviceFolderPage = 102;
inline constexpr int LocalFolderPage = 103;
// The installer's icon, shown at the top left of every page.
inline constexpr int SetupIcon = 108;

// Controls of the pages.
inline constexpr int IdFolder = 1000;  // edit: the handheld folder (102) or local folder (103)
inline constexpr int IdTitle = 1001;   // the application's name
inline constexpr int IdDesc1 = 1002;   // welcome page, upper paragraph
inline constexpr int IdDesc2 = 1003;   // welcome page, lower paragraph
inline constexpr int IdNotice = 1004;  // the maker's one-line notice

// The three pages (RT_DIALOG 101 to 103) and icon 108, for plat::CreateInstance.
std::span<const plat::ResourceEntry> DevsetupResources();
