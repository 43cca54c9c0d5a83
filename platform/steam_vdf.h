// Valve's key-value text (libraryfolders.vdf, appmanifest_*.acf): quoted tokens with backslash
// escapes, braces, // comments. Steam writes it on every system.
#pragma once

#include <string>
#include <vector>

namespace harrowgate {

// The values of every `key` (matched ignoring case) at any depth, in the order written; an empty
// value is left out.
std::vector<std::string> VdfValues(const std::string& text, const std::string& key);

}  // namespace harrowgate
