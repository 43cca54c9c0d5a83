// What a mission needs, against 1,000 addon archives: the first question of a new index (every
// archive's list of files and config read) and a question asked again (each file's stamp only),
// each beside a bare loop of the system calls it cannot avoid on the same files. Then the same
// as published: configs binarized, and a mission whose addon lists are macros of a header it
// includes from one of the archives.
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
#include "rap_builder.h"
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

// The same config binarized, with the values a real one has.
std::string RapConfig(int number) {
    using namespace fixtures;
    std::vector<ClassBody> patches;
    for (const char* part : {"units", "weapons"}) {
        patches.push_back(RapClass("bench_" + std::string(part) + std::to_string(number), {},
                                   {{"units", RapArray({})},
                                    {"weapons", RapArray({})},
                                    {"requiredVersion", RapNumber(1.96, true)}}));
    }
    std::vector<ClassBody> vehicles;
    for (int vehicle = 0; vehicle < 20; ++vehicle) {
        vehicles.push_back(RapClass(
            "bench_car" + std::to_string(vehicle), {},
            {{"displayName", RapString("Car")}, {"maxSpeed", RapNumber(100, false)}}, "Car"));
    }
    return BuildRap(RapClass({}, {RapClass("CfgPatches", std::move(patches)),
                                  RapClass("CfgVehicles", std::move(vehicles))}));
}

// The header a published mission includes from addon1: its lists as macros, one of them under
// a condition.
std::string MissionHeader(const std::vector<std::string>& needs) {
    std::string text = "#define NAME(n) #n\r\n#define PATCH(kind, n) NAME(bench_##kind##n)\r\n";
    text += "#ifndef BENCH_NEEDS\r\n#define BENCH_NEEDS \\\r\n";
    for (std::size_t i = 0; i < needs.size(); ++i) {
        text += "\t" + needs[i] + (i + 1 < needs.size() ? ", \\\r\n" : "\r\n");
    }
    return text + "#endif\r\n";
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

    Installation(int count, bool published) {
        std::vector<std::string> macroNeeds;
        for (int number = 1; number <= kProvided; ++number) {
            const int addon = number * count / kProvided;
            needs.push_back("bench_units" + std::to_string(addon));
            macroNeeds.push_back("PATCH(units, " + std::to_string(addon) + ")");
        }
        for (int number = 1; number <= kMissing; ++number) {
            needs.push_back("gone" + std::to_string(number));
            macroNeeds.push_back("\"gone" + std::to_string(number) + "\"");
        }
        for (int number = 1; number <= count; ++number) {
            const std::string stored = published ? RapConfig(number) : Patches(number);
            const auto packing =
                number % 2 ? fixtures::Packing::Stored : fixtures::Packing::Compressed;
            std::vector<fixtures::PboFile> files{
                {published ? "config.bin" : "config.cpp", stored, packing},
                {"data\\model.p3d", std::string(32 * 1024, 'm')}};
            // The header lies after the config: the bare loop reads only what the config needs.
            std::size_t extra = 0;
            if (published && number == 1) {
                files.push_back({"s\\needs.h", MissionHeader(macroNeeds)});
                extra = files.back().data.size();
            }
            const std::string archive =
                fixtures::BuildPbo(files, {{"prefix", "addon" + std::to_string(number)}});
            const fs::path path = install.addons() / ("addon" + std::to_string(number) +
                                                      (number % 2 ? ".pbo" : ".pbx"));
            fixtures::WriteFile(path, archive);
            const std::size_t packed = packing == fixtures::Packing::Stored
                                           ? stored.size()
                                           : fixtures::PackLzss(stored).size();
            archives.push_back(
                {path.string(), archive.size() - packed - 32 * 1024 - extra, packed});
        }
        if (published) {
            mission = (install.multiplayerMissions() / "bench.Noe.pbo").string();
            fixtures::WriteFile(
                mission, fixtures::BuildPbo({{"mission.sqm",
                                              "#include \"\\addon1\\s\\needs.h\"\r\n"
                                              "class Mission { addOns[]={BENCH_NEEDS}; };\r\n",
                                              fixtures::Packing::Stored}}));
        }
        ::setenv("WINEPREFIX", install.prefix().c_str(), 1);
        files = MakeSystemFileOps();
    }

    fixtures::TempFolder temp;
    fixtures::FakeInstall install{temp.path()};
    std::vector<Archive> archives;
    std::vector<std::string> needs;
    std::string mission;  // published: read each time, its include with it
    std::unique_ptr<FileOps> files;
};

