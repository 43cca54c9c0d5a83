// The game lookup on a large system.reg with the game's key last, against reading the file and
// counting its lines.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "bench_install.h"
#include "fake_install.h"
#include "game_lookup.h"
#include "prefix_search.h"
#include "temp_folder.h"

namespace harrowgate::bench {
namespace {

// One fake installation per size, with its system.reg padded to the given megabytes. It is built
// once, outside any timed loop.
struct Registry {
    explicit Registry(std::size_t megabytes) {
        // The shift turns megabytes into bytes: 10 becomes 10485760.
        PadRegistry(install.prefix() / "system.reg", megabytes << 20);
    }
    // Several installations live at once: point the lookup at this one.
    void Use() const { ::setenv("WINEPREFIX", install.prefix().c_str(), 1); }

    fixtures::TempFolder temp;
    fixtures::FakeInstall install{temp.path(), {.wow64 = true}};
};

// Each size is built on first request and kept in the static map for the rest of the run, so both
// lookup benchmarks of one size share one file.
const Registry& RegistryOf(std::size_t megabytes) {
    static std::map<std::size_t, std::unique_ptr<Registry>> made;
    auto& registry = made[megabytes];
    if (!registry) registry = std::make_unique<Registry>(megabytes);
    return *registry;
}

void ProgramLookup(benchmark::State& state) {
    const Registry& registry = RegistryOf(static_cast<std::size_t>(state.range(0)));
    // This is set before timing starts, since OneLookup points WINEPREFIX at another installation.
    registry.Use();
    for (auto _ : state) {
        // SkipWithError only marks the run, and the break leaves the loop.
        if (!LookupGamePath().Found()) {
            state.SkipWithError("the game was not found");
            break;
        }
    }
}

// On each iteration the file is opened, read in 256 KiB blocks, and its newlines are counted with
// memchr. A line split across two blocks still counts once, at its newline.
void BareLookup(benchmark::State& state) {
    const Registry& registry = RegistryOf(static_cast<std::size_t>(state.range(0)));
    const std::string path = (registry.install.prefix() / "system.reg").string();
    std::vector<char> block(256 * 1024);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::size_t lines = 0;
        for (ssize_t got; (got = ::read(fd, block.data(), block.size())) > 0;) {
            const char* at = block.data();
            const char* end = at + got;
            while (const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
                ++lines;
                at = static_cast<const char*>(found) + 1;
            }
        }
        ::close(fd);
        // Keeps the count from being optimized away, so the reading is not dropped.
        benchmark::DoNotOptimize(lines);
    }
}

// A home with `count` launcher prefixes of a real size, the game registered in one of them.
struct Home {
    // Prefixes go round the four places in turn. With 20, p0 lands in Games/, p5 in the bottles
    // folder, and p19, the last, in .cxoffice/.
    explicit Home(int count) {
        const char* places[] = {"Games/", ".local/share/bottles/bottles/",
                                ".PlayOnLinux/wineprefix/", ".cxoffice/"};
        for (int number = 0; number < count; ++number) {
            // Only the last prefix registers the game.
            const bool game = number == count - 1;
            const auto prefix = temp.path() / "home" /
                                (places[number % 4] + std::string("p") + std::to_string(number));
            auto install = std::make_unique<fixtures::FakeInstall>(
                temp.path() / ("install" + std::to_string(number)),
                fixtures::FakeInstallOptions{
                    .wow64 = true, .registerGame = game, .prefix = prefix, .setWinePrefix = false});
            // Every prefix's registry is padded to 2 << 20, which is 2097152 bytes.
            PadRegistry(prefix / "system.reg", 2 << 20);
            if (game) registered = prefix.string();
            installs.push_back(std::move(install));
        }
    }
    fixtures::TempFolder temp;
    std::vector<std::unique_ptr<fixtures::FakeInstall>> installs;
    std::string registered;
};

const Home& HomeOf(int count) {
    static std::map<int, std::unique_ptr<Home>> made;
    auto& home = made[count];
    if (!home) home = std::make_unique<Home>(count);
    return *home;
}

void SearchPrefixes(benchmark::State& state) {
    const Home& home = HomeOf(static_cast<int>(state.range(0)));
    const std::string folder = (home.temp.path() / "home").string();
    for (auto _ : state) {
        const auto result = SearchGamePrefix({std::nullopt, std::nullopt, folder});
        // The run fails when the search picks nothing or picks a prefix other than the one
        // registered.
        if (!result.chosen || result.chosen->path != home.registered) {
            state.SkipWithError("the search did not find the game");
            break;
        }
    }
}

// What the search is measured against: the one lookup it ends in.
void OneLookup(benchmark::State& state) {
    const Home& home = HomeOf(static_cast<int>(state.range(0)));
    ::setenv("WINEPREFIX", home.registered.c_str(), 1);
    for (auto _ : state) {
        if (!LookupGamePath().Found()) {
            state.SkipWithError("the game was not found");
            break;
        }
    }
}

// Registry sizes of 1 and 10 megabytes, reported in milliseconds of wall time.
void Sizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(ProgramLookup)->Name("Program/GameLookupMB")->Apply(Sizes);
BENCHMARK(BareLookup)->Name("Bare/GameLookupMB")->Apply(Sizes);
// The search runs only with 20 prefixes, the same count as OneLookup.
BENCHMARK(SearchPrefixes)
    ->Name("Search/Prefixes")
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(OneLookup)
    ->Name("OneLookup/Prefixes")
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace harrowgate::bench
