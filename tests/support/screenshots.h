// Screenshots in tests: a pixel of a PNG, and a screenshot compared pixel for pixel with a
// golden picture that was looked at and found right.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

namespace testsupport {

// The colour at (x, y) of a PNG file as 0xRRGGBB; a failure of the test (and 0xFFFFFFFF) when
// the file cannot be read or the point lies outside it.
std::uint32_t PixelOf(const std::filesystem::path& png, int x, int y);

// Whether `shot` shows exactly the picture `golden` does. With the environment variable
// `updateVariable` set, the shot first replaces the golden picture (look at it before
// committing it). The failure says how many pixels differ and where the first one is.
::testing::AssertionResult MatchesGolden(const std::filesystem::path& shot,
                                         const std::filesystem::path& golden,
                                         const char* updateVariable);

}  // namespace testsupport
