// The fuzz targets: each takes arbitrary bytes, runs one reader of untrusted input over them and
// checks what must always hold, stopping the program when it does not. libFuzzer drives them
// (fuzz_main.cpp); the test suite runs every kept input through them (fuzz/regressions/).
#pragma once

#include <cstddef>
#include <cstdint>

namespace harrowgate::fuzz {

// Wine's registry files, looked up for a few keys and values.
int RegistryInput(const std::uint8_t* data, std::size_t size);
// Addon templates passed between players.
int TemplateInput(const std::uint8_t* data, std::size_t size);
// Windows paths through a small prefix, with files renamed, hidden and removed in between.
int PathInput(const std::uint8_t* data, std::size_t size);
// Missions and addons from downloads: PBO archives, their compressed files, mission.sqm and
// config text.
int MissionInput(const std::uint8_t* data, std::size_t size);

// Stops the program, naming what failed, when `holds` is false.
void Check(bool holds, const char* what);

}  // namespace harrowgate::fuzz
