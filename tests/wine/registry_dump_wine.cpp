// Reads registry values out of a Wine prefix's files with the programs' own reader, printing
// what a query of 255 bytes returns: one line per case read from standard input as
// "ROOT|VIEW|KEY|VALUE", as registry_dump_windows prints them through Wine's API.
//   registry_dump_wine <prefix>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "registry_case.h"

#include "name_matching.h"
#include "wine_registry_file.h"

namespace {

std::string Query(const std::string& prefix, const std::string& line) {
    const std::vector<std::string> fields = harrowgate::wine::CaseFields(line);
    if (fields.size() != 4) return "bad case";
    const bool machine = fields[0] == "HKLM";
    std::ifstream in(prefix + (machine ? "/system.reg" : "/user.reg"), std::ios::binary);
    // The view asked for alone: the 32-bit one of the machine's Software is its Wow6432Node.
    std::string key = fields[2];
    const auto views = harrowgate::WineKeyViews(machine, key);
    if (views.size() == 2) key = fields[1] == "32" ? views[0] : views[1];
    const auto value = harrowgate::FindWineRegistryValue(in, {key}, fields[3]);
    if (!value) return "2";
    return harrowgate::wine::Answer(std::string(value->bytes.begin(), value->bytes.end()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: registry_dump_wine <prefix>\n";
        return 2;
    }
    for (std::string line; std::getline(std::cin, line);) {
        if (!line.empty()) std::cout << Query(argv[1], line) << '\n';
    }
    return 0;
}
