// The platform's registry query, with RegQueryValueExA's meaning: the value's bytes as an 8-bit
// program sees them, strings with their terminating NUL.
#pragma once

#include <cstdint>
#include <string>

namespace harrowgate {

using RegistryRoot = std::uint32_t;
inline constexpr RegistryRoot kHkeyCurrentUser = 0x80000001u;
inline constexpr RegistryRoot kHkeyLocalMachine = 0x80000002u;

inline constexpr long kRegistrySuccess = 0;
inline constexpr long kRegistryFileNotFound = 2;
inline constexpr long kRegistryMoreData = 234;

// Stores at most `size` bytes in `buffer`, and sets `size` to the number stored. Returns
// kRegistrySuccess or a Windows error code; a value larger than `size` is an error.
long QueryRegistryValue(RegistryRoot root, const std::string& subKey, const std::string& valueName,
                        unsigned char* buffer, std::uint32_t& size);

// Where the values were looked for, for a user whose lookup failed; empty where the answer is
// simply "the registry".
std::string RegistryLocationHint();

}  // namespace harrowgate
