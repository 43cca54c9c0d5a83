// Resolves Windows paths to host paths as Wine does: the drive letter through the prefix's
// dosdevices links, "\" and "/" as separators, each component taken as written when it exists
// and otherwise matched ignoring case. A folder, once resolved, is kept with its listing and an
// open handle, and the kernel reports changes to it (inotify), so that lookups and listings cost
// no more than the system calls they cannot avoid.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace harrowgate {

struct DirectoryEntry {
    std::string name;
    bool regular = false;
    bool directory = false;
    // A dot-name, or Wine's hidden or system attribute (kept in the user.DOSATTRIB attribute).
    bool hidden = false;
    dev_t device = 0;
    ino_t inode = 0;
    bool hiddenAttribute = false;  // the attribute alone, which a rename keeps
};

struct ParentAndName {
    bool ok = false;
    std::string folder;  // host path of the existing parent folder
    std::string name;    // the last component as written
};

class WinePaths {
  public:
    // `watchChanges` false keeps to time stamps, as where the kernel cannot report changes.
    explicit WinePaths(std::string prefix, bool watchChanges = true);
    ~WinePaths();
    WinePaths(const WinePaths&) = delete;
    WinePaths& operator=(const WinePaths&) = delete;

    // Starts one file operation: takes in the changes reported since the last one. Everything
    // below answers as of that moment.
    void Begin();

    // Host path of an existing folder, or nothing.
    std::optional<std::string> ResolveFolder(const std::string& path);
    ParentAndName ResolveParent(const std::string& path);

    // The entry of `folder` named `name` in any letter case, the exact spelling first.
    std::optional<DirectoryEntry> FindEntry(const std::string& folder, const std::string& name);
    // Every entry of `folder` named `name` in any letter case, the exact spelling first.
    std::vector<DirectoryEntry> FindAllCases(const std::string& folder, const std::string& name);
    // The folder held open (O_PATH), for calls relative to it without a path walk; -1 when it
    // cannot be read. Valid until the next operation.
    int FolderHandle(const std::string& folder);
    // Every entry of `folder`, sorted ignoring case (then by bytes). False when it cannot be read.
    bool VisitEntries(const std::string& folder,
                      const std::function<void(const DirectoryEntry&)>& visit);

    // Called right after this program changed `folder`. Where the kernel reports changes they
    // arrive by themselves; elsewhere the kept listing is updated here, without a new scan (a
    // change by another program in that same instant would then be missed). `renamed` is the
    // entry of the file now called `name`, when it is a file renamed.
    void NoteRemoved(const std::string& folder, const std::string& name);
    void NoteAdded(const std::string& folder, const std::string& name,
                   const DirectoryEntry* renamed = nullptr);
    // An action found `folder` gone from where it was resolved: resolve it afresh next time.
    void Forget(const std::string& folder);

  private:
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        std::timespec modified{};
        bool operator==(const Stamp& other) const;
    };
    struct Listing {
        Stamp stamp;
        int handle = -1;  // the folder itself (O_PATH), for its time stamp without a path walk
        int watch = -1;   // inotify watch; -1 when changes are not reported
        bool attributes = true;        // false where the file system keeps no user attributes
        bool changedByEvents = false;  // since `stamp` was taken
        std::size_t checkedIn = 0;     // the operation that last validated it
        // By folded name: one hash lookup answers a name in any letter case.
        std::unordered_multimap<std::string, DirectoryEntry> byFolded;
        // The entries in list order (folded name, then bytes), sorted when first asked for
        // after a change.
        std::vector<const std::pair<const std::string, DirectoryEntry>*> ordered;
        bool orderedCurrent = false;
    };

    Listing* CurrentListing(const std::string& folder);
    Listing* Scan(const std::string& folder);
    DirectoryEntry Fresh(const std::string& folder, const Listing& listing,
                         const DirectoryEntry& entry) const;
    static DirectoryEntry* Exact(Listing& listing, const std::string& name);
    static void Insert(Listing& listing, DirectoryEntry entry);
    static void Remove(Listing& listing, const std::string& name);
    void Drop(const std::string& folder);
    void DropAll();
    struct Event {
        int watch;
        std::uint32_t mask;
        std::uint32_t cookie;
        std::string name;
    };
    void Drain();
    static bool OnlyRenames(const std::vector<Event>& events);
    void Move(const Event& from, const Event& to);
    void Reread(int watch, const std::string& name);
    std::optional<std::string> ResolveComponents(const std::string& path);
    bool StillAFolder(const std::string& host);

    std::string prefix_;
    std::unordered_map<std::string, Listing> listings_;  // by host folder
    // The listing asked for last, which is nearly always the next one asked for.
    std::string lastFolder_;
    Listing* lastListing_ = nullptr;
    std::unordered_map<std::string, std::string> resolved_;  // Windows folder -> host folder
    int inotify_ = -1;
    std::unordered_map<int, std::vector<std::string>> foldersByWatch_;
    std::size_t operation_ = 1;
    bool drained_ = false;
};

std::optional<DirectoryEntry> StatEntry(const std::string& folder, const std::string& name);

}  // namespace harrowgate
