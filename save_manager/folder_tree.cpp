/*
 * Splits a path into a root and folder names, rebuilds it in a canonical form, and lays out the
 * tree entries. Resolve and SetFolder both go through Locate, which asks FileOps for the native
 * path and rejects relative ones. SetFolder then lists the sub-folders and emits the root, each
 * ancestor and the current folder as open entries, followed by the children one level deeper.
 */
#include "folder_tree.h"

#include <cctype>
#include <utility>

namespace harrowgate {
namespace {

bool IsSeparator(char c, char separator) {
    // Under a backslash separator a slash also splits, but under "/" a backslash stays part of a
    // name.
    return c == separator || (separator == '\\' && c == '/');
}

}  // namespace

FolderSteps SplitFolder(const std::string& folder) {
    FolderSteps steps;
    std::size_t rest = 0;
    if (folder.starts_with("\\\\") || folder.starts_with("//")) {
        // \\server\share\ is the root of a network folder.
        std::size_t end = 2;
        // Trace for "\\srv\share\a": the first pass stops at the backslash after "srv" and steps
        // over it, and the second stops after "share". That gives root "\\srv\share\" and leaves
        // "a" to split.
        for (int part = 0; part < 2 && end < folder.size(); ++part) {
            while (end < folder.size() && !IsSeparator(folder[end], '\\')) ++end;
            if (part == 0 && end < folder.size()) ++end;
        }
        steps.root = folder.substr(0, end) + "\\";
        rest = end;
    } else if (folder.size() >= 2 && std::isalpha(static_cast<unsigned char>(folder[0])) &&
               folder[1] == ':') {
        steps.root = folder.substr(0, 2) + "\\";
        rest = 2;
    } else if (folder.starts_with('/')) {
        steps.root = "/";
        steps.separator = '/';
        rest = 1;
    } else if (folder.starts_with('\\')) {
        steps.root = "\\";
        rest = 1;
    }
    std::size_t start = rest;
    while (start < folder.size()) {
        std::size_t end = start;
        while (end < folder.size() && !IsSeparator(folder[end], steps.separator)) ++end;
        // Empty segments are skipped, so "C:\a\\b\" yields the names "a" and "b".
        if (end > start) steps.names.push_back(folder.substr(start, end - start));
        start = end + 1;
    }
    return steps;
}

namespace {

// The path through the root to the folder itself, in its own notation and without doubled
// separators: each entry's path is one of its prefixes.
std::string Walk(const FolderSteps& steps, std::vector<std::string>* walked = nullptr) {
    std::string path = steps.root;
    if (walked != nullptr) walked->push_back(path);
    for (const std::string& name : steps.names) {
        // Roots already end in a separator, so "/" plus "home" gives "/home", then "/home/user".
        if (!path.ends_with(steps.separator)) path += steps.separator;
        path += name;
        if (walked != nullptr) walked->push_back(path);
    }
    return path;
}

// The folder in the system's notation, split into its steps; nothing when it is no folder.
std::optional<std::pair<std::string, FolderSteps>> Locate(FileOps& files,
                                                          const std::string& folder) {
    if (folder.empty()) return std::nullopt;
    auto native = files.NativeFolder(folder);
    if (!native) return std::nullopt;
    FolderSteps steps = SplitFolder(*native);
    if (steps.root.empty()) return std::nullopt;
    return std::pair{std::move(*native), std::move(steps)};
}

}  // namespace

std::optional<std::string> FolderTree::Resolve(const std::string& folder) const {
    const auto located = Locate(files_, folder);
    if (!located) return std::nullopt;
    return Walk(located->second);
}

bool FolderTree::SetFolder(const std::string& folder) {
    const auto located = Locate(files_, folder);
    if (!located) return false;
    const auto& [native, steps] = *located;
    const FileList children = files_.ListFolders(native);
    if (!children.ok) return false;

    std::vector<std::string> paths;
    const std::string walked = Walk(steps, &paths);
    std::vector<FolderEntry> entries{{steps.root, steps.root, 0, true}};
    for (std::size_t step = 0; step < steps.names.size(); ++step)
        entries.push_back({steps.names[step], paths[step + 1], static_cast<int>(step) + 1, true});
    const int current = static_cast<int>(entries.size()) - 1;
    // For a root folder, walked already ends in the separator; this avoids "C:\\x" in its
    // children's paths.
    const std::string parent =
        walked.ends_with(steps.separator) ? walked : walked + steps.separator;
    for (const std::string& name : children.names)
        entries.push_back({name, parent + name, current + 1, false});

    // Members change only after every read has succeeded, so a false return leaves the tree as it
    // was.
    folder_ = walked;
    entries_ = std::move(entries);
    current_ = current;
    return true;
}

}  // namespace harrowgate
