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
//
// Wine saves keys in order (each key before its subkeys, siblings by name ignoring case). With
// `stopWhenPassed` the reading ends at the first key that comes after all of `keyPaths` in that
// order, instead of at the end of the file: a hand-edited file with a key out of order may
// then be missed.
std::optional<RegistryValueData> FindWineRegistryValue(std::istream& in,
                                                       const std::vector<std::string>& keyPaths,
                                                       const std::string& valueName,
                                                       bool stopWhenPassed = false);

// The keys a 32-bit program reads for `subKey`: on a 64-bit system it sees the machine's
// Software through Wow6432Node, so that view comes first.
std::vector<std::string> WineKeyViews(bool machine, const std::string& subKey);

}  // namespace harrowgate
