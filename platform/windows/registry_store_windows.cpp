// The real registry, through the 8-bit API the game's own tools use.
#include <windows.h>

#include "registry_store.h"

namespace harrowgate {
namespace {

HKEY RootHandle(RegistryRoot root) {
    // The predefined handles are sign-extended 32-bit values.
    return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(root)));
}

}  // namespace

long QueryRegistryValue(RegistryRoot root, const std::string& subKey, const std::string& valueName,
                        unsigned char* buffer, std::uint32_t& size) {
    HKEY handle = nullptr;
    REGSAM access = KEY_QUERY_VALUE;
    // The game is 32-bit: a 64-bit build must read the view it wrote to.
    if constexpr (sizeof(void*) == 8) access |= KEY_WOW64_32KEY;
    RegOpenKeyExA(RootHandle(root), subKey.c_str(), 0, access, &handle);
    DWORD type = 0;
    DWORD stored = size;
    const LONG status =
        RegQueryValueExA(handle, valueName.c_str(), nullptr, &type, buffer, &stored);
    RegCloseKey(handle);
    size = stored;
    return status;
}

std::string RegistryLocationHint() {
    return {};
}

}  // namespace harrowgate
