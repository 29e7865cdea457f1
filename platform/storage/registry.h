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
// REG_SZ data is UTF-8 text with its terminating NUL; REG_DWORD four bytes little-endian.
// With data nullptr only the size is reported; a buffer too small gives ERROR_MORE_DATA.
long RegQueryValueEx(Hkey key, const std::string& name, std::uint32_t* reserved,
                     std::uint32_t* type, std::uint8_t* data, std::uint32_t* size);
long RegSetValueEx(Hkey key, const std::string& name, std::uint32_t reserved, std::uint32_t type,
                   const std::uint8_t* data, std::uint32_t size);
long RegDeleteValue(Hkey key, const std::string& name);

// Reads the registry file once; false when it cannot be parsed (see RegistryProblem).
bool CheckRegistry();
// "FILE, line N: what is wrong" for the last parse failure; empty when none.
std::string RegistryProblem();
// Where the registry file lives.
std::string RegistryPath();

}  // namespace plat
