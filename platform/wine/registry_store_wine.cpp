// Off Windows the registry is the Wine prefix's: HKEY_LOCAL_MACHINE in system.reg,
// HKEY_CURRENT_USER in user.reg.
#include <algorithm>
#include <cstring>
#include <fstream>

#include "name_matching.h"
#include "registry_store.h"
#include "wine_prefix.h"
#include "wine_registry_file.h"

namespace harrowgate {
namespace {

std::string RegistryFileFor(RegistryRoot root) {
    if (root == kHkeyLocalMachine) return WinePrefixPath() + "/system.reg";
    if (root == kHkeyCurrentUser) return WinePrefixPath() + "/user.reg";
    return {};
}

}  // namespace

long QueryRegistryValue(RegistryRoot root, const std::string& subKey, const std::string& valueName,
                        unsigned char* buffer, std::uint32_t& size) {
    const std::string file = RegistryFileFor(root);
    if (file.empty()) return kRegistryFileNotFound;
    std::ifstream in(file, std::ios::binary);
    if (!in) return kRegistryFileNotFound;
    const auto value =
        FindWineRegistryValue(in, WineKeyViews(root == kHkeyLocalMachine, subKey), valueName);
    if (!value) return kRegistryFileNotFound;
    if (value->bytes.size() > size) return kRegistryMoreData;
    std::copy(value->bytes.begin(), value->bytes.end(), buffer);
    size = static_cast<std::uint32_t>(value->bytes.size());
    return kRegistrySuccess;
}

std::string RegistryLocationHint() {
    const std::string prefix = WinePrefixPath();
    auto describe = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return path + (in ? "" : " (cannot be read)");
    };
    std::string hint = "Looked in the Wine prefix " + prefix + " (" + WinePrefixLabel() +
                       "): HKEY_LOCAL_MACHINE in " + describe(prefix + "/system.reg") +
                       ", HKEY_CURRENT_USER in " + describe(prefix + "/user.reg") + ".";
    const auto& looked = PrefixSearchReport();
    if (!looked.empty()) {
        hint += "\nPlaces looked at for a prefix that registers the game:";
        for (const auto& place : looked) hint += "\n  " + place;
    }
    return hint +
           "\nStart the program with --prefix DIR, or set WINEPREFIX, to name the prefix "
           "the game is installed in.";
}

}  // namespace harrowgate
