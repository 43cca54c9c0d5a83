// Reads one value out of a Wine registry file (system.reg, user.reg) in a single streaming pass,
// without holding the file in memory.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace harrowgate {

struct RegistryValueData {
    std::uint32_t type = 0;
    // The bytes an 8-bit (...A) query returns: strings converted to the 8-bit encoding with
    // their terminating NUL, other types as stored.
    std::vector<unsigned char> bytes;
};

// `keyPaths` are key names relative to the file's root ("Software\Some\Key"), in order of
// preference; trailing backslashes are ignored and names match case-insensitively. Returns the
// value from the first of those keys that holds it; nothing when none does or the value cannot
// be parsed.
std::optional<RegistryValueData> FindWineRegistryValue(std::istream& in,
                                                       const std::vector<std::string>& keyPaths,
                                                       const std::string& valueName);

}  // namespace harrowgate
