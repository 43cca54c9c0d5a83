// Reads binarized (raP) class files, as the game's tools write mission.sqm, description.ext and
// config.bin: the same classes, values and arrays their text gives, with names and strings kept
// as the file's bytes. A damaged or hostile file gives an error, never a crash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace harrowgate {

struct ClassValue {
    enum class Kind { String, Float, Int, Array };
    Kind kind = Kind::String;
    std::string text;  // a string
    double number = 0;
    std::vector<ClassValue> elements;  // an array
};

struct ClassBody {
    std::string name;
    std::string base;  // empty when it inherits nothing
    std::vector<ClassBody> classes;
    std::vector<std::pair<std::string, ClassValue>> values;  // an array's name without its []
};

struct RapTree {
    bool ok = true;
    ClassBody root;  // the file itself
    std::string error;
};

inline constexpr std::size_t kMaxRapDepth = 256;

// The four bytes 00 72 61 50 that open a binarized class file, whatever its name.
bool IsBinarizedClassFile(std::string_view bytes);

// The classes down to `keepDepth` below the file's own with their values; those one level deeper
// by name only (their bodies are read and checked, not kept). With `keepTop`, only the top-level
// classes it accepts are kept at all.
RapTree ReadRap(std::string_view bytes, std::size_t keepDepth = kMaxRapDepth,
                bool (*keepTop)(std::string_view name) = nullptr);

// The strings of `value`, nested arrays flattened, in order.
std::vector<std::string> StringsOf(const ClassValue& value);

}  // namespace harrowgate
