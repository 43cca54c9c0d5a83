#include "folder_tree.h"

#include <cctype>

namespace harrowgate {
namespace {

bool IsSeparator(char c, char separator) {
    return c == separator || (separator == '\\' && c == '/');
}

}  // namespace

FolderSteps SplitFolder(const std::string& folder) {
    FolderSteps steps;
    std::size_t rest = 0;
    if (folder.starts_with("\\\\") || folder.starts_with("//")) {
        // \\server\share\ is the root of a network folder.
        std::size_t end = 2;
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
        if (end > start) steps.names.push_back(folder.substr(start, end - start));
        start = end + 1;
    }
    return steps;
}

bool FolderTree::SetFolder(const std::string& folder) {
    if (folder.empty()) return false;
    const auto native = files_.NativeFolder(folder);
    if (!native) return false;
    const FolderSteps steps = SplitFolder(*native);
    if (steps.root.empty()) return false;
    const FileList children = files_.ListFolders(*native);
    if (!children.ok) return false;

    std::vector<FolderEntry> entries{{steps.root, steps.root, 0, true}};
    std::string walked = steps.root;
    for (const std::string& name : steps.names) {
        if (!walked.ends_with(steps.separator)) walked += steps.separator;
        walked += name;
        entries.push_back({name, walked, static_cast<int>(entries.size()), true});
    }
    const int current = static_cast<int>(entries.size()) - 1;
    const std::string parent =
        walked.ends_with(steps.separator) ? walked : walked + steps.separator;
    for (const std::string& name : children.names)
        entries.push_back({name, parent + name, current + 1, false});

    folder_ = walked;
    entries_ = std::move(entries);
    current_ = current;
    return true;
}

}  // namespace harrowgate
