// Pictures read from the machine's files: ".bmp" and ".2bp" files (see
// platform/drawing/bitmap_file.h for what they may hold).
#pragma once

#include <cstdint>
#include <string>

#include "platform/drawing/bitmap_file.h"

namespace plat {

// Largest picture file read.
constexpr std::uint64_t kMaxPictureFileSize = 64u << 20;

// ReadPictureFile() :
//  Reads and decodes the picture file at `path` (a handheld "\..." path, a desktop drive path or
//  a host path, as the file layer maps it). Returns false with a one-line *error (if given) when
//  the path maps nowhere, names no regular file, the file is larger than kMaxPictureFileSize,
//  cannot be read, or is no picture DecodeBitmapFile takes; *picture is then unchanged. Never
//  opens anything but a regular file, so it never waits on a pipe or a device.
bool ReadPictureFile(const std::string& path, Picture* picture, std::string* error);

}  // namespace plat