Installation& InstallationOf(const benchmark::State& state) {
    static std::map<std::pair<int, bool>, std::unique_ptr<Installation>> made;
    const auto key = std::make_pair(static_cast<int>(state.range(0)), state.range(1) != 0);
    auto& installation = made[key];
    if (!installation) installation = std::make_unique<Installation>(key.first, key.second);
    return *installation;
}

// The mission's names: given, or read with its include.
MissionAddonNames NamesOf(Installation& installation) {
    if (installation.mission.empty()) return {true, installation.needs, {}, {}};
    return ReadMissionNeeds(*installation.files, installation.mission,
                            installation.install.gamePath());
}

// The published mission's include makes addon1 a need of its own, unless a name needs it.
bool Answered(const MissionNeeds& report) {
    return MissingNames(report).size() == kMissing && report.needs.size() >= kProvided + kMissing &&
           report.needs.size() <= kProvided + kMissing + 1;
}

// The mission file as the program reads it: whole, once.
void ReadMission(const Installation& installation, std::string& buffer) {
    if (installation.mission.empty()) return;
    const int fd = ::open(installation.mission.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    ::fstat(fd, &info);
    benchmark::DoNotOptimize(::pread(fd, buffer.data(), buffer.size(), 0));
    ::close(fd);
}

void ProgramNeedsCold(benchmark::State& state) {
    Installation& installation = InstallationOf(state);
    for (auto _ : state) {
        PatchIndex index(*installation.files, installation.install.gamePath());
        const MissionAddonNames read = NamesOf(installation);
        if (!Answered(CheckMissionNeeds(index, read.names, read.banks))) {
            state.SkipWithError("the needs were not answered");
            break;
        }
    }
}

void ProgramNeedsWarm(benchmark::State& state) {
    Installation& installation = InstallationOf(state);
    PatchIndex index(*installation.files, installation.install.gamePath());
    CheckMissionNeeds(index, installation.needs);
    for (auto _ : state) {
        const MissionAddonNames read = NamesOf(installation);
        if (!Answered(CheckMissionNeeds(index, read.names, read.banks))) {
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
    const Installation& installation = InstallationOf(state);
    std::string buffer(64 * 1024, '\0');
    for (auto _ : state) {
        ReadMission(installation, buffer);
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
    const Installation& installation = InstallationOf(state);
    std::string buffer(64 * 1024, '\0');
    for (auto _ : state) {
        ReadMission(installation, buffer);
        benchmark::DoNotOptimize(ListFolder(installation));
        for (const auto& archive : installation.archives) {
            struct stat info {};
            benchmark::DoNotOptimize(::stat(archive.host.c_str(), &info));
        }
    }
}

void Sizes(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"archives", "published"})
        ->Args({1000, 0})
        ->Args({1000, 1})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

BENCHMARK(ProgramNeedsCold)->Name("Program/MissionNeedsCold")->Apply(Sizes);
BENCHMARK(BareNeedsCold)->Name("Bare/MissionNeedsCold")->Apply(Sizes);
BENCHMARK(ProgramNeedsWarm)->Name("Program/MissionNeedsWarm")->Apply(Sizes);
BENCHMARK(BareNeedsWarm)->Name("Bare/MissionNeedsWarm")->Apply(Sizes);

}  // namespace
}  // namespace harrowgate::bench
