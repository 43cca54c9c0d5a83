// What a mission needs, against 1,000 addon archives: the first question of a new index (every
// archive's list of files and config read) and a question asked again (each file's stamp only),
// each beside a bare loop of the system calls it cannot avoid on the same files.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "fake_install.h"
#include "file_ops.h"
#include "mission_needs.h"
#include "pbo_builder.h"
#include "temp_folder.h"

namespace harrowgate::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kProvided = 30;
constexpr int kMissing = 5;

std::string Patches(int number) {
    std::string text = "// addon " + std::to_string(number) + "\r\nclass CfgPatches\r\n{\r\n";
    for (const char* part : {"units", "weapons"}) {
        text += "\tclass bench_" + std::string(part) + std::to_string(number) +
                "\r\n\t{\r\n\t\tunits[] = {};\r\n\t\tweapons[] = {};\r\n\t\trequiredVersion = "
                "1.96;\r\n\t};\r\n";
    }
    text += "};\r\nclass CfgVehicles\r\n{\r\n";
    for (int vehicle = 0; vehicle < 20; ++vehicle) {
        text += "\tclass bench_car" + std::to_string(vehicle) +
                ": Car { displayName = \"Car\"; maxSpeed = 100; };\r\n";
    }
    return text + "};\r\n";
}

// Addons addon1 ... addonN, every other one switched off, each with a config (every other one
// compressed) and a model that makes the archive 32 KiB larger; a mission needing some of them,
// and some that no addon provides.
struct Installation {
    struct Archive {
        std::string host;
        std::size_t header = 0;  // bytes of the list of files
        std::size_t config = 0;  // bytes of the config as stored
    };

    explicit Installation(int count) {
        for (int number = 1; number <= count; ++number) {
            const std::string stored = Patches(number);
            const auto packing =
                number % 2 ? fixtures::Packing::Stored : fixtures::Packing::Compressed;
            const std::string archive = fixtures::BuildPbo(
                {{"config.cpp", stored, packing}, {"data\\model.p3d", std::string(32 * 1024, 'm')}},
                {{"prefix", "addon" + std::to_string(number)}});
            const fs::path path = install.addons() / ("addon" + std::to_string(number) +
                                                      (number % 2 ? ".pbo" : ".pbx"));
            fixtures::WriteFile(path, archive);
            const std::size_t packed = packing == fixtures::Packing::Stored
                                           ? stored.size()
                                           : fixtures::PackLzss(stored).size();
            archives.push_back({path.string(), archive.size() - packed - 32 * 1024, packed});
        }
        for (int number = 1; number <= kProvided; ++number) {
            needs.push_back("bench_units" + std::to_string(number * count / kProvided));
        }
        for (int number = 1; number <= kMissing; ++number)
            needs.push_back("gone" + std::to_string(number));
        ::setenv("WINEPREFIX", install.prefix().c_str(), 1);
        files = MakeSystemFileOps();
    }

    fixtures::TempFolder temp;
    fixtures::FakeInstall install{temp.path()};
    std::vector<Archive> archives;
    std::vector<std::string> needs;
    std::unique_ptr<FileOps> files;
};

Installation& InstallationOf(int count) {
    static std::map<int, std::unique_ptr<Installation>> made;
    auto& installation = made[count];
    if (!installation) installation = std::make_unique<Installation>(count);
    return *installation;
}

bool Answered(const MissionNeeds& report) {
    return MissingNames(report).size() == kMissing && report.needs.size() == kProvided + kMissing;
}

void ProgramNeedsCold(benchmark::State& state) {
    Installation& installation = InstallationOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        PatchIndex index(*installation.files, installation.install.gamePath());
        if (!Answered(CheckMissionNeeds(index, installation.needs))) {
            state.SkipWithError("the needs were not answered");
            break;
        }
    }
}

void ProgramNeedsWarm(benchmark::State& state) {
    Installation& installation = InstallationOf(static_cast<int>(state.range(0)));
    PatchIndex index(*installation.files, installation.install.gamePath());
    CheckMissionNeeds(index, installation.needs);
    for (auto _ : state) {
        if (!Answered(CheckMissionNeeds(index, installation.needs))) {
            state.SkipWithError("the needs were not answered");
            break;
        }
    }
}

std::size_t ListFolder(const Installation& installation) {
    std::size_t entries = 0;
    DIR* dir = ::opendir(installation.install.addons().c_str());
    while (::readdir(dir) != nullptr) ++entries;
    ::closedir(dir);
    return entries;
}

// Each archive's stamp, its list of files and its config, read where the fixture put them.
void BareNeedsCold(benchmark::State& state) {
    const Installation& installation = InstallationOf(static_cast<int>(state.range(0)));
    std::string buffer(64 * 1024, '\0');
    for (auto _ : state) {
        benchmark::DoNotOptimize(ListFolder(installation));
        for (const auto& archive : installation.archives) {
            const int fd = ::open(archive.host.c_str(), O_RDONLY | O_CLOEXEC);
            struct stat info {};
            ::fstat(fd, &info);
            benchmark::DoNotOptimize(::pread(fd, buffer.data(), archive.header, 0));
            benchmark::DoNotOptimize(
                ::pread(fd, buffer.data(), archive.config, static_cast<off_t>(archive.header)));
            ::close(fd);
        }
    }
}

void BareNeedsWarm(benchmark::State& state) {
    const Installation& installation = InstallationOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ListFolder(installation));
        for (const auto& archive : installation.archives) {
            struct stat info {};
            benchmark::DoNotOptimize(::stat(archive.host.c_str(), &info));
        }
    }
}

void Sizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(ProgramNeedsCold)->Name("Program/MissionNeedsCold")->Apply(Sizes);
BENCHMARK(BareNeedsCold)->Name("Bare/MissionNeedsCold")->Apply(Sizes);
BENCHMARK(ProgramNeedsWarm)->Name("Program/MissionNeedsWarm")->Apply(Sizes);
BENCHMARK(BareNeedsWarm)->Name("Bare/MissionNeedsWarm")->Apply(Sizes);

}  // namespace
}  // namespace harrowgate::bench
