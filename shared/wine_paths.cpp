#include "wine_paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstdlib>
#include <memory>

#include "file_ops.h"
#include "name_matching.h"

namespace harrowgate {
namespace {

constexpr std::size_t kMaxListings = 64;
std::size_t directoryReads = 0;

std::optional<struct stat> StatPath(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return info;
}

std::vector<std::string> SplitComponents(const std::string& path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!current.empty()) parts.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

bool HasDriveLetter(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

// Wine keeps DOS attributes as Samba does: the text "0x<hex>" in user.DOSATTRIB.
bool HasHiddenAttribute(const std::string& path) {
    constexpr unsigned long kHiddenOrSystem = 0x2 | 0x4;
    char value[32] = {};
    const ssize_t size = ::getxattr(path.c_str(), "user.DOSATTRIB", value, sizeof(value) - 1);
    if (size <= 2 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) return false;
    return (std::strtoul(value + 2, nullptr, 16) & kHiddenOrSystem) != 0;
}

bool IsHidden(const std::string& folder, const std::string& name) {
    return name.starts_with('.') || HasHiddenAttribute(Join(folder, name));
}

// Setting an attribute does not change the folder, so a kept listing cannot know it: the
// hidden flag is read afresh whenever an entry is handed out.
DirectoryEntry Fresh(const std::string& folder, DirectoryEntry entry) {
    entry.hidden = IsHidden(folder, entry.name);
    return entry;
}

}  // namespace

std::size_t DirectoryReadCount() {
    return directoryReads;
}

std::optional<DirectoryEntry> StatEntry(const std::string& folder, const std::string& name) {
    const auto info = StatPath(Join(folder, name));
    if (!info) return std::nullopt;
    return DirectoryEntry{name,
                          S_ISREG(info->st_mode),
                          S_ISDIR(info->st_mode),
                          IsHidden(folder, name),
                          info->st_dev,
                          info->st_ino};
}

bool WinePaths::Stamp::operator==(const Stamp& other) const {
    return device == other.device && inode == other.inode &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

WinePaths::WinePaths(std::string prefix) : prefix_(std::move(prefix)) {}

WinePaths::Listing* WinePaths::CurrentListing(const std::string& folder) {
    const auto info = StatPath(folder);
    if (!info || !S_ISDIR(info->st_mode)) {
        listings_.erase(folder);
        return nullptr;
    }
    const Stamp stamp{info->st_dev, info->st_ino, info->st_mtim};
    if (auto found = listings_.find(folder); found != listings_.end()) {
        if (found->second.stamp == stamp) return &found->second;
        listings_.erase(found);
    }
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return nullptr;
    ++directoryReads;
    if (listings_.size() >= kMaxListings) listings_.clear();
    Listing listing;
    listing.stamp = stamp;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // The hidden flag is read when the entry is handed out (see Fresh).
        DirectoryEntry item{
            name,        entry->d_type == DT_REG, entry->d_type == DT_DIR, false, info->st_dev,
            entry->d_ino};
        // Links and file systems that do not report types need a look at the target.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            const auto target = StatEntry(folder, name);
            if (!target) continue;
            item = *target;
        }
        listing.namesByFolded.emplace(FoldCase(name), name);
        listing.byName.emplace(name, std::move(item));
    }
    return &listings_.insert_or_assign(folder, std::move(listing)).first->second;
}

std::vector<DirectoryEntry> WinePaths::FindAllCases(const std::string& folder,
                                                    const std::string& name) {
    std::vector<DirectoryEntry> found;
    const Listing* listing = CurrentListing(folder);
    if (listing == nullptr) return found;
    const auto [first, last] = listing->namesByFolded.equal_range(FoldCase(name));
    for (auto it = first; it != last; ++it) {
        found.push_back(Fresh(folder, listing->byName.at(it->second)));
    }
    return found;
}

std::optional<DirectoryEntry> WinePaths::FindEntry(const std::string& folder,
                                                   const std::string& name) {
    if (auto exact = StatEntry(folder, name)) return exact;
    auto matches = FindAllCases(folder, name);
    if (matches.empty()) return std::nullopt;
    return matches.front();
}

std::optional<std::vector<DirectoryEntry>> WinePaths::ListEntries(const std::string& folder) {
    const Listing* listing = CurrentListing(folder);
    if (listing == nullptr) return std::nullopt;
    std::vector<DirectoryEntry> entries;
    entries.reserve(listing->byName.size());
    for (const auto& [name, entry] : listing->byName) entries.push_back(Fresh(folder, entry));
    return entries;
}

void WinePaths::NoteRemoved(const std::string& folder, const std::string& name) {
    auto found = listings_.find(folder);
    if (found == listings_.end()) return;
    Listing& listing = found->second;
    listing.byName.erase(name);
    const auto [first, last] = listing.namesByFolded.equal_range(FoldCase(name));
    for (auto it = first; it != last; ++it) {
        if (it->second == name) {
            listing.namesByFolded.erase(it);
            break;
        }
    }
    const auto info = StatPath(folder);
    if (!info) {
        listings_.erase(found);
        return;
    }
    listing.stamp = Stamp{info->st_dev, info->st_ino, info->st_mtim};
}

void WinePaths::NoteAdded(const std::string& folder, const std::string& name) {
    auto found = listings_.find(folder);
    if (found == listings_.end()) return;
    const auto entry = StatEntry(folder, name);
    const auto info = StatPath(folder);
    if (!entry || !info) {
        listings_.erase(found);
        return;
    }
    Listing& listing = found->second;
    if (listing.byName.insert_or_assign(name, *entry).second) {
        listing.namesByFolded.emplace(FoldCase(name), name);
    }
    listing.stamp = Stamp{info->st_dev, info->st_ino, info->st_mtim};
}

std::optional<std::string> WinePaths::ResolveComponents(const std::string& path, bool keepLast,
                                                        std::string* last) {
    std::string base;
    std::string rest = path;
    if (HasDriveLetter(path)) {
        const auto drive = FindEntry(prefix_ + "/dosdevices",
                                     std::string(1, static_cast<char>(path[0] | 0x20)) + ":");
        if (!drive || !drive->directory) return std::nullopt;
        base = prefix_ + "/dosdevices/" + drive->name;
        rest = path.substr(2);
    } else if (!path.empty() && (path[0] == '/' || path[0] == '\\')) {
        base = "/";
    } else {
        base = ".";
    }
    std::vector<std::string> parts = SplitComponents(rest);
    if (keepLast) {
        if (parts.empty()) return std::nullopt;
        *last = parts.back();
        parts.pop_back();
        if (*last == "." || *last == "..") return std::nullopt;
    }
    std::vector<std::string> resolved;
    auto current = [&] {
        std::string folder = base;
        for (const auto& part : resolved) folder = Join(folder, part);
        return folder;
    };
    for (const auto& part : parts) {
        if (part == ".") continue;
        if (part == "..") {
            if (!resolved.empty()) resolved.pop_back();
            continue;
        }
        const std::string folder = current();
        auto entry = StatEntry(folder, part);
        if (!entry || !entry->directory) {
            entry.reset();
            for (const auto& candidate : FindAllCases(folder, part)) {
                if (candidate.directory) entry = candidate;
            }
        }
        if (!entry) return std::nullopt;
        resolved.push_back(entry->name);
    }
    const std::string folder = current();
    const auto info = StatPath(folder);
    if (!info || !S_ISDIR(info->st_mode)) return std::nullopt;
    return folder;
}

std::optional<std::string> WinePaths::ResolveFolder(const std::string& path) {
    return ResolveComponents(path, false, nullptr);
}

ParentAndName WinePaths::ResolveParent(const std::string& path) {
    ParentAndName result;
    auto folder = ResolveComponents(path, true, &result.name);
    if (!folder) return {};
    result.ok = true;
    result.folder = std::move(*folder);
    return result;
}

}  // namespace harrowgate
