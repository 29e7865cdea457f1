// PNG files of 24-bit RGB pictures: screenshots, and reading them back to compare.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Largest width or height either function handles.
constexpr int kMaxPngSide = 16384;

// WritePng() :
//  Writes `rgb` (height rows of width * 3 bytes: red, green, blue; top row first) as an 8-bit
//  RGB PNG at `path`, as a file written whole (whole_file.h): a new file beside it, renamed over
//  any file there only when complete. Returns false with a one-line *error (if given) when a side
//  is not 1..kMaxPngSide or the file cannot be written; what was at `path` is then left as it was
//  and never removed. Never reads beyond rgb[width * height * 3 - 1].
bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgb,
              std::string* error);

// ReadPng() :
//  Reads any PNG (grey, palette, RGB, with or without alpha, 1 to 16 bits, interlaced or not)
//  as 24-bit RGB, top row first: alpha is dropped, 16-bit samples keep their high byte.
//  Returns false with a one-line *error (if given) when the file is missing, damaged, or a side
//  is above kMaxPngSide; the outputs are then left unchanged.
bool ReadPng(const std::string& path, int* width, int* height, std::vector<std::uint8_t>* rgb,
             std::string* error);

}  // namespace plat
