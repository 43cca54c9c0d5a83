// The file work of both programs against the bare system calls it cannot avoid, in pairs of the
// same name: Program/... is the program's own operation, Bare/... a plain loop of those calls on
// the same fixture. The program keeps its file layer between operations, as a running window does.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "addon_template.h"
#include "bench_install.h"
#include "fake_install.h"
#include "file_ops.h"
#include "save_rotation.h"
#include "temp_folder.h"

namespace harrowgate::bench {
namespace {

namespace fs = std::filesystem;

class FixedClock final : public SaveClock {
  public:
    TimeOfDay Now() const override { return {14, 5}; }
    std::string TimeSeparator() const override { return ":"; }
};

// One installation per size, made once and kept for the whole run.
struct Campaign {
    explicit Campaign(int backups) : backups(backups) {
        WriteNumbered(folder(), "save", ".fps", backups);
        std::FILE* save = std::fopen((folder() / "save.fps").c_str(), "w");
        if (save != nullptr) std::fclose(save);
        files = MakeSystemFileOps();
    }
    fs::path folder() const { return install.campaigns() / "1985"; }
    // The folder as the program knows it, and as the system does through the drive link.
    std::string windowsFolder() const {
        return install.gamePath() + "\\Users\\Ranger\\Saved\\campaigns\\1985";
    }
    std::string hostFolder() const {
        return (install.prefix() / "dosdevices" / "c:" / "Program Files" / "Codemasters" /
                "Operation Flashpoint" / "Users" / "Ranger" / "Saved" / "campaigns" / "1985")
            .string();
    }
    // Puts the current save back, as the game writes a new one between key presses.
    void Reset() const {
        const fs::path moved = folder() / ("save" + std::to_string(backups + 1) + ".fps");
        if (fs::exists(moved)) fs::rename(moved, folder() / "save.fps");
    }

    int backups;
    fixtures::TempFolder temp;
    fixtures::FakeInstall install{temp.path()};
    std::unique_ptr<FileOps> files;
};

Campaign& CampaignOf(int backups) {
    static std::map<int, std::unique_ptr<Campaign>> made;
    auto& campaign = made[backups];
    if (!campaign) campaign = std::make_unique<Campaign>(backups);
    return *campaign;
}

void ProgramBackupSave(benchmark::State& state) {
    const Campaign& campaign = CampaignOf(static_cast<int>(state.range(0)));
    const FixedClock clock;
    const SaveRotation rotation(*campaign.files, clock);
    const std::string folder = campaign.windowsFolder();
    for (auto _ : state) {
        state.PauseTiming();
        campaign.Reset();
        state.ResumeTiming();
        if (rotation.BackupSave(folder).number != campaign.backups + 1) {
            state.SkipWithError("the backup did not take the first free number");
            break;
        }
    }
}

void BareBackupSave(benchmark::State& state) {
    const Campaign& campaign = CampaignOf(static_cast<int>(state.range(0)));
    const std::string folder = campaign.hostFolder();
    const std::string save = folder + "/save.fps";
    for (auto _ : state) {
        state.PauseTiming();
        campaign.Reset();
        state.ResumeTiming();
        struct stat info {};
        if (::stat(save.c_str(), &info) != 0) continue;
        int number = 1;
        while (::stat((folder + "/save" + std::to_string(number) + ".fps").c_str(), &info) == 0) {
            ++number;
        }
        std::rename(save.c_str(), (folder + "/save" + std::to_string(number) + ".fps").c_str());
    }
}

// Addons named addon1 ... addonN, the first half active; loads alternate between templates
// naming one half and the other, so every load switches all of them.
struct AddonFolder {
    explicit AddonFolder(int count) : count(count) {
        WriteNumbered(install.addons(), "addon", ".pbo", count / 2);
        for (int number = count / 2 + 1; number <= count; ++number) {
            std::FILE* file = std::fopen(
                (install.addons() / ("addon" + std::to_string(number) + ".pbx")).c_str(), "w");
            if (file != nullptr) std::fclose(file);
        }
        for (int number = 1; number <= count; ++number) {
            halves[number <= count / 2 ? 0 : 1].push_back("addon" + std::to_string(number) +
                                                          ".pbo");
        }
        files = MakeSystemFileOps();
        catalogue = std::make_unique<AddonCatalogue>(*files, install.gamePath());
    }
    std::string hostFolder() const {
        return (install.prefix() / "dosdevices" / "c:" / "Program Files" / "Codemasters" /
                "Operation Flashpoint" / "AddOns")
            .string();
    }

