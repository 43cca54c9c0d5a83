// The LZSS variant the game's archives store files with: a flag byte for each eight items, each
// a literal byte or a back reference into a 4 KiB window, and after the data a 32-bit sum of the
// bytes it expands to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace harrowgate {

struct Expanded {
    bool ok = true;
    std::string bytes;
    std::string error;
};

// The most bytes `packedSize` bytes can expand to, so that a claimed size can be refused before
// anything is allocated for it.
std::uint64_t MaxLzssExpansion(std::uint64_t packedSize);

// Expands `packed` into exactly `size` bytes and checks the sum that follows them. Never writes
// past `size`: data that ends early or runs on after the sum, a reference reaching past `size` or
// a sum that differs is an error. The caller bounds `size`.
Expanded ExpandLzss(std::string_view packed, std::size_t size);
// The same into `out`, whose room is used again when it has enough: configs are expanded by the
// thousand. Returns the error, empty when expanded; `out` holds nothing of use after an error.
std::string ExpandLzssInto(std::string_view packed, std::size_t size, std::string& out);

}  // namespace harrowgate
