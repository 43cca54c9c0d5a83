// The drives off Windows: the root, the Wine prefix's drive letters, home and removable media.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "drives.h"

namespace harrowgate {
namespace {

// Appends a slash only when missing: "/mnt/data" becomes "/mnt/data/", while "/" stays "/".
std::string WithSeparator(std::string path) {
    if (!path.ends_with('/')) path += '/';
    return path;
}

// HOME when it is set and not empty, else the password entry of the real user id, else the root.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr) return user->pw_dir;
    return "/";
}

// The mount table writes a space as \040, a tab as \011 and so on.
std::string Unescape(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Only a backslash followed by three octal digits is decoded, so "USB\040Stick" gives "USB
        // Stick"; any other backslash is copied as it is.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string::npos) {
                out.push_back(static_cast<char>(std::stoi(digits, nullptr, 8)));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

std::vector<std::string> RemovableMounts() {
    std::vector<std::string> mounts;
    std::ifstream table("/proc/self/mounts");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string device, where;
        // A line with fewer than two fields is skipped; only the device and the mount point are
        // read.
        if (!(fields >> device >> where)) continue;
        // The slash is added before the test, so a mount at /mnt itself matches "/mnt/" too.
        const std::string root = WithSeparator(Unescape(where));
        if (root.starts_with("/media/") || root.starts_with("/run/media/") ||
            root.starts_with("/mnt/")) {
            mounts.push_back(root);
        }
    }
    return mounts;
}

}  // namespace

std::vector<Drive> SystemDrives(FileOps& files, const std::string& location) {
    // The root always comes first; drive letters c to z follow, skipping any that does not resolve
    // or that resolves to the root already listed.
    std::vector<Drive> drives{{"/", "/", ""}};
    for (char letter = 'c'; letter <= 'z'; ++letter) {
        const auto native = files.NativeFolder(std::string(1, letter) + ":\\");
        if (native && *native != "/") {
            const std::string root = WithSeparator(*native);
            drives.push_back({std::string(1, letter) + ": (" + location + ")", root, root});
        }
    }
    drives.push_back({"~ (home)", WithSeparator(HomeFolder()), ""});
    for (const std::string& root : RemovableMounts()) {
        // The last folder of the mount names the drive: "/run/media/a/USB/" becomes "USB".
        const std::string name = root.substr(0, root.size() - 1);
        drives.push_back({name.substr(name.find_last_of('/') + 1), root, root});
    }
    return drives;
}

}  // namespace harrowgate
