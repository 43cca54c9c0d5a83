#include "registry.h"

#include <array>

#include "registry_store.h"

namespace harrowgate {

std::string RunTimeErrorMessage(int number, const std::string& description) {
    // Non-negative numbers are written with a leading blank, as the old runtime printed them.
    const std::string numberText = (number >= 0 ? " " : "") + std::to_string(number);
    return "ERROR #" + numberText + " : " + description + "\rPlease exit and try again.";
}

RegistryString ReadRegistryString(RegistryRoot root, const std::string& subKey,
                                  const std::string& valueName, const std::string& defaultValue) {
    std::array<unsigned char, 255> buffer;
    buffer.fill(' ');
    std::uint32_t size = buffer.size();
    const long status = QueryRegistryValue(root, subKey, valueName, buffer.data(), size);
    if (status != kRegistrySuccess) return {defaultValue, {}};
    // A stored size of 0 leaves no terminator to drop: the original failed here with error 5.
    if (size == 0 || size > buffer.size()) {
        return {"", RunTimeErrorMessage(5, "Invalid procedure call or argument")};
    }
    return {std::string(reinterpret_cast<const char*>(buffer.data()), size - 1), {}};
}

}  // namespace harrowgate
