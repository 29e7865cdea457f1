/*
 * Finds resources by searching an instance's table from the front and hands out pointers into it
 * without copying. A resource handle is simply the address of a table entry, which LoadResource
 * and SizeofResource cast back, so the table must stay where it is. Instances are also kept in a
 * list guarded by a mutex, which lets ResourceIdOf trace a data address back to a number.
 */
#include "platform/core/resources.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <vector>

namespace plat {

struct InstanceObj {
    std::span<const ResourceEntry> table;
};

namespace {

std::mutex& InstancesMutex() {
    static auto& mutex = *new std::mutex;  // outlives every thread
    return mutex;
}

// Callers hold InstancesMutex while they use the list.
std::vector<InstanceObj*>& Instances() {
    static auto& instances = *new std::vector<InstanceObj*>;  // outlives every thread
    return instances;
}

bool SameName(const ResName& a, const ResName& b) {
    // A null name marks a number. A number and a string never match, not even 5 and "5".
    if (a.name == nullptr || b.name == nullptr) {
        return a.name == nullptr && b.name == nullptr && a.id == b.id;
    }
    // Names compare without regard to case, as resource names do.
    std::size_t n = std::strlen(a.name);
    if (n != std::strlen(b.name)) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::toupper(static_cast<unsigned char>(a.name[i])) !=
            std::toupper(static_cast<unsigned char>(b.name[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The first match wins if a table holds duplicates. A miss sets no last error here; FindResource
// adds that for its own callers.
const ResourceEntry* FindEntry(Hinstance instance, ResName name, ResName type) {
    if (instance == nullptr) return nullptr;
    for (const ResourceEntry& e : instance->table) {
        if (SameName(e.type, type) && SameName(e.name, name)) return &e;
    }
    return nullptr;
}

Hinstance CreateInstance(std::span<const ResourceEntry> table) {
    auto* instance = new InstanceObj{table};
    std::lock_guard lock(InstancesMutex());
    Instances().push_back(instance);
    return instance;
}

Hrsrc FindResource(Hinstance instance, ResName name, ResName type) {
    const ResourceEntry* entry = FindEntry(instance, name, type);
    if (entry == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The const_cast only fits the entry's address to the handle type; it is read back as const.
    return reinterpret_cast<Hrsrc>(const_cast<ResourceEntry*>(entry));
}

const void* LoadResource(Hinstance, Hrsrc resource) {
    if (resource == nullptr) return nullptr;
    return reinterpret_cast<const ResourceEntry*>(resource)->data;
}

std::uint32_t SizeofResource(Hinstance, Hrsrc resource) {
    if (resource == nullptr) return 0;
    return static_cast<std::uint32_t>(reinterpret_cast<const ResourceEntry*>(resource)->size);
}

int LoadString(Hinstance instance, int id, char* buffer, int max) {
    if (buffer == nullptr || max <= 0) return 0;
    buffer[0] = '\0';
    const ResourceEntry* entry = FindEntry(instance, id, RT_STRING);
    if (entry == nullptr) return 0;
    // One byte is kept for the NUL: with max 8, a string of 20 bytes gives 7 bytes and the result
    // 7. The limit counts bytes, not characters.
    int n = static_cast<int>(std::min<std::size_t>(entry->size, static_cast<std::size_t>(max - 1)));
    std::memcpy(buffer, entry->data, n);
    buffer[n] = '\0';
    return n;
}

int ResourceIdOf(const void* data) {
    if (data == nullptr) return -1;
    std::lock_guard lock(InstancesMutex());
    auto* p = static_cast<const std::uint8_t*>(data);
    for (InstanceObj* instance : Instances()) {
        for (const ResourceEntry& e : instance->table) {
            auto* begin = static_cast<const std::uint8_t*>(e.data);
            // Named entries are passed over, having no number to return. The end is exclusive, so
            // an address just past one resource can belong to the next, and an entry of size 0
            // matches nothing.
            if (e.name.name == nullptr && begin != nullptr && p >= begin && p < begin + e.size) {
                return e.name.id;
            }
        }
    }
    return -1;
}

}  // namespace plat
