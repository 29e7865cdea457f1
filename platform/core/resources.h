// Resources compiled into a program: strings, bitmaps, icons and WAVE sounds, found by
// number or name like the handheld's resource section.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/types.h"

namespace plat {

// A resource name or type: a number or a string.
struct ResName {
    int id = 0;
    const char* name = nullptr;
    constexpr ResName(int number) : id(number) {}
    constexpr ResName(const char* text) : name(text) {}
};

// Numbered resource types.
constexpr int RT_BITMAP = 2;
constexpr int RT_ICON = 3;
constexpr int RT_STRING = 6;
constexpr int RT_GROUP_ICON = 14;

// One entry of a program's resource table. Strings are stored as RT_STRING entries whose
// data is the UTF-8 text (no terminator needed). Icons are 8-bit packed bitmaps (header,
// colour table, rows top first; index 0 transparent).
struct ResourceEntry {
    ResName type;
    ResName name;
    const void* data;
    std::size_t size;
};

// The module of a program: its resource table. The table must outlive the instance.
Hinstance CreateInstance(std::span<const ResourceEntry> table);

Hrsrc FindResource(Hinstance instance, ResName name, ResName type);
// The data of a found resource: valid until the process ends.
const void* LoadResource(Hinstance instance, Hrsrc resource);
std::uint32_t SizeofResource(Hinstance instance, Hrsrc resource);

// Copies string `id` into buffer (at most max - 1 bytes, then a NUL); returns its length,
// 0 if there is no such string.
int LoadString(Hinstance instance, int id, char* buffer, int max);

// The table entry of resource `name` of `type`, or nullptr.
const ResourceEntry* FindEntry(Hinstance instance, ResName name, ResName type);

// Which WAVE resource of any instance holds this address (for the transcript), or -1.
int ResourceIdOf(const void* data);

}  // namespace plat
