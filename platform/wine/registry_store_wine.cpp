// Off Windows the registry is the Wine prefix's: HKEY_LOCAL_MACHINE in system.reg,
// HKEY_CURRENT_USER in user.reg.
#include <time.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "name_matching.h"
#include "registry_store.h"
#include "wine_prefix.h"
#include "wine_registry_cache.h"
#include "wine_registry_file.h"

namespace harrowgate {
namespace {

// Roots other than these two give an empty path, which QueryRegistryValue reports as
// kRegistryFileNotFound.
std::string RegistryFileFor(RegistryRoot root) {
    if (root == kHkeyLocalMachine) return WinePrefixPath() + "/system.reg";
    if (root == kHkeyCurrentUser) return WinePrefixPath() + "/user.reg";
    return {};
}

// Wall-clock time in nanoseconds since the epoch, stored by the cache with each kept value.
std::int64_t Now() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The value's bytes: kept from an earlier start while the file is unchanged, else scanned for.
std::optional<std::vector<unsigned char>> ReadValue(RegistryRoot root, const std::string& file,
                                                    const std::string& subKey,
                                                    const std::string& valueName) {
    // Built on the first call and shared by every later call in the process.
    static WineRegistryCache cache(RegistryCacheFile());
    const auto identity = IdentifyRegistryFile(file);
    // A file that cannot be identified gives no value; nothing is read or kept.
    if (!identity) return std::nullopt;
    if (auto kept = cache.Find(file, *identity, subKey, valueName)) return std::move(*kept);
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    auto value =
        FindWineRegistryValue(in, WineKeyViews(root == kHkeyLocalMachine, subKey), valueName);
    std::optional<std::vector<unsigned char>> bytes;
    // A value not found still reaches Keep, as an empty optional.
    if (value) bytes = std::move(value->bytes);
    // Kept only when the file read is still the one identified.
    if (IdentifyRegistryFile(file) == identity) {
        cache.Keep(file, *identity, subKey, valueName, bytes, Now());
    }
    return bytes;
}

}  // namespace

// Copies the value's raw bytes into buffer and sets size to their count. An unknown root, a
// missing file and an absent value all give kRegistryFileNotFound. A value larger than size gives
// kRegistryMoreData with buffer and size untouched, so a 12-byte value against a size of 8 leaves
// size at 8.
long QueryRegistryValue(RegistryRoot root, const std::string& subKey, const std::string& valueName,
                        unsigned char* buffer, std::uint32_t& size) {
    const std::string file = RegistryFileFor(root);
    if (file.empty()) return kRegistryFileNotFound;
    const auto value = ReadValue(root, file, subKey, valueName);
    if (!value) return kRegistryFileNotFound;
    if (value->size() > size) return kRegistryMoreData;
    std::copy(value->begin(), value->end(), buffer);
    size = static_cast<std::uint32_t>(value->size());
    return kRegistrySuccess;
}

// The text shown when a value was not found: the prefix used, each hive file with a note when it
// cannot be opened, then every place the prefix search reported.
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
