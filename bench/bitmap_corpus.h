// Bitmaps of the kinds the swapper packs, made in memory: 8-bit and 2-bit pictures with flat
// areas, gradients and noise, plus the game's atlas when the build has it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CorpusPicture {
    std::string name;
    std::vector<std::uint8_t> bytes;  // a whole .bmp/.2bp file
};

std::vector<CorpusPicture> BitmapCorpus();

// The pictures cut into blocks of SwpBlockSize bytes, as an SwpFile writer cuts them.
std::vector<std::vector<std::uint8_t>> CutIntoBlocks(const std::vector<CorpusPicture>& pictures);
