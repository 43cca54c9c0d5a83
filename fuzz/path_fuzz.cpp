#include <dirent.h>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "file_ops.h"
#include "fuzz_targets.h"
#include "name_matching.h"

namespace harrowgate::fuzz {
namespace {

namespace fs = std::filesystem;

// A small prefix made once per process: drive C with a game folder, and files beside the drive
// that no Windows path may reach. Under TMPDIR, which scripts/fuzz.sh points at a folder of the
// run's own that it removes even after a killed run; the pid names the process a folder left by
// a crash belonged to.
struct Prefix {
    Prefix() {
        const std::string name = "harrowgate-fuzz-" + std::to_string(::getpid()) + "-XXXXXX";
        std::string folder = (fs::temp_directory_path() / name).string();
        Check(::mkdtemp(folder.data()) != nullptr, "a temporary folder");
        root = folder;
        prefix = root / "prefix";
        drive = prefix / "drive_c";
        addons = drive / "Game" / "AddOns";
        fs::create_directories(prefix / "dosdevices");
        fs::create_directories(addons);
        fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
        for (const auto& file :
             {prefix / "system.reg", prefix / "outside.txt", drive / "inside.txt"})
            Touch(file);
        ::setenv("WINEPREFIX", prefix.c_str(), 1);
        files = MakeSystemFileOps();
        driveRoot = fs::canonical(drive).string();
    }
    ~Prefix() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    static void Touch(const fs::path& file) {
        const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
    }

    fs::path root;
    fs::path prefix;
    fs::path drive;
    fs::path addons;
    std::string driveRoot;
    std::unique_ptr<FileOps> files;
};

Prefix& Fixture() {
    static Prefix prefix;
    return prefix;
}

const char* const kNames[] = {"a.pbo",     "B.PBO",    "A.pbx",          "save.fps",
                              "SAVE1.FPS", ".dot.pbo", "n\xc3\xa4m.pbo", "N\xc3\x84M.PBX"};
constexpr std::size_t kNameCount = sizeof kNames / sizeof kNames[0];
const std::string kAddons = "C:\\Game\\AddOns";

// What a listing must say: the folder's ordinary files that are neither dot-names nor hidden.
std::vector<std::string> Truth(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> keyed;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        char value[16] = {};
        const bool hidden =
            ::getxattr(entry.path().c_str(), "user.DOSATTRIB", value, sizeof value - 1) > 0 &&
            (std::strtoul(value + 2, nullptr, 16) & 0x6) != 0;
        if (entry.is_regular_file() && !name.starts_with('.') && !hidden)
            keyed.emplace_back(FoldCase(name), name);
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::string> names;
    for (auto& item : keyed) names.push_back(std::move(item.second));
    return names;
}

void Query(FileOps& files, const std::string& path, const std::string& driveRoot) {
    // A path ends at its first NUL, as the Windows API reads it.
    const std::string read = path.substr(0, path.find('\0'));
    const bool presentAgrees = files.FilePresent(path) == files.FilePresent(read);
    const bool folderAgrees = files.FolderExists(path) == files.FolderExists(read);
    const FileList list = files.ListFiles(path, "*");
    const FileList listRead = files.ListFiles(read, "*");
    const auto native = files.NativeFolder(path);
    const bool exists = files.FolderExists(path);
    // Two reads a moment apart agree only where nobody else changes the folder in between: on
    // drive C, which is this process's alone. Relative and rooted paths reach folders others
    // write to (the current folder, where libFuzzer puts its logs and findings; /tmp), so they
    // are only taken through the calls.
    const char letter = static_cast<char>(read.empty() ? 0 : read[0] | 0x20);
    if (read.size() < 2 || read[1] != ':' || letter < 'a' || letter > 'z') return;
    Check(presentAgrees, "presence ends at the NUL");
    Check(folderAgrees, "a folder ends at the NUL");
    Check(list.ok == listRead.ok && list.names == listRead.names, "a listing ends at the NUL");
    Check(native.has_value() == exists, "a folder that exists has a place");
    Check(list.ok == native.has_value(), "a folder that lists exists");
    // Through a drive letter only the drive's own folders are reached.
    if (native) {
        Check(letter == 'c', "only drive C exists");
        Check(*native == driveRoot || native->starts_with(driveRoot + "/"),
              "a drive path stays inside its drive");
    }
}

}  // namespace

int PathInput(const std::uint8_t* data, std::size_t size) {
    Prefix& fixture = Fixture();
    FileOps& files = *fixture.files;
    // The same start for every input: two addons. The kept listings must follow.
    for (const auto& entry : fs::directory_iterator(fixture.addons)) fs::remove(entry.path());
    Prefix::Touch(fixture.addons / "a.pbo");
    Prefix::Touch(fixture.addons / "B.PBO");

    std::size_t at = 0;
    auto next = [&] { return at < size ? data[at++] : std::uint8_t{0}; };
    for (int step = 0; step < 32 && at < size; ++step) {
        const std::uint8_t op = next() % 8;
        const char* name = kNames[next() % kNameCount];
        const char* other = kNames[next() % kNameCount];
        const fs::path file = fixture.addons / name;
        switch (op) {
            case 0: {  // a path of the input's own
                const std::size_t length = std::min<std::size_t>(next(), size - at);
                Query(files, std::string(reinterpret_cast<const char*>(data) + at, length),
                      fixture.driveRoot);
                at += length;
                break;
            }
            case 1:  // another program makes a file...
                Prefix::Touch(file);
                break;
            case 2:  // ...removes one...
                ::unlink(file.c_str());
                break;
            case 3:  // ...hides or shows one, as Wine's attrib does...
                ::setxattr(file.c_str(), "user.DOSATTRIB", next() % 2 ? "0x2" : "0x20", 4, 0);
                break;
            case 4:  // ...or renames one over another
                ::rename(file.c_str(), (fixture.addons / other).c_str());
                break;
            case 5:
                (void)files.Rename(kAddons + "\\" + name, kAddons + "\\" + other);
                break;
            case 6:
                (void)files.Delete(kAddons + "\\" + name);
                break;
            default:
                (void)files.FilePresent(kAddons + "\\" + name);
                break;
        }
    }
    // Whatever happened, what the file layer says is what the folder holds.
    const FileList list = files.ListFiles(kAddons, "*");
    Check(list.ok && list.names == Truth(fixture.addons), "the kept listing is true");
    for (const char* name : kNames) {
        const bool present = std::find_if(list.names.begin(), list.names.end(), [&](const auto& n) {
                                 return EqualsIgnoringCase(n, name);
                             }) != list.names.end();
        Check(files.FilePresent(kAddons + "\\" + name) == present, "presence agrees with the list");
    }
    return 0;
}

}  // namespace harrowgate::fuzz
