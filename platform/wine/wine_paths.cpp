/*
 * Keeps case-insensitive listings of host folders, so that Windows-style paths can be resolved
 * inside a Wine prefix even when the spelling on disk differs in case. Each listing holds an
 * O_PATH handle to its folder, a stamp (device, inode, modification time) and, when inotify works,
 * a watch. Begin starts an operation; within it, CurrentListing trusts a listing it has already
 * checked, and otherwise drains queued events or compares stamps before rescanning. Drain applies
 * the events: paired renames move kept entries, other changes re-read the named entries, and an
 * overflow drops everything. ResolveFolder walks each component through these listings, mapping a
 * drive letter through dosdevices and keeping absolute answers; NoteAdded and NoteRemoved keep
 * unwatched listings in step with the program's own changes.
 */
#include "wine_paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

#include "file_ops.h"
#include "name_matching.h"

namespace harrowgate {
namespace {

// When this many listings are kept, the next Scan drops all of them rather than evicting a single
// one.
constexpr std::size_t kMaxListings = 64;
// At this many kept resolutions, the whole map is cleared before the next one is added.
constexpr std::size_t kMaxResolved = 256;
// Events that change which names a folder holds or their attributes, plus the folder itself going
// away; IN_ONLYDIR makes the watch fail when the path is not a folder.
constexpr std::uint32_t kWatched = IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Counts each folder actually read by Scan; DirectoryReadCount reports it.
std::size_t directoryReads = 0;

// Follows links, so a link to a folder reports as a folder.
std::optional<struct stat> StatPath(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return info;
}

// The Windows API reads a path as a C string, up to its first NUL; so must the resolver, or a
// ".." before the NUL would be taken as a name while the system call, which stops there, climbs.
std::string AsWindowsReads(const std::string& path) {
    return path.substr(0, path.find('\0'));
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Either separator splits, and empty parts are dropped, so "\\a//b\\" gives {"a", "b"}.
std::vector<std::string> SplitComponents(const std::string& path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (IsSeparator(c)) {
            if (!current.empty()) parts.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

// Only an ASCII letter followed by a colon; nothing after the colon is checked, so "c:" and
// "Z:foo" both match.
bool HasDriveLetter(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}

// Avoids a doubled separator at the root: Join("/", "usr") gives "/usr".
std::string Join(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

// Linux 6.13 reads an attribute relative to a folder's handle, without walking the folder's path
// again for each file; the number is the same on every architecture's unified table.
#ifndef SYS_getxattrat
#define SYS_getxattrat 464
#endif
// The argument block handed by pointer, together with its size, to the getxattrat call.
struct XattrArgs {
    std::uint64_t value;
    std::uint32_t size;
    std::uint32_t flags;
};
// Once set, every later read goes straight to the path-based getxattr; atomic so that any thread
// may set and read it.
std::atomic<bool> noGetxattrat{false};

// Returns the attribute's length or -1 with errno, as getxattr does. Only ENOSYS and EPERM are
// taken to mean the call is unavailable; any other error, such as a missing attribute, is returned
// as it is.
ssize_t ReadDosAttribute(int folderHandle, const std::string& folder, const std::string& name,
                         char* value, std::size_t size) {
    if (folderHandle >= 0 && !noGetxattrat.load(std::memory_order_relaxed)) {
        XattrArgs args{reinterpret_cast<std::uintptr_t>(value), static_cast<std::uint32_t>(size),
                       0};
        const long read = ::syscall(SYS_getxattrat, folderHandle, name.c_str(), 0, "user.DOSATTRIB",
                                    &args, sizeof args);
        // An older kernel, or a sandbox that refuses calls it does not know.
        if (read >= 0 || (errno != ENOSYS && errno != EPERM)) return read;
        noGetxattrat.store(true, std::memory_order_relaxed);
    }
    return ::getxattr(Join(folder, name).c_str(), "user.DOSATTRIB", value, size);
}

// Wine keeps DOS attributes as Samba does: the text "0x<hex>" in user.DOSATTRIB. Sets
// `unsupported` when the file system keeps no user attributes at all. `folderHandle` is the
// folder opened, or -1.
bool HasHiddenAttribute(int folderHandle, const std::string& folder, const std::string& name,
                        bool* unsupported = nullptr) {
    constexpr unsigned long kHiddenOrSystem = 0x2 | 0x4;
    char value[32] = {};
    // One byte short of the buffer, so the zeroed last byte keeps the text terminated for strtoul.
    const ssize_t size = ReadDosAttribute(folderHandle, folder, name, value, sizeof(value) - 1);
    // Written only on failure: true for ENOTSUP, false for any other error such as a missing
    // attribute.
    if (size < 0 && unsupported != nullptr) *unsupported = errno == ENOTSUP;
    // At least one hex digit must follow "0x". Example: "0x22" gives 0x22 & 0x6 = 0x2, hidden;
    // "0x20" gives 0, not hidden.
    if (size <= 2 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) return false;
    return (std::strtoul(value + 2, nullptr, 16) & kHiddenOrSystem) != 0;
}

// Device and inode come from the stat given, which is the target's when a link was followed.
DirectoryEntry EntryFromStat(const std::string& name, const struct stat& info,
                             bool hiddenAttribute) {
    return DirectoryEntry{name,
                          S_ISREG(info.st_mode),
                          S_ISDIR(info.st_mode),
                          name.starts_with('.') || hiddenAttribute,
                          info.st_dev,
                          info.st_ino,
                          hiddenAttribute};
}

}  // namespace

std::size_t DirectoryReadCount() {
    return directoryReads;
}

// Reads by path with no folder handle; nothing when the name cannot be stat'ed.
std::optional<DirectoryEntry> StatEntry(const std::string& folder, const std::string& name) {
    const auto info = StatPath(Join(folder, name));
    if (!info) return std::nullopt;
    return EntryFromStat(name, *info, HasHiddenAttribute(-1, folder, name));
}

// Same folder, unchanged: device and inode, and the modification time to the nanosecond.
bool WinePaths::Stamp::operator==(const Stamp& other) const {
    return device == other.device && inode == other.inode &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

// If inotify_init1 fails, inotify_ is -1, the same as not watching; every later use checks for
// that.
WinePaths::WinePaths(std::string prefix, bool watchChanges)
    : prefix_(std::move(prefix)),
      inotify_(watchChanges ? ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC) : -1) {}

// Listings are dropped first because removing their watches needs the inotify handle still open.
WinePaths::~WinePaths() {
    DropAll();
    if (inotify_ >= 0) ::close(inotify_);
}

// A new operation number makes every listing's checkedIn stale, so each folder is checked again on
// first use; the event queue will be read once more.
void WinePaths::Begin() {
    ++operation_;
    drained_ = false;
}

void WinePaths::Drain() {
    if (drained_ || inotify_ < 0) return;
    drained_ = true;
    std::vector<Event> events;
    // Aligned so that events can be read in place from the buffer.
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t size = ::read(inotify_, buffer, sizeof buffer);
        if (size <= 0) break;
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // The kernel pads the name with NULs, so the string stops at the name's end.
            events.push_back({event->wd, event->mask, event->cookie,
                              event->len > 0 ? std::string(event->name) : std::string()});
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        // The kernel fills the buffer while events fit: room left for the longest means none
        // was waiting, and a second read is not needed.
        if (static_cast<std::size_t>(size) + sizeof(inotify_event) + NAME_MAX + 1 <= sizeof buffer)
            break;
    }
    if (events.empty()) return;
    // The events must come as FROM/TO pairs with matching cookies; a name that appears twice has
    // changed again and takes the slower path below.
    if (OnlyRenames(events)) {
        // A rename keeps the file and its attributes: the kept entry moves, nothing is read.
        for (std::size_t i = 0; i < events.size(); i += 2) Move(events[i], events[i + 1]);
        return;
    }
    // Anything else: the events say which names changed, the folder says what they are now
    // (a name may have changed again since its event was queued).
    std::set<std::pair<int, std::string>> changed;
    for (const Event& event : events) {
        // Events were lost, so no kept listing or resolution can be trusted.
        if (event.mask & IN_Q_OVERFLOW) {
            DropAll();
            return;
        }
        // The watch is gone, or its folder was moved, deleted or unmounted: every folder on that
        // watch is forgotten along with the resolutions leading to it.
        if (event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
            if (const auto found = foldersByWatch_.find(event.watch);
                found != foldersByWatch_.end()) {
                // A copy, because Forget erases from this same vector and may erase its map entry.
                for (const auto& folder : std::vector<std::string>(found->second)) Forget(folder);
            }
        } else if (!event.name.empty()) {
            changed.emplace(event.watch, event.name);
        }
    }
    // Runs after all forgetting, so a name on a forgotten watch is skipped by Reread.
    for (const auto& [watch, name] : changed) Reread(watch, name);
}

// Renames only, each name named once: this program's own renames, between two of its calls.
bool WinePaths::OnlyRenames(const std::vector<Event>& events) {
    // An odd count cannot be FROM/TO pairs.
    if (events.size() % 2 != 0) return false;
    std::set<std::pair<int, std::string>> names;
    for (std::size_t i = 0; i < events.size(); i += 2) {
        const Event& from = events[i];
        const Event& to = events[i + 1];
        if (!(from.mask & IN_MOVED_FROM) || !(to.mask & IN_MOVED_TO) || from.cookie != to.cookie ||
            from.name.empty() || to.name.empty() || !names.emplace(from.watch, from.name).second ||
            !names.emplace(to.watch, to.name).second) {
            return false;
        }
    }
    return true;
}

// Takes the entry out of every listing on the source watch and puts it, renamed, into every
// listing on the target watch. Device, inode and attribute carry over; only the hidden flag is
// recomputed for the new name.
void WinePaths::Move(const Event& from, const Event& to) {
    std::optional<DirectoryEntry> moved;
    if (const auto found = foldersByWatch_.find(from.watch); found != foldersByWatch_.end()) {
        for (const auto& folder : found->second) {
            Listing& listing = listings_.at(folder);
            if (const DirectoryEntry* entry = Exact(listing, from.name)) moved = *entry;
            Remove(listing, from.name);
            listing.changedByEvents = true;
        }
    }
    if (!moved) {
        Reread(to.watch, to.name);  // from a folder not kept
        return;
    }
    moved->name = to.name;
    moved->hidden = to.name.starts_with('.') || moved->hiddenAttribute;
    if (const auto found = foldersByWatch_.find(to.watch); found != foldersByWatch_.end()) {
        for (const auto& folder : found->second) {
            Listing& listing = listings_.at(folder);
            Insert(listing, *moved);
            listing.changedByEvents = true;
        }
    }
}

// Re-stats the name through each listing's handle, following links: gone means removed, otherwise
// the fresh entry replaces or joins the kept one. Setting changedByEvents lets CurrentListing
// accept the folder's new modification time without a rescan.
void WinePaths::Reread(int watch, const std::string& name) {
    const auto found = foldersByWatch_.find(watch);
    if (found == foldersByWatch_.end()) return;
    for (const auto& folder : found->second) {
        Listing& listing = listings_.at(folder);
        listing.changedByEvents = true;
        struct stat info {};
        if (::fstatat(listing.handle, name.c_str(), &info, 0) != 0) {
            Remove(listing, name);
            continue;
        }
        const bool attribute =
            listing.attributes && HasHiddenAttribute(listing.handle, folder, name);
        Insert(listing, EntryFromStat(name, info, attribute));
    }
}

// The entry with exactly this spelling among those that fold to the same key; nullptr when there
// is none.
DirectoryEntry* WinePaths::Exact(Listing& listing, const std::string& name) {
    const auto [first, last] = listing.byFolded.equal_range(FoldCase(name));
    for (auto it = first; it != last; ++it) {
        if (it->second.name == name) return &it->second;
    }
    return nullptr;
}

// Replacing an existing spelling leaves the ordered view valid, since its key and name are
// unchanged; only a new name invalidates it.
void WinePaths::Insert(Listing& listing, DirectoryEntry entry) {
    if (DirectoryEntry* kept = Exact(listing, entry.name)) {
        *kept = std::move(entry);
        return;
    }
    std::string folded = FoldCase(entry.name);
    listing.byFolded.emplace(std::move(folded), std::move(entry));
    listing.orderedCurrent = false;
}

// Only the exact spelling goes; other case variants stay.
void WinePaths::Remove(Listing& listing, const std::string& name) {
    const auto [first, last] = listing.byFolded.equal_range(FoldCase(name));
    for (auto it = first; it != last; ++it) {
        if (it->second.name == name) {
            listing.byFolded.erase(it);
            listing.orderedCurrent = false;
            return;
        }
    }
}

// Two paths to the same folder get the same inotify watch, so the watch is removed only when the
// last folder sharing it is dropped. Clearing lastListing_ keeps it from pointing at the erased
// listing.
void WinePaths::Drop(const std::string& folder) {
    const auto found = listings_.find(folder);
    if (found == listings_.end()) return;
    Listing& listing = found->second;
    if (listing.watch >= 0) {
        auto& sharing = foldersByWatch_[listing.watch];
        std::erase(sharing, folder);
        if (sharing.empty()) {
            foldersByWatch_.erase(listing.watch);
            ::inotify_rm_watch(inotify_, listing.watch);
        }
    }
    if (listing.handle >= 0) ::close(listing.handle);
    if (lastListing_ == &listing) lastListing_ = nullptr;
    listings_.erase(found);
}

// All kept resolutions go too.
void WinePaths::DropAll() {
    while (!listings_.empty()) Drop(listings_.begin()->first);
    resolved_.clear();
}

// Also erases every kept resolution that led to this folder.
void WinePaths::Forget(const std::string& folder) {
    Drop(folder);
    std::erase_if(resolved_, [&](const auto& item) { return item.second == folder; });
}

// Returns a listing checked in this operation, or nullptr when the folder cannot be opened or
// read. The first test skips the map lookup when the same folder is asked for twice in a row.
WinePaths::Listing* WinePaths::CurrentListing(const std::string& folder) {
    Drain();
    if (lastListing_ != nullptr && lastListing_->checkedIn == operation_ && lastFolder_ == folder)
        return lastListing_;
    if (auto found = listings_.find(folder); found != listings_.end()) {
        Listing& listing = found->second;
        lastFolder_ = folder;
        lastListing_ = &listing;
        if (listing.checkedIn == operation_) return &listing;
        // Watched, a move or removal of the folder itself is reported; unwatched, only the
        // path tells whether it still leads to the same folder.
        struct stat info {};
        // st_nlink of zero means the folder was deleted while the handle still held it; a path
        // that now leads to something other than a folder fails too.
        const bool same = listing.watch >= 0 ? ::fstat(listing.handle, &info) == 0
                                             : ::stat(folder.c_str(), &info) == 0;
        if (same && info.st_nlink > 0 && S_ISDIR(info.st_mode)) {
            const Stamp now{info.st_dev, info.st_ino, info.st_mtim};
            // A change the kernel did not report (a network file system) means a new scan.
            if (now == listing.stamp || (listing.watch >= 0 && listing.changedByEvents)) {
                listing.stamp = now;
                listing.changedByEvents = false;
                listing.checkedIn = operation_;
                return &listing;
            }
        }
        // Dropped before Scan so that the fresh listing does not inherit the stale entries.
        Drop(folder);
    }
    return Scan(folder);
}

// The listing reads through a descriptor opened from the handle, so both name the same folder even
// if its path changes meanwhile. fdopendir takes ownership of that descriptor; only when fdopendir
// fails must it be closed here.
WinePaths::Listing* WinePaths::Scan(const std::string& folder) {
    const int handle = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return nullptr;
    struct stat info {};
    const int readable = ::openat(handle, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(readable >= 0 ? ::fdopendir(readable) : nullptr,
                                            ::closedir);
    if (!dir || ::fstat(handle, &info) != 0) {
        if (!dir && readable >= 0) ::close(readable);
        ::close(handle);
        return nullptr;
    }
    // Every listing is dropped, so the handle kept by the caller's earlier listing becomes
    // invalid.
    if (listings_.size() >= kMaxListings) DropAll();
    ++directoryReads;
    Listing& listing = listings_[folder];
    lastFolder_ = folder;
    lastListing_ = &listing;
    listing.handle = handle;
    listing.stamp = Stamp{info.st_dev, info.st_ino, info.st_mtim};
    listing.checkedIn = operation_;
    // Watched before reading, so that nothing done meanwhile goes unseen.
    if (inotify_ >= 0) listing.watch = ::inotify_add_watch(inotify_, folder.c_str(), kWatched);
    if (listing.watch >= 0) foldersByWatch_[listing.watch].push_back(folder);
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // Taken from the directory entry: type from d_type, inode from d_ino and device from the
        // folder; the hidden flag is set below.
        DirectoryEntry item{name,
                            entry->d_type == DT_REG,
                            entry->d_type == DT_DIR,
                            false,
                            info.st_dev,
                            entry->d_ino,
                            false};
        // Links and file systems that do not report types need a look at the target.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat target {};
            // A broken link, or an entry removed since it was read, is left out of the listing.
            if (::fstatat(handle, name.c_str(), &target, 0) != 0) continue;
            item = EntryFromStat(name, target, false);
        }
        // Unwatched, the attribute is read whenever an entry is handed out (see Fresh).
        if (listing.watch >= 0 && listing.attributes) {
            bool unsupported = false;
            item.hiddenAttribute = HasHiddenAttribute(handle, folder, name, &unsupported);
            // The first ENOTSUP turns attribute reads off for the remaining entries and for later
            // Rereads and Fresh.
            listing.attributes = !unsupported;
        }
        item.hidden = name.starts_with('.') || item.hiddenAttribute;
        Insert(listing, std::move(item));
    }
    return &listing;
}

DirectoryEntry WinePaths::Fresh(const std::string& folder, const Listing& listing,
                                const DirectoryEntry& entry) const {
    // Setting an attribute does not change the folder: unless the kernel reports it, the
    // hidden flag is read whenever an entry is handed out.
    if (listing.watch >= 0 || !listing.attributes) return entry;
    // Always a copy, so the kept entry is never changed by reading its attribute.
    DirectoryEntry fresh = entry;
    fresh.hiddenAttribute = HasHiddenAttribute(listing.handle, folder, entry.name);
    fresh.hidden = entry.name.starts_with('.') || fresh.hiddenAttribute;
    return fresh;
}

// Every entry that folds to the same key as name. Example: with "Data", "DATA" and "data" kept,
// asking for "data" puts "data" first; the others follow in the order the swap leaves them. Insert
// keeps at most one entry per exact spelling, so at most one swap brings it forward.
std::vector<DirectoryEntry> WinePaths::FindAllCases(const std::string& folder,
                                                    const std::string& name) {
    std::vector<DirectoryEntry> found;
    const Listing* listing = CurrentListing(folder);
    if (listing == nullptr) return found;
    const auto [first, last] = listing->byFolded.equal_range(FoldCase(name));
    for (auto it = first; it != last; ++it) {
        found.push_back(Fresh(folder, *listing, it->second));
        // The exact spelling first.
        if (it->second.name == name) std::swap(found.front(), found.back());
    }
    return found;
}

std::optional<DirectoryEntry> WinePaths::FindEntry(const std::string& folder,
                                                   const std::string& name) {
    // Exact spelling when present, else the first case variant.
    auto matches = FindAllCases(folder, name);
    if (matches.empty()) return std::nullopt;
    return std::move(matches.front());
}

// The handle belongs to the listing and stays open only until the listing is dropped; -1 when the
// folder cannot be listed.
int WinePaths::FolderHandle(const std::string& folder) {
    const Listing* listing = CurrentListing(folder);
    return listing == nullptr ? -1 : listing->handle;
}

// Visits in folded-name order, ties broken by exact name. The sorted pointers stay usable across
// inserts because multimap nodes do not move; the view is rebuilt whenever a name is added or
// removed.
bool WinePaths::VisitEntries(const std::string& folder,
                             const std::function<void(const DirectoryEntry&)>& visit) {
    Listing* listing = CurrentListing(folder);
    if (listing == nullptr) return false;
    if (!listing->orderedCurrent) {
        listing->ordered.clear();
        listing->ordered.reserve(listing->byFolded.size());
        for (const auto& item : listing->byFolded) listing->ordered.push_back(&item);
        std::sort(listing->ordered.begin(), listing->ordered.end(), [](auto* a, auto* b) {
            return a->first != b->first ? a->first < b->first : a->second.name < b->second.name;
        });
        listing->orderedCurrent = true;
    }
    // Kept hidden flags are current when events report attribute changes, or when the file system
    // keeps no attributes.
    const bool current = listing->watch >= 0 || !listing->attributes;
    for (const auto* item : listing->ordered) {
        if (current) {
            visit(item->second);
        } else {
            visit(Fresh(folder, *listing, item->second));
        }
    }
    return true;
}

// Unwatched listings only; watched ones learn of the removal through events. Refreshing the stamp
// means the program's own removal does not force a rescan at the next check; a folder that can no
// longer be stat'ed is dropped instead.
void WinePaths::NoteRemoved(const std::string& folder, const std::string& name) {
    auto found = listings_.find(folder);
    if (found == listings_.end() || found->second.watch >= 0) return;
    Listing& listing = found->second;
    Remove(listing, name);
    struct stat info {};
    if (::fstat(listing.handle, &info) != 0) {
        Drop(folder);
        return;
    }
    listing.stamp = Stamp{info.st_dev, info.st_ino, info.st_mtim};
}

// Like NoteRemoved, for an addition: a rename copies the old entry under the new name, otherwise
// the name is stat'ed. If either the entry or the folder cannot be read, the whole listing is
// dropped.
void WinePaths::NoteAdded(const std::string& folder, const std::string& name,
                          const DirectoryEntry* renamed) {
    auto found = listings_.find(folder);
    if (found == listings_.end() || found->second.watch >= 0) return;
    Listing& listing = found->second;
    std::optional<DirectoryEntry> entry;
    if (renamed != nullptr) {
        entry = *renamed;
        entry->name = name;
        entry->hidden = name.starts_with('.') || entry->hiddenAttribute;
    } else {
        entry = StatEntry(folder, name);
    }
    struct stat info {};
    if (!entry || ::fstat(listing.handle, &info) != 0) {
        Drop(folder);
        return;
    }
    Insert(listing, std::move(*entry));
    listing.stamp = Stamp{info.st_dev, info.st_ino, info.st_mtim};
}

// An unwatched or unkept folder needs a stat of its path.
bool WinePaths::StillAFolder(const std::string& host) {
    // A watched folder that went away has been dropped by its events.
    if (const auto found = listings_.find(host); found != listings_.end()) {
        if (found->second.watch >= 0) return true;
    }
    const auto info = StatPath(host);
    return info && S_ISDIR(info->st_mode);
}

std::optional<std::string> WinePaths::ResolveComponents(const std::string& path) {
    std::string base;
    std::string rest = path;
    if (HasDriveLetter(path)) {
        const std::string devices = prefix_ + "/dosdevices";
        // Lower-cased with 0x20: 'C' becomes 'c'. The exact "c:" costs a stat; only then are other
        // spellings looked for.
        const std::string letter = std::string(1, static_cast<char>(path[0] | 0x20)) + ":";
        std::optional<std::string> drive;
        if (const auto info = StatPath(Join(devices, letter)); info && S_ISDIR(info->st_mode)) {
            drive = letter;
        } else if (const auto entry = FindEntry(devices, letter); entry && entry->directory) {
            drive = entry->name;
        }
        if (!drive) return std::nullopt;
        base = Join(devices, *drive);
        // "C:foo" resolves like "C:\\foo": whatever follows the drive is taken from the drive's
        // root.
        rest = path.substr(2);
    } else if (!path.empty() && IsSeparator(path[0])) {
        base = "/";
    } else {
        base = ".";
    }
    std::vector<std::string> resolved;
    auto current = [&] {
        std::string folder = base;
        for (const auto& part : resolved) folder = Join(folder, part);
        return folder;
    };
    for (const auto& part : SplitComponents(rest)) {
        if (part == ".") continue;
        // Never climbs above the base: "C:\\..\\x" resolves to dosdevices/c:/x.
        if (part == "..") {
            if (!resolved.empty()) resolved.pop_back();
            continue;
        }
        const std::string folder = current();
        // The exact spelling costs one stat; another spelling a scan of the parent.
        std::optional<std::string> match;
        if (const auto info = StatPath(Join(folder, part)); info && S_ISDIR(info->st_mode)) {
            match = part;
        } else {
            // Keeps the last directory among the case variants; entries that are not folders are
            // passed over.
            for (const auto& candidate : FindAllCases(folder, part)) {
                if (candidate.directory) match = candidate.name;
            }
        }
        if (!match) return std::nullopt;
        resolved.push_back(std::move(*match));
    }
    // A path with no components, such as "C:", resolves to the base itself, which must still be a
    // folder.
    const std::string folder = current();
    const auto info = StatPath(folder);
    if (!info || !S_ISDIR(info->st_mode)) return std::nullopt;
    return folder;
}

// Relative paths are resolved afresh each time. Draining first lets events forget resolutions
// before the kept map is consulted, and a kept answer is still checked to be a folder.
std::optional<std::string> WinePaths::ResolveFolder(const std::string& given) {
    const std::string path = AsWindowsReads(given);
    // A relative path depends on the current folder: never kept.
    const bool keep = HasDriveLetter(path) || (!path.empty() && IsSeparator(path[0]));
    if (!keep) return ResolveComponents(path);
    Drain();
    if (const auto found = resolved_.find(path); found != resolved_.end()) {
        if (StillAFolder(found->second)) return found->second;
        resolved_.erase(found);
    }
    auto host = ResolveComponents(path);
    if (host) {
        // Cleared wholesale at the limit rather than evicted one by one.
        if (resolved_.size() >= kMaxResolved) resolved_.clear();
        resolved_.emplace(path, *host);
    }
    return host;
}

// Splits off the last component after stripping trailing separators. Example: "C:\\Games\\ofp\\"
// gives name "ofp" and the resolved "C:\\Games\\". A bare root, "." or ".." as the name, or an
// unresolvable parent gives the default result, whose ok flag stays unset.
ParentAndName WinePaths::ResolveParent(const std::string& given) {
    const std::string path = AsWindowsReads(given);
    const std::size_t start = HasDriveLetter(path) ? 2 : 0;
    std::size_t end = path.size();
    while (end > start && IsSeparator(path[end - 1])) --end;
    if (end == start) return {};
    std::size_t separator = end;
    while (separator > start && !IsSeparator(path[separator - 1])) --separator;
    ParentAndName result;
    result.name = path.substr(separator, end - separator);
    if (result.name == "." || result.name == "..") return {};
    // The parent keeps a root separator ("C:\", "/"), which makes it absolute.
    auto folder = ResolveFolder(path.substr(0, separator));
    // "C:x" leaves "C:" as the parent, which still has its drive letter and resolves to the
    // drive's root.
    if (!folder) return {};
    result.ok = true;
    result.folder = std::move(*folder);
    return result;
}

}  // namespace harrowgate
