// Reads one string value of the Windows registry (or of the Wine prefix standing in for it),
// falling back to the caller's default when the value cannot be read.
#pragma once

#include <string>

#include "registry_store.h"

namespace harrowgate {

struct RegistryString {
    std::string value;
    // Set only when the read hit a run-time error; the window shows it under the program's
    // title, and `value` is then empty.
    std::string errorMessage;
};

RegistryString ReadRegistryString(RegistryRoot root, const std::string& subKey,
                                  const std::string& valueName, const std::string& defaultValue);

// The text shown for a run-time error, e.g. "ERROR # 5 : Invalid procedure call or argument".
std::string RunTimeErrorMessage(int number, const std::string& description);

}  // namespace harrowgate
