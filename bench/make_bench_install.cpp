// Writes an installation for timing the programs' start-up: a 64-bit prefix whose system.reg is
// padded to a size, addons in the standard folder (half of them active) and a campaign.
//   make_bench_install <folder> <registry megabytes> <addons>
// Prints the prefix.
#include <filesystem>
#include <iostream>
#include <string>

#include "bench_install.h"
#include "fake_install.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make_bench_install <folder> <registry megabytes> <addons>\n";
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path root = fs::absolute(argv[1]);
    const int megabytes = std::stoi(argv[2]);
    const int addons = std::stoi(argv[3]);
    fs::remove_all(root);
    fs::create_directories(root);
    const harrowgate::fixtures::FakeInstall install(root, {.wow64 = true});
    harrowgate::bench::PadRegistry(install.prefix() / "system.reg",
                                   static_cast<std::size_t>(megabytes) << 20);
    harrowgate::bench::WriteNumbered(install.addons(), "active", ".pbo", addons / 2);
    harrowgate::bench::WriteNumbered(install.addons(), "inactive", ".pbx", addons - addons / 2);
    harrowgate::bench::WriteNumbered(install.campaigns() / "1985", "save", ".fps", 10);
    std::cout << install.prefix().string() << '\n';
    return 0;
}
