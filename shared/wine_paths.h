// Resolves Windows paths to host paths as Wine does: the drive letter through the prefix's
// dosdevices links, "\" and "/" as separators, each component taken as written when it exists
// and otherwise matched ignoring case. Directory listings are kept between calls and re-read only
// when a directory has changed, so that many lookups in one folder cost one scan.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <unordered_map>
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
};

struct ParentAndName {
    bool ok = false;
    std::string folder;  // host path of the existing parent folder
    std::string name;    // the last component as written
};

class WinePaths {
  public:
    explicit WinePaths(std::string prefix);

    // Host path of an existing folder, or nothing.
    std::optional<std::string> ResolveFolder(const std::string& path);
    ParentAndName ResolveParent(const std::string& path);

    // The entry of `folder` named `name`: by its exact name first, then ignoring case (with a
    // scan of the folder only when its listing is not known yet or has changed).
    std::optional<DirectoryEntry> FindEntry(const std::string& folder, const std::string& name);
    // Every entry of `folder` named `name` in any letter case.
    std::vector<DirectoryEntry> FindAllCases(const std::string& folder, const std::string& name);
    std::optional<std::vector<DirectoryEntry>> ListEntries(const std::string& folder);

    // Called right after this program changed `folder`, so that its listing stays usable
    // without a new scan. (A change by another program in that same instant would be missed;
    // exact-name checks still see it.)
    void NoteRemoved(const std::string& folder, const std::string& name);
    void NoteAdded(const std::string& folder, const std::string& name);

  private:
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        std::timespec modified{};
        bool operator==(const Stamp& other) const;
    };
    struct Listing {
        Stamp stamp;
        std::unordered_map<std::string, DirectoryEntry> byName;
        std::unordered_multimap<std::string, std::string> namesByFolded;
    };

    Listing* CurrentListing(const std::string& folder);
    std::optional<std::string> ResolveComponents(const std::string& path, bool keepLast,
                                                 std::string* last);

    std::string prefix_;
    std::unordered_map<std::string, Listing> listings_;
};

std::optional<DirectoryEntry> StatEntry(const std::string& folder, const std::string& name);

}  // namespace harrowgate
