// The device registry: HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER keys with REG_SZ and
// REG_DWORD values, kept in a REGEDIT4-style text file in the device (or PC) folder.
//
// Every change is a read-modify-write of the whole file under a file lock, written to a
// new file beside it and renamed over the old one (whole_file.h), so two programs on one
// machine never lose each other's values and a crash never leaves half a file; the new files
// of writers killed half-way are removed by the next change. A file that cannot be parsed is
// never written: every call fails with ERROR_BADDB and RegistryProblem() says where. So does
// a registry file that is not a regular file or holds more than 16 MB, refused before it is
// read; no call ever waits on a pipe in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/types.h"

namespace plat {

inline const Hkey HKEY_CURRENT_USER =
    reinterpret_cast<Hkey>(static_cast<std::uintptr_t>(0x80000001));
inline const Hkey HKEY_LOCAL_MACHINE =
    reinterpret_cast<Hkey>(static_cast<std::uintptr_t>(0x80000002));

constexpr std::uint32_t REG_NONE = 0;
constexpr std::uint32_t REG_SZ = 1;
constexpr std::uint32_t REG_DWORD = 4;

// Access rights a caller asks for when it opens a key; every key is granted in full.
constexpr std::uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr std::uint32_t KEY_ALL_ACCESS = 0xF003F;

constexpr std::uint32_t REG_OPTION_NON_VOLATILE = 0;
constexpr std::uint32_t REG_CREATED_NEW_KEY = 1;
constexpr std::uint32_t REG_OPENED_EXISTING_KEY = 2;

// Results are ERROR_SUCCESS or an error code.
long RegCreateKeyEx(Hkey root, const std::string& subKey, std::uint32_t reserved,
                    const std::string& keyClass, std::uint32_t options, std::uint32_t access,
                    void* security, Hkey* result, std::uint32_t* disposition);
long RegOpenKeyEx(Hkey root, const std::string& subKey, std::uint32_t options, std::uint32_t access,
                  Hkey* result);
long RegCloseKey(Hkey key);
// Sizes of REG_SZ values count in the units of the registry's machine (SetRegistryMachine in
// registry_internal.h): on the handheld a UTF-16 buffer, (UTF-16 units + 1) * 2 bytes; on the
// desktop, and when no machine is set, the text's bytes + 1. REG_DWORD values are 4 bytes.

// RegQueryValueEx() with a byte buffer :
//  REG_SZ data is UTF-8 text with its terminating NUL; REG_DWORD four bytes little-endian.
//  With data nullptr only the size is reported. A buffer smaller than the size gives
//  ERROR_MORE_DATA with *size set and nothing written. On the handheld the buffer must also
//  hold the UTF-8 text and its NUL (more than the size only for text of many characters of
//  three UTF-8 bytes); *size then reports the larger need. Never writes beyond data[*size - 1].
long RegQueryValueEx(Hkey key, const std::string& name, std::uint32_t* reserved,
                     std::uint32_t* type, std::uint8_t* data, std::uint32_t* size);

// RegQueryValueEx() into a string :
//  As the byte buffer call, with *size the capacity of the caller's buffer in the machine's
//  units (520 holds 259 characters and the terminator on the handheld). *text gets the REG_SZ
//  text without its NUL (for a REG_DWORD, the four bytes up to the first NUL, as a byte buffer
//  read as text would give). With text nullptr only the size is reported. A value larger than
//  *size gives ERROR_MORE_DATA with *size set and *text untouched.
long RegQueryValueEx(Hkey key, const std::string& name, std::uint32_t* reserved,
                     std::uint32_t* type, std::string* text, std::uint32_t* size);

// RegQueryValueEx() for the size alone (a null data argument) :
//  As the byte buffer call without a buffer.
inline long RegQueryValueEx(Hkey key, const std::string& name, std::uint32_t* reserved,
                            std::uint32_t* type, std::nullptr_t, std::uint32_t* size) {
    return RegQueryValueEx(key, name, reserved, type, static_cast<std::uint8_t*>(nullptr), size);
}

// RegSetValueEx() with a byte buffer :
//  Sets the value from `size` bytes of `data`: REG_SZ text ends at its NUL or at the end of the
//  data; REG_DWORD takes exactly 4 bytes. Never reads beyond data[size - 1].
long RegSetValueEx(Hkey key, const std::string& name, std::uint32_t reserved, std::uint32_t type,
                   const std::uint8_t* data, std::uint32_t size);

// RegSetValueEx() from a string :
//  Sets a REG_SZ value (type must be REG_SZ, else ERROR_INVALID_PARAMETER) from `text`, of
//  which `size` machine units are given, as a buffer of that size would be: the text ends at
//  its NUL or where `size` runs out, on a character boundary ((units + 1) * 2 on the handheld
//  or bytes + 1 on the desktop stores all of it).
long RegSetValueEx(Hkey key, const std::string& name, std::uint32_t reserved, std::uint32_t type,
                   const std::string& text, std::uint32_t size);
long RegDeleteValue(Hkey key, const std::string& name);

// The size a REG_SZ value of `text` takes with its terminator, in the registry machine's units:
// what RegSetValueEx is given to store all of it.
std::uint32_t RegTextSize(const std::string& text);

// Reads the registry file once; false when it cannot be parsed (see RegistryProblem).
bool CheckRegistry();
// "FILE, line N: what is wrong" for the last parse failure; empty when none.
std::string RegistryProblem();
// Where the registry file lives.
std::string RegistryPath();

}  // namespace plat
