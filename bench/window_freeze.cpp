// How long the windows stop answering during their longest work, at a given number of files:
// a 5 ms timer ticks throughout, and the longest gap between its ticks is the freeze the player
// would see. The windows run offscreen on real files.
//   window_freeze [files]     (default 30000)
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "addon_manager/qt/main_window.h"
#include "bench_install.h"
#include "drive_list.h"
#include "fake_install.h"
#include "file_list_box.h"
#include "folder_opener.h"
#include "key_state.h"
#include "recording_prompts.h"
#include "save_manager/qt/main_window.h"
#include "temp_folder.h"

namespace harrowgate::bench {
namespace {

// Runs `work` from the event loop and reports its duration and the longest gap between ticks.
void Measure(const char* what, const std::function<void()>& work) {
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });
    qint64 duration = 0;
    QTimer::singleShot(0, [&] {
        clock.start();
        ticker.start();
        work();
        duration = clock.elapsed();
        QTimer::singleShot(20, [&] { QCoreApplication::exit(); });
    });
    QApplication::exec();
    std::printf("%-44s %6lld ms in all, longest freeze %5lld ms\n", what,
                static_cast<long long>(duration), static_cast<long long>(longest));
}

class AlwaysPressed final : public KeyState {
  public:
    bool Pressed(int key) override { return key == wanted; }
    void Poll() override {}
    bool Available() const override { return true; }
    int wanted = 0;
};

class NoOpener final : public FolderOpener {
  public:
    bool OpenFolder(const std::string&) override { return true; }
};

class FixedClock final : public SaveClock {
  public:
    TimeOfDay Now() const override { return {14, 5}; }
    std::string TimeSeparator() const override { return ":"; }
};

void AddonWindow(int files) {
    fixtures::TempFolder temp;
    const fixtures::FakeInstall install(temp.path());
    WriteNumbered(install.addons(), "first", ".pbo", files / 2);
    WriteNumbered(install.addons(), "second", ".pbx", files - files / 2);
    std::string names;
    for (int number = 1; number <= files - files / 2; ++number)
        names += "second" + std::to_string(number) + ".pbo\r\n";
    fixtures::WriteFile(temp.path() / "mission.txt", names + "\r\n");
    const auto fileOps = MakeSystemFileOps();
    fixtures::RecordingPrompts prompts;
    quellar::MainWindow window(*fileOps, prompts);
    if (!window.form().Form_Load()) std::exit(1);
    window.show();
    auto* active = window.findChild<FileListBox*>("PBO0");
    const std::string count = std::to_string(files / 2);
    Measure(("Quellar: ----> on " + count + " selected").c_str(), [&] {
        active->selectAll();
        window.form().cmd_Click(2);
    });
    auto* inactive = window.findChild<FileListBox*>("PBO1");
    Measure(("Quellar: <---- on " + std::to_string(inactive->count()) + " selected").c_str(), [&] {
        inactive->selectAll();
        window.form().cmd_Click(3);
    });
    prompts.fileAnswers.push_back((temp.path() / "mission.txt").string());
    Measure(("Quellar: Load naming " + std::to_string(files - files / 2)).c_str(),
            [&] { window.form().cmd_Click(0); });
}

void SaveWindow(int files) {
    fixtures::TempFolder temp;
    const fixtures::FakeInstall install(temp.path());
    WriteNumbered(install.campaigns(), "save", ".fps", files);
    fixtures::WriteFile(install.campaigns() / "save.fps");
    const auto fileOps = MakeSystemFileOps();
    fixtures::RecordingPrompts prompts;
    AlwaysPressed keys;
    const FixedClock clock;
    NoOpener opener;
    brisvane::MainWindow window({*fileOps, prompts, keys, clock, opener, SystemDrives(*fileOps)});
    if (!window.form().Form_Load()) std::exit(1);
    window.show();
    const std::string count = std::to_string(files);
    keys.wanted = kVirtualKeyScrollLock;
    Measure(("Brisvane: SCROLL LOCK with " + count + " backups").c_str(),
            [&] { window.form().Timer1_Timer(); });
    fixtures::WriteFile(install.campaigns() / "save.fps");
    keys.wanted = kVirtualKeyPause;
    Measure(("Brisvane: PAUSE with " + count + " backups").c_str(),
            [&] { window.form().Timer1_Timer(); });
}

}  // namespace
}  // namespace harrowgate::bench

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 30000;
    harrowgate::bench::AddonWindow(files);
    harrowgate::bench::SaveWindow(files);
    return 0;
}
