// The words of setup's pages: captions, the welcome page's lines and the support line.
#pragma once

// Constant texts that the dialog tables refer to directly, kept apart from the layout; a longer
// text gets no more room than the rectangle its control has there.
inline constexpr char WelcomeCaption[] = "Kelvorn Setup";
inline constexpr char LicenseCaption[] = "Kelvorn Setup - License Agreement";
inline constexpr char WelcomeFrameTitle[] = "Kelvorn 1.0 for the Handheld PC (SH3 and MIPS)";
// The line breaks give three lines; the control is 30 dialog units high and a line takes 8, so a
// fourth would not fit.
inline constexpr char WelcomeGreeting[] =
    "Welcome to the Kelvorn Setup program.\n"
    "Setup will install Kelvorn onto your handheld PC.\n"
    "Please ensure your HPC is connected and turned on.";
inline constexpr char MakerNotice[] = "Kelvorn is a game by Quillmoor Games.";
inline constexpr char CopyWarning[] =
    "Warning: this program is protected by copyright law. Copying it or handing it on without "
    "permission, in whole or in part, is not allowed and may be prosecuted.";
inline constexpr char SupportLine[] =
    "Technical support: Quillmoor Games, support@quillmoor.example";
