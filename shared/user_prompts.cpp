#include "user_prompts.h"

#include <algorithm>

namespace harrowgate {

std::optional<std::string> UserPrompts::ChooseFileToOpen(const std::string& startFolder,
                                                         const std::string& filter) {
    return Remember(OpenFileName(startFolder, lastDialogName_, filter));
}

std::optional<std::string> UserPrompts::ChooseFileToSave(const std::string& startFolder,
                                                         const std::string& filter) {
    return Remember(SaveFileName(startFolder, lastDialogName_, filter));
}

std::optional<std::string> UserPrompts::Remember(std::optional<std::string> chosen) {
    if (chosen && !chosen->empty()) lastDialogName_ = *chosen;
    return chosen;
}

std::string DialogStart::Path() const {
    if (name.empty()) return folder;
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder + name;
    // The folder's own separator, so that a Windows path stays one.
    const char separator = folder.find('\\') != std::string::npos ? '\\' : '/';
    return folder + separator + name;
}

DialogStart DialogStartFor(const std::string& startFolder, const std::string& lastName,
                           const std::function<bool(const std::string&)>& isFolder) {
    const std::size_t separator = lastName.find_last_of("\\/");
    if (separator == std::string::npos) return {startFolder, lastName};
    // "C:\name": the folder is the drive's root, separator and all.
    const bool driveRoot = separator == 2 && lastName[1] == ':';
    const std::string folder = separator == 0 || driveRoot ? lastName.substr(0, separator + 1)
                                                           : lastName.substr(0, separator);
    const std::string name = lastName.substr(separator + 1);
    if (isFolder(folder)) return {folder, name};
    return {startFolder, name};
}

std::vector<FileFilter> ParseFileFilter(const std::string& filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= filter.size()) {
        const std::size_t bar = std::min(filter.find('|', start), filter.size());
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<FileFilter> filters;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        FileFilter entry{parts[i], {}};
        std::size_t from = 0;
        const std::string& patterns = parts[i + 1];
        while (from <= patterns.size()) {
            const std::size_t semicolon = std::min(patterns.find(';', from), patterns.size());
            if (semicolon > from) entry.patterns.push_back(patterns.substr(from, semicolon - from));
            from = semicolon + 1;
        }
        if (!entry.patterns.empty()) filters.push_back(std::move(entry));
    }
    return filters;
}

}  // namespace harrowgate
