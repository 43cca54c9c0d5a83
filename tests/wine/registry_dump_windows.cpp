// Reads registry values through Wine's own API and prints what an 8-bit query returns in a
// UTF-8 code page, under the programs' reader limit of 255 bytes: one line per case, read from
// standard input as "ROOT|VIEW|KEY|VALUE" (ROOT HKLM or HKCU, VIEW 32 or 64, all UTF-8).
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "registry_case.h"

namespace {

std::wstring Wide(const std::string& utf8) {
    std::wstring out(utf8.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                      out.data(), static_cast<int>(out.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string Utf8(const wchar_t* text, std::size_t units) {
    std::string out(units * 4 + 1, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(units), out.data(),
                                      static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string Query(const std::string& line) {
    const std::vector<std::string> fields = harrowgate::wine::CaseFields(line);
    if (fields.size() != 4) return "bad case";
    const HKEY root = fields[0] == "HKLM" ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    const REGSAM view = fields[1] == "32" ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, Wide(fields[2]).c_str(), 0, KEY_QUERY_VALUE | view, &key) != 0) {
        return "2";
    }
    DWORD type = 0;
    std::vector<BYTE> data(1 << 16);
    DWORD size = static_cast<DWORD>(data.size());
    const LONG status =
        RegQueryValueExW(key, Wide(fields[3]).c_str(), nullptr, &type, data.data(), &size);
    RegCloseKey(key);
    if (status != 0) return std::to_string(status);
    std::string bytes(reinterpret_cast<const char*>(data.data()), size);
    if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ) {
        // The 8-bit query converts the whole stored text, terminators included.
        bytes = Utf8(reinterpret_cast<const wchar_t*>(data.data()), size / 2);
        if (size % 2 != 0) bytes.push_back(static_cast<char>(data[size - 1]));
    }
    return harrowgate::wine::Answer(bytes);
}

}  // namespace

int main() {
    for (std::string line; std::getline(std::cin, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) std::cout << Query(line) << '\n';
    }
    return 0;
}
