// Fixture installations for the benchmarks, at a chosen size: many backups, many addons, a
// registry file padded with keys of other programs before the game's.
#pragma once

#include <filesystem>
#include <string>

namespace harrowgate::bench {

// Inserts keys of other programs before the game's key in `systemReg` until the file holds
// about `bytes`, so that the lookup has to read the whole file to find it.
void PadRegistry(const std::filesystem::path& systemReg, std::size_t bytes);

// `count` empty files named `stem` + number + `extension`, numbered from 1.
void WriteNumbered(const std::filesystem::path& folder, const std::string& stem,
                   const std::string& extension, int count);

}  // namespace harrowgate::bench
