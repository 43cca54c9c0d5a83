#include "file_list_model.h"

#include <algorithm>
#include <unordered_set>

#include "name_matching.h"

namespace harrowgate {

FileResult FileListModel::SetFolder(std::string folder) {
    folder_ = std::move(folder);
    names_.clear();
    control_.SetItems(names_);
    return Refresh();
}

FileResult FileListModel::SetFolder(std::string folder, const FileList& listing) {
    folder_ = std::move(folder);
    names_.clear();
    control_.SetItems(names_);
    return Refresh(listing);
}

FileResult FileListModel::Refresh() {
    return Refresh(files_.ListFiles(folder_, pattern_));
}

FileResult FileListModel::Refresh(const FileList& listing) {
    std::unordered_set<std::string> selected;
    for (int index = 0; index < count(); ++index) {
        if (control_.Selected(index)) selected.insert(names_[static_cast<std::size_t>(index)]);
    }
    const std::string current = ItemText(control_.CurrentIndex());

    names_.clear();
    if (listing.ok) {
        names_.reserve(listing.names.size());
        for (const auto& name : listing.names)
            if (MatchesPattern(name, pattern_)) names_.push_back(name);
    }
    control_.SetItems(names_);
    if (!listing.ok) return FileResult::Failure(listing.error);
    for (int index = 0; index < count(); ++index) {
        const std::string& name = names_[static_cast<std::size_t>(index)];
        if (!current.empty() && name == current) control_.SetCurrentIndex(index);
        if (!selected.empty() && selected.contains(name)) control_.SetSelected(index, true);
    }
    return FileResult::Success();
}

std::string FileListModel::ItemText(int index) const {
    if (index < 0 || index >= count()) return {};
    return names_[static_cast<std::size_t>(index)];
}

}  // namespace harrowgate
