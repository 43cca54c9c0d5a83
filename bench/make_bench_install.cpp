// Writes an installation for timing the programs' start-up: a 64-bit prefix whose system.reg is
// padded to a size, addons in the standard folder (half of them active) and a campaign.
//   make_bench_install <folder> <registry megabytes> <addons> [--edition cwa|steam|remastered]
// With --edition the machine holds only that later edition, laid out by the tests' fixture code
// (its user folders below <folder>/home; the Remastered edition's machine has no prefix), so
// that each place the programs look at after the retail key shows its cost.
// Prints the prefix.
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include "bench_install.h"
#include "fake_editions.h"
#include "fake_install.h"

namespace {

namespace fs = std::filesystem;
using harrowgate::fixtures::Edition;

// The Remastered edition has no classic game folder, and so no addons to write.
void Fill(const fs::path& addons, const fs::path& campaigns, int addonCount) {
    if (!addons.empty()) {
        harrowgate::bench::WriteNumbered(addons, "active", ".pbo", addonCount / 2);
        harrowgate::bench::WriteNumbered(addons, "inactive", ".pbx", addonCount - addonCount / 2);
    }
    harrowgate::bench::WriteNumbered(campaigns / "1985", "save", ".fps", 10);
}

}  // namespace

int main(int argc, char** argv) {
    const std::map<std::string, Edition> editions{{"cwa", Edition::ColdWarAssault},
                                                  {"steam", Edition::Steam},
                                                  {"remastered", Edition::Remastered}};
    const bool chosen = argc == 6 && std::string(argv[4]) == "--edition";
    if ((argc != 4 && !chosen) || (chosen && !editions.contains(argv[5]))) {
        std::cerr << "usage: make_bench_install <folder> <registry megabytes> <addons> "
                     "[--edition cwa|steam|remastered]\n";
        return 2;
    }
    const fs::path root = fs::absolute(argv[1]);
    const auto registryBytes = static_cast<std::size_t>(std::stoi(argv[2])) << 20;
    const int addons = std::stoi(argv[3]);
    fs::remove_all(root);
    fs::create_directories(root);
    if (!chosen) {
        const harrowgate::fixtures::FakeInstall install(root, {.wow64 = true});
        harrowgate::bench::PadRegistry(install.prefix() / "system.reg", registryBytes);
        Fill(install.addons(), install.campaigns(), addons);
        std::cout << install.prefix().string() << '\n';
        return 0;
    }
    const Edition edition = editions.at(argv[5]);
    harrowgate::fixtures::FakeEditions machine(root);
    const fs::path campaigns = machine.Add(edition);
    const fs::path prefix = machine.install().prefix();
    harrowgate::bench::PadRegistry(prefix / "system.reg", registryBytes);
    const fs::path game = machine.GameFolder(edition);
    Fill(game.empty() ? fs::path() : game / "AddOns", campaigns, addons);
    // Steam starts the Remastered edition natively: no prefix anywhere.
    if (edition == Edition::Remastered) fs::remove_all(prefix);
    std::cout << prefix.string() << '\n';
    return 0;
}
