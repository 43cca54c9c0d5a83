// What every backend can answer through its other operations; the backends do these faster.
#include "file_ops.h"

#include <utility>

namespace harrowgate {
namespace {

class PartReader final : public OpenedFile {
  public:
    PartReader(FileOps& files, std::string path, FileStamp stamp)
        : files_(files), path_(std::move(path)), stamp_(stamp) {}
    FileStamp stamp() const override { return stamp_; }
    FileContents Read(std::uint64_t offset, std::size_t length) override {
        return files_.ReadFilePart(path_, offset, length);
    }

  private:
    FileOps& files_;
    std::string path_;
    FileStamp stamp_;
};

}  // namespace

StampedFileList FileOps::ListStampedFiles(const std::string& folder, const std::string& pattern) {
    FileList list = ListFiles(folder, pattern);
    if (!list.ok) return {false, {}, std::move(list.error)};
    StampedFileList stamped;
    const std::string prefix = folder.ends_with('\\') ? folder : folder + "\\";
    for (auto& name : list.names) {
        if (const auto stamp = StatFile(prefix + name)) {
            stamped.files.push_back({std::move(name), *stamp});
        }
    }
    return stamped;
}

std::unique_ptr<OpenedFile> FileOps::OpenFile(const std::string& path, std::string* error) {
    const auto stamp = StatFile(path);
    if (!stamp) {
        if (error != nullptr) *error = kFileNotFound;
        return nullptr;
    }
    return std::make_unique<PartReader>(*this, path, *stamp);
}

}  // namespace harrowgate
