#include "file_list_model.h"

#include <algorithm>
#include <unordered_set>

namespace harrowgate {

FileResult FileListModel::SetFolder(std::string folder) {
    folder_ = std::move(folder);
    names_.clear();
    control_.SetItems(names_);
    return Refresh();
}

FileResult FileListModel::Refresh() {
    std::unordered_set<std::string> selected;
    for (int index = 0; index < count(); ++index) {
        if (control_.Selected(index)) selected.insert(names_[static_cast<std::size_t>(index)]);
    }
    const std::string current = ItemText(control_.CurrentIndex());

    const FileList listing = files_.ListFiles(folder_, pattern_);
    names_ = listing.ok ? listing.names : std::vector<std::string>();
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
