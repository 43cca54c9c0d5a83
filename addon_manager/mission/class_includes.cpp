/*
 * Resolves a class text's include paths and records which addon archives answered. Open converts
 * slashes to backslashes and tries the path beside the including file, either inside its archive
 * (named as path, '|', entry) or on disk; otherwise it treats the path as rooted and hands it to
 * FromBank. Archives are cached in archives_, either added in advance or opened on demand through
 * files_. Banks are matched by file name (BankNamed, one listing per folder), then from a full
 * listing made once (ListBanks), then by a header prefix read lazily. With no file layer, each
 * lookup that needed one sets wantedFiles_ instead.
 */
#include "class_includes.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "addon_catalogue.h"
#include "name_matching.h"

namespace harrowgate {
namespace {

// Separates an archive's path from an entry in names built by InArchive; Open splits at its first
// occurrence.
constexpr char kInArchive = '|';  // never in a Windows path

std::string Backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Keeps the trailing backslash, or returns "" when there is none: "a\b\c.hpp" gives "a\b\".
std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// "." and ".." steps taken, as the game's file system takes them; nothing when ".." would
// leave the beginning (the archive's top, or the bank path's start), which nothing answers.
std::optional<std::string> Stepped(const std::string& path) {
    std::vector<std::string> parts;
    const bool absolute = path.starts_with('\\');
    // Runs until start passes the end, so a last part with no separator is still read; empty parts
    // from doubled separators are dropped. "\x\.\y\..\z" gives "\x\z", and "..\a" gives nothing.
    for (std::size_t start = absolute ? 1 : 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('\\', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string stepped = absolute ? "\\" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) stepped += (i ? "\\" : "") + parts[i];
    return stepped;
}

// A folder counts as a bank folder when its subPath ends with "addons", compared case-sensitively.
bool IsBankFolder(std::size_t folder) {
    return std::string_view(kAddonFolders[folder].subPath).ends_with("addons");
}

}  // namespace

std::string ClassIncludes::InArchive(const std::string& path, const std::string& entry) {
    return path + kInArchive + entry;
}

// An added archive owns no source; lookups read through the caller's source.
void ClassIncludes::AddArchive(const std::string& path, ByteSource& source, PboListing listing) {
    archives_[path] = Archive{nullptr, &source, std::move(listing)};
}

// A failed open or unreadable listing is not cached, so a later lookup of the same path tries
// again.
ClassIncludes::Archive* ClassIncludes::ArchiveAt(const std::string& path) {
    if (const auto found = archives_.find(path); found != archives_.end()) return &found->second;
    if (files_ == nullptr) {
        wantedFiles_ = true;
        return nullptr;
    }
    auto file = files_->OpenFile(path);
    if (!file) return nullptr;
    Archive archive;
    archive.owned = std::make_unique<FileSource>(std::move(file));
    archive.source = archive.owned.get();
    archive.listing = ReadPboListing(*archive.source);
    if (!archive.listing.ok) return nullptr;
    return &(archives_[path] = std::move(archive));
}

IncludedFile ClassIncludes::FromArchive(const std::string& path, const std::string& entry) {
    Archive* archive = ArchiveAt(path);
    if (archive == nullptr) return {};
    const PboEntry* found = FindPboEntry(archive->listing, entry);
    if (found == nullptr) return {};
    FileContents read = ReadPboEntry(*archive->source, *found);
    if (!read.ok) return {};
    // The entry is named as the listing spells it, not as the include wrote it.
    return {true, std::move(read.bytes), InArchive(path, found->name)};
}

IncludedFile ClassIncludes::Open(const std::string& from, const std::string& written) {
    const std::string path = Backslashed(written);
    // A leading "\" names a bank outright; anything else may lie beside the including file.
    if (!path.starts_with('\\')) {
        // An including file inside an archive looks in that entry's folder of the same archive; on
        // a miss, the lookup falls through to the banks.
        const auto split = from.find(kInArchive);
        if (split != std::string::npos) {
            const auto entry = Stepped(FolderOf(from.substr(split + 1)) + path);
            IncludedFile beside =
                entry ? FromArchive(from.substr(0, split), *entry) : IncludedFile{};
            if (beside.found) return beside;
        } else if (files_ == nullptr) {
            wantedFiles_ = true;
        } else {
            // On disk ".." may leave the mission's folder, as it does for the game.
            const std::string folder = FolderOf(Backslashed(from));
            // The drive letter is held aside so that ".." cannot consume it: "C:\m\x.sqm" with
            // "..\a.hpp" steps "\m\..\a.hpp" to "\a.hpp" and reads "C:\a.hpp".
            const std::size_t drive = folder.size() >= 2 && folder[1] == ':' ? 2 : 0;
            const auto below = Stepped(folder.substr(drive) + path);
            if (below && files_->StatFile(folder.substr(0, drive) + *below)) {
                const std::string file = folder.substr(0, drive) + *below;
                FileContents read = files_->ReadFile(file);
                if (read.ok) return {true, std::move(read.bytes), file};
            }
        }
    }
    // Reached by rooted paths and by relative ones not found beside the includer; the leading
    // backslash is stripped before FromBank.
    const auto bank = Stepped("\\" + path);
    if (bank) return FromBank(bank->substr(1));
    Use(written, nullptr);  // it leads out of every archive: missing, as it is to the game
    return {};
}

// By file name, asking the folders for that one name: most includes name their archive so.
std::optional<ClassIncludes::Bank> ClassIncludes::BankNamed(const std::string& stem) {
    // The stem is used as a ListFiles pattern, so wildcards are refused. Every folder is searched
    // for .pbo before any for .pbx, so an active archive wins, and the first listed name is taken.
    if (files_ == nullptr && !gamePath_.empty()) wantedFiles_ = true;
    if (files_ == nullptr || gamePath_.empty() || stem.find_first_of("*?") != std::string::npos)
        return std::nullopt;
    for (const char* extension : {".pbo", ".pbx"}) {
        for (std::size_t folder = 0; folder < kAddonFolders.size(); ++folder) {
            if (!IsBankFolder(folder)) continue;
            const std::string below = kAddonFolders[folder].subPath;
            FileList found = files_->ListFiles(gamePath_ + below, stem + extension);
            if (found.names.empty()) continue;
            std::string& name = found.names.front();
            return Bank{folder, name, gamePath_ + below + "\\" + name, std::nullopt};
        }
    }
    return std::nullopt;
}

void ClassIncludes::ListBanks() {
    // Set before the checks, so a missing file layer or game path does not cause a listing on
    // every lookup.
    banksListed_ = true;
    if (files_ == nullptr && !gamePath_.empty()) wantedFiles_ = true;
    if (files_ == nullptr || gamePath_.empty()) return;
    for (std::size_t folder = 0; folder < kAddonFolders.size(); ++folder) {
        if (!IsBankFolder(folder)) continue;
        const std::string path = gamePath_ + kAddonFolders[folder].subPath;
        for (const char* pattern : {"*.pbo", "*.pbx"}) {
            for (auto& name : files_->ListFiles(path, pattern).names) {
                const std::string below = std::string(kAddonFolders[folder].subPath) + "\\" + name;
                bankFiles_.push_back({folder, std::move(name), gamePath_ + below, std::nullopt});
            }
        }
    }
    // Switched-on archives answer first, as only they are the game's.
    std::stable_partition(bankFiles_.begin(), bankFiles_.end(),
                          [](const Bank& bank) { return EndsWithIgnoringCase(bank.file, ".pbo"); });
}

IncludedFile ClassIncludes::FromBank(const std::string& path) {
    const auto slash = path.find('\\');
    // A lone name found nowhere is a file the mission should have brought: a need all the same.
    if (slash == std::string::npos) {
        if (!path.empty()) Use(path, nullptr);
        return {};
    }
    // A path that still begins with a backslash (a doubled one) resolves to nothing and is not
    // recorded.
    if (slash == 0) return {};
    const std::string first = path.substr(0, slash);
    if (const auto named = BankNamed(first)) {
        Use(first, &*named);
        return FromArchive(named->path, path.substr(slash + 1));
    }
    if (!banksListed_) ListBanks();
    for (const Bank& bank : bankFiles_) {
        // Compares the file name without its four-character extension to the path's first part.
        if (!EqualsIgnoringCase(std::string_view(bank.file).substr(0, bank.file.size() - 4), first))
            continue;
        Use(first, &bank);
        return FromArchive(bank.path, path.substr(slash + 1));
    }
    // Not by file name: by the prefix an archive's header gives it, which may have parts.
    const std::string folded = FoldCase(path);
    for (Bank& bank : bankFiles_) {
        // The prefix is read once; an unreadable archive gets an empty prefix and is skipped from
        // then on. Prefix "a\b" matches "A\B\c.hpp": the use is recorded as "A\B" and the entry
        // read is "c.hpp".
        if (!bank.prefix) {
            const Archive* archive = ArchiveAt(bank.path);
            bank.prefix = "";
            for (const auto& [key, value] :
                 archive ? archive->listing.properties : decltype(PboListing::properties){}) {
                if (EqualsIgnoringCase(key, "prefix")) bank.prefix = FoldCase(Backslashed(value));
            }
            while (bank.prefix->ends_with('\\')) bank.prefix->pop_back();
        }
        const std::string& prefix = *bank.prefix;
        if (prefix.empty() || !folded.starts_with(prefix + "\\")) continue;
        Use(path.substr(0, prefix.size()), &bank);
        return FromArchive(bank.path, path.substr(prefix.size() + 1));
    }
    // No archive answers, so the first part is recorded as missing.
    Use(first, nullptr);
    return {};
}

// Records each bank once, in order of first use: found banks are matched by folder and file,
// missing ones by name ignoring case.
void ClassIncludes::Use(const std::string& name, const Bank* bank) {
    const bool known = std::any_of(banks_.begin(), banks_.end(), [&](const BankUse& use) {
        return bank ? use.found && use.folder == bank->folder && use.file == bank->file
                    : !use.found && EqualsIgnoringCase(use.name, name);
    });
    if (known) return;
    if (bank == nullptr) {
        banks_.push_back({name, false, 0, {}});
    } else {
        banks_.push_back({name, true, bank->folder, bank->file});
    }
}

}  // namespace harrowgate
