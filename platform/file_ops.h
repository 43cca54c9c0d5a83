// The file operations all model code goes through, with the meaning they have on Windows: paths
// like "C:\Game\addons", names matched ignoring case, hidden files neither listed nor found, and
// a rename that never replaces an existing file. One backend per system; tests wrap it to refuse
// operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harrowgate {

struct FileResult {
    bool ok = true;
    std::string error;  // a description a player can read, when !ok

    static FileResult Success() { return {}; }
    static FileResult Failure(std::string description) { return {false, std::move(description)}; }
};

struct FileList {
    bool ok = true;
    std::vector<std::string> names;
    std::string error;
};

struct FileContents {
    bool ok = true;
    std::string bytes;
    std::string error;
};

// What tells a changed file from an unchanged one without reading it. `modified` counts in a
// unit of the system's own: compare stamps, never their times, across systems.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    bool operator==(const FileStamp&) const = default;
};

struct StampedFile {
    std::string name;
    FileStamp stamp;
};

struct StampedFileList {
    bool ok = true;
    std::vector<StampedFile> files;
    std::string error;
};

// A file opened for reading in parts: what an archive reader needs, with the stamp the file had
// when opened, so that a reader of many files resolves and opens each once.
class OpenedFile {
  public:
    virtual ~OpenedFile() = default;
    virtual FileStamp stamp() const = 0;
    // Up to `length` bytes from `offset`, fewer at the end of the file.
    virtual FileContents Read(std::uint64_t offset, std::size_t length) = 0;
};

class FileOps {
  public:
    virtual ~FileOps() = default;

    // Ordinary, non-hidden files of `folder` whose names match `pattern` ("*.pbo"), sorted
    // ignoring case. Fails when the folder does not exist.
    virtual FileList ListFiles(const std::string& folder, const std::string& pattern) = 0;
    // The sub-folders of `folder` that are not hidden, sorted ignoring case. Fails when the
    // folder does not exist.
    virtual FileList ListFolders(const std::string& folder) = 0;
    virtual bool FolderExists(const std::string& folder) = 0;
    // The process's current folder, in the system's notation.
    virtual std::string CurrentFolder() = 0;
    // The folder as the desktop (file dialogs, file manager) knows it, absolute and without
    // "." or ".." steps; nothing when it does not exist.
    virtual std::optional<std::string> NativeFolder(const std::string& folder) = 0;
    // True when `path` names an ordinary, non-hidden file, found by its exact name in any letter
    // case. Any failure of the search counts as not present.
    virtual bool FilePresent(const std::string& path) = 0;
    // True when a file of that name is there to be opened, hidden or not (a hidden file can be
    // opened by name, as on Windows).
    virtual bool FileExists(const std::string& path) = 0;
    // Fails, changing nothing, when the target name is taken (in any letter case) by a file
    // other than the source.
    virtual FileResult Rename(const std::string& from, const std::string& to) = 0;
    // Puts `from` in the place of `to` in one step: afterwards either `to` holds the former
    // `from`, or nothing has changed. Refuses a read-only `to`, as Windows does.
    virtual FileResult Replace(const std::string& from, const std::string& to) = 0;
    // Fails for a read-only file, as on Windows.
    virtual FileResult Delete(const std::string& path) = 0;
    virtual FileContents ReadFile(const std::string& path) = 0;
    // Up to `length` bytes from `offset`, fewer at the end of the file: the few bytes wanted of a
    // large archive, without the whole-file limit of ReadFile.
    virtual FileContents ReadFilePart(const std::string& path, std::uint64_t offset,
                                      std::size_t length) = 0;
    // Size and last-write time of a file that could be opened by name (hidden or not); nothing
    // for a folder or a name that is not there.
    virtual std::optional<FileStamp> StatFile(const std::string& path) = 0;
    // Writes the whole file or leaves the old one as it was. An existing file keeps its
    // permissions, and a symbolic link stays a link: its target is written.
    virtual FileResult WriteFile(const std::string& path, std::string_view bytes) = 0;

    // ListFiles with each file's stamp, as StatFile gives it; a file gone meanwhile is left out.
    // The backends answer from the listing and the folder they hold open.
    virtual StampedFileList ListStampedFiles(const std::string& folder, const std::string& pattern);
    // A file that could be opened by name (hidden or not), opened for reading; nothing for a
    // folder or a name that is not there, with the reason in `error` when given.
    virtual std::unique_ptr<OpenedFile> OpenFile(const std::string& path,
                                                 std::string* error = nullptr);
};

std::unique_ptr<FileOps> MakeSystemFileOps();

// How many times a folder's entries were read in full so far, to show that the common paths
// (exactly spelled names, one lookup after another in one folder) read none or once.
std::size_t DirectoryReadCount();

// Descriptions shared by the backends, worded as players know them from Windows programs.
inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kFileAlreadyExists = "File already exists";
inline constexpr const char* kPathNotFound = "Path not found";
inline constexpr const char* kPermissionDenied = "Permission denied";

}  // namespace harrowgate