    int count;
    int active = 0;  // the half now active
    std::vector<std::string> halves[2];
    fixtures::TempFolder temp;
    fixtures::FakeInstall install{temp.path()};
    std::unique_ptr<FileOps> files;
    std::unique_ptr<AddonCatalogue> catalogue;
};

AddonFolder& AddonFolderOf(int count) {
    static std::map<int, std::unique_ptr<AddonFolder>> made;
    auto& folder = made[count];
    if (!folder) folder = std::make_unique<AddonFolder>(count);
    return *folder;
}

void ProgramTemplateLoad(benchmark::State& state) {
    AddonFolder& addons = AddonFolderOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        DeactivateAllAddons(*addons.catalogue, addons.halves[addons.active]);
        const std::string missing = ActivateTemplateAddons(
            *addons.catalogue, addons.halves[1 - addons.active], TemplateMode::Plain);
        addons.active = 1 - addons.active;
        if (!missing.empty()) {
            state.SkipWithError("the template load missed addons");
            break;
        }
    }
}

void BareTemplateLoad(benchmark::State& state) {
    AddonFolder& addons = AddonFolderOf(static_cast<int>(state.range(0)));
    const std::string folder = addons.hostFolder() + "/";
    for (auto _ : state) {
        for (const auto& name : addons.halves[addons.active]) {
            const std::string off = name.substr(0, name.size() - 1) + "x";
            std::rename((folder + name).c_str(), (folder + off).c_str());
        }
        for (const auto& name : addons.halves[1 - addons.active]) {
            const std::string off = name.substr(0, name.size() - 1) + "x";
            std::rename((folder + off).c_str(), (folder + name).c_str());
        }
        addons.active = 1 - addons.active;
    }
}

void ProgramListFiles(benchmark::State& state) {
    AddonFolder& addons = AddonFolderOf(static_cast<int>(state.range(0)));
    const std::string folder = addons.catalogue->ManagedFolder();
    for (auto _ : state) {
        const FileList list = addons.files->ListFiles(folder, "*");
        if (list.names.size() != static_cast<std::size_t>(addons.count)) {
            state.SkipWithError("the listing is short");
            break;
        }
        benchmark::DoNotOptimize(list.names.data());
    }
}

void BareListFiles(benchmark::State& state) {
    AddonFolder& addons = AddonFolderOf(static_cast<int>(state.range(0)));
    const std::string folder = addons.hostFolder();
    for (auto _ : state) {
        std::vector<std::string> names;
        DIR* dir = ::opendir(folder.c_str());
        while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
        ::closedir(dir);
        benchmark::DoNotOptimize(names.data());
    }
}

// The first use in a run: a new file layer, which reads the folder (and each file's attributes).
void FirstProgramListFiles(benchmark::State& state) {
    AddonFolder& addons = AddonFolderOf(static_cast<int>(state.range(0)));
    const std::string folder = addons.catalogue->ManagedFolder();
    // Other benchmarks point WINEPREFIX elsewhere; a new file layer reads it.
    ::setenv("WINEPREFIX", addons.install.prefix().c_str(), 1);
    for (auto _ : state) {
        state.PauseTiming();
        auto files = MakeSystemFileOps();
        state.ResumeTiming();
        if (files->ListFiles(folder, "*").names.size() != static_cast<std::size_t>(addons.count)) {
            state.SkipWithError("the listing is short");
            break;
        }
        state.PauseTiming();
        files.reset();  // letting go of the kernel's watch is an exit cost, not a listing's
        state.ResumeTiming();
    }
}

void Sizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(ProgramBackupSave)->Name("Program/BackupSave")->Apply(Sizes);
BENCHMARK(BareBackupSave)->Name("Bare/BackupSave")->Apply(Sizes);
BENCHMARK(ProgramTemplateLoad)->Name("Program/TemplateLoad")->Apply(Sizes);
BENCHMARK(BareTemplateLoad)->Name("Bare/TemplateLoad")->Apply(Sizes);
BENCHMARK(ProgramListFiles)->Name("Program/ListFiles")->Apply(Sizes);
BENCHMARK(BareListFiles)->Name("Bare/ListFiles")->Apply(Sizes);
BENCHMARK(FirstProgramListFiles)->Name("First/ListFiles")->Apply(Sizes);

}  // namespace
}  // namespace harrowgate::bench
