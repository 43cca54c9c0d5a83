// File operations on Windows: the system already has the meaning the programs rely on.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "file_ops.h"
#include "name_matching.h"

namespace harrowgate {
namespace {

// Entries with any of these attributes are left out of file listings and never count as present:
// hidden and system files, and every folder.
constexpr DWORD kNotListed =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;

// A folder's entries without their short 8.3 names, which nothing here uses and which the system
// (Wine above all) makes up for every long name, fetched in large batches.
HANDLE FindListing(const std::string& pattern, WIN32_FIND_DATAA& data) {
    // The caller closes the handle; INVALID_HANDLE_VALUE comes back when nothing matches or the
    // folder cannot be searched, and FindExInfoBasic leaves cAlternateFileName empty.
    return FindFirstFileExA(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                            FIND_FIRST_EX_LARGE_FETCH);
}
// A whole-file read gives up with "File too large" once it has gathered more than 64 MiB.
constexpr std::size_t kMaxReadBytes = 64u << 20;
// Counts folder listings made through ListFolders and Find, each counted only after the folder is
// seen to exist; every WindowsFileOps adds to this one count.
std::size_t directoryReads = 0;

// Orders names by their folded form, and names that fold alike by their raw bytes, so
// equal-folding names always land in the same order.
void SortIgnoringCase(std::vector<std::string>& names) {
    // One folded key per name, not two per comparison. Its first eight bytes as one number, in
    // the order of the bytes, settle most comparisons without comparing strings.
    struct Keyed {
        std::uint64_t head;
        std::size_t index;
    };
    std::vector<std::string> folded;
    std::vector<Keyed> keyed;
    folded.reserve(names.size());
    keyed.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& key = folded.emplace_back(FoldCase(names[i]));
        std::uint64_t head = 0;
        for (std::size_t b = 0; b < 8; ++b)
            head = head << 8 | (b < key.size() ? static_cast<unsigned char>(key[b]) : 0u);
        keyed.push_back({head, i});
    }
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (a.head != b.head) return a.head < b.head;
        // Equal heads only mean the first eight bytes agree, or a shorter key meets zero padding,
        // so the whole folded keys decide.
        if (const int order = folded[a.index].compare(folded[b.index]); order != 0)
            return order < 0;
        // "Data" and "DATA" fold alike; raw byte order puts "DATA" first, whatever order the sort
        // meets them in.
        return names[a.index] < names[b.index];
    });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    // Each index appears once in keyed, and names is overwritten straight after, so moving out of
    // it leaves nothing in use behind.
    for (const Keyed& entry : keyed) sorted.push_back(std::move(names[entry.index]));
    names = std::move(sorted);
}

// Maps the errors that callers tell apart to the shared messages, with an empty drive
// (ERROR_NOT_READY) counting as a missing path; every other code takes the system's own text.
std::string Describe(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
            return kFileNotFound;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_NOT_READY:
            return kPathNotFound;
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
            return kFileAlreadyExists;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            return kPermissionDenied;
        default:
            break;
    }
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and writes its address
    // through the pointer, which is why LocalFree releases it; if formatting fails, text stays
    // null and "Error " with the number is used.
    char* text = nullptr;
    FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string description = text != nullptr ? text : "Error " + std::to_string(error);
    LocalFree(text);
    // System messages end in CR LF, which would otherwise break a one-line message.
    while (!description.empty() && (description.back() == '\n' || description.back() == '\r')) {
        description.pop_back();
    }
    return description;
}

// Must run straight after the failing call, before any other call can change the thread's last
// error.
FileResult LastError() {
    return FileResult::Failure(Describe(GetLastError()));
}

// A file handle closed when it goes; handles rather than streams keep the C++ stream library
// (a third of each program's size) out of the programs.
struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Shared for deletion too: a file being read never stops the player from switching it.
Handle OpenForReading(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    // An invalid handle becomes an empty Handle, so callers test with !file and the closer never
    // sees INVALID_HANDLE_VALUE.
    return Handle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

// Creates or truncates the file with no sharing, writes everything and flushes it to disk, so the
// caller only swaps in a file whose bytes are complete.
bool WriteWhole(const char* path, std::string_view bytes) {
    HANDLE raw =
        CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (raw == INVALID_HANDLE_VALUE) return false;
    const Handle file(raw);
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD wrote = 0;
        // WriteFile takes a DWORD count, so at most 1 GiB goes per call; a call that writes
        // nothing ends the loop as a failure rather than spinning.
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        if (!::WriteFile(file.get(), bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0)
            return false;
        done += wrote;
    }
    return FlushFileBuffers(file.get()) != 0;
}

// Keeps the trailing separator: "saves\a.txt" gives "saves\", and a bare name gives an empty
// string.
std::string Folder(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Example: upper 1 and lower 16 give 4294967312.
std::uint64_t Joined(DWORD upper, DWORD lower) {
    return (static_cast<std::uint64_t>(upper) << 32) | lower;
}

// The write time stays as FILETIME's count of 100-nanosecond ticks, joined into one signed 64-bit
// number.
FileStamp StampOf(DWORD sizeHigh, DWORD sizeLow, const FILETIME& written) {
    return FileStamp{
        Joined(sizeHigh, sizeLow),
        static_cast<std::int64_t>(Joined(written.dwHighDateTime, written.dwLowDateTime))};
}

// Holds its handle open for later reads; each read is clipped to the size recorded at opening,
// even if the file has grown since.
class WindowsOpenedFile final : public OpenedFile {
  public:
    WindowsOpenedFile(Handle file, FileStamp stamp) : file_(std::move(file)), stamp_(stamp) {}
    FileStamp stamp() const override { return stamp_; }
    FileContents Read(std::uint64_t offset, std::size_t length) override;

  private:
    Handle file_;
    FileStamp stamp_;
};

// Up to `length` bytes from `offset` of a file of `total` bytes.
FileContents ReadAt(HANDLE file, std::uint64_t total, std::uint64_t offset, std::size_t length) {
    FileContents contents;
    // An offset at or past the end returns no bytes without moving the file pointer.
    if (offset >= total) return contents;
    // Example: total 100, offset 90 and length 50 read 10 bytes.
    length = static_cast<std::size_t>(std::min<std::uint64_t>(length, total - offset));
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN))
        return {false, {}, Describe(GetLastError())};
    contents.bytes.resize(length);
    std::size_t done = 0;
    DWORD got = 0;
    // A failed or empty read ends the loop without an error; the bytes are then cut to what
    // arrived.
    while (done < length &&
           ::ReadFile(file, contents.bytes.data() + done,
                      static_cast<DWORD>(std::min<std::size_t>(length - done, 1u << 30)), &got,
                      nullptr) &&
           got > 0) {
        done += got;
    }
    contents.bytes.resize(done);
    return contents;
}

FileContents WindowsOpenedFile::Read(std::uint64_t offset, std::size_t length) {
    return ReadAt(file_.get(), stamp_.size, offset, length);
}

// All paths here are 8-bit strings in the system's ANSI code page, as the A functions take them.
class WindowsFileOps final : public FileOps {
  public:
    FileList ListFiles(const std::string& folder, const std::string& pattern) override {
        FileList list;
        const bool found = Find(folder, pattern, [&](const WIN32_FIND_DATAA& data) {
            list.names.push_back(data.cFileName);
        });
        // A missing folder is a failure; an existing folder with no match gives an empty list.
        if (!found) return {false, {}, kPathNotFound};
        // Find keeps the system's order, so the names are sorted here.
        SortIgnoringCase(list.names);
        return list;
    }

    // The search already brings each file's size and time.
    StampedFileList ListStampedFiles(const std::string& folder,
                                     const std::string& pattern) override {
        StampedFileList list;
        const bool found = Find(folder, pattern, [&](const WIN32_FIND_DATAA& data) {
            list.files.push_back({data.cFileName, StampOf(data.nFileSizeHigh, data.nFileSizeLow,
                                                          data.ftLastWriteTime)});
        });
        if (!found) return {false, {}, kPathNotFound};
        // Sorts by folded name and then by raw name, the order SortIgnoringCase gives, while
        // carrying each file's stamp along.
        std::vector<std::pair<std::string, StampedFile>> keyed;
        keyed.reserve(list.files.size());
        for (auto& file : list.files) keyed.emplace_back(FoldCase(file.name), std::move(file));
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : a.second.name < b.second.name;
        });
        // keyed holds every entry once, in order, so writing back by index refills each moved-from
        // slot.
        for (std::size_t i = 0; i < keyed.size(); ++i) list.files[i] = std::move(keyed[i].second);
        return list;
    }

    std::unique_ptr<OpenedFile> OpenFile(const std::string& path, std::string* error) override {
        Handle file = OpenForReading(path);
        BY_HANDLE_FILE_INFORMATION info{};
        if (!file || !GetFileInformationByHandle(file.get(), &info) ||
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            // "Not found" when the handle opened but was no file, or when no file has this exact
            // name; "permission denied" when a present file would not open.
            if (error != nullptr)
                *error = file || !FilePresent(path) ? kFileNotFound : kPermissionDenied;
            return nullptr;
        }
        return std::make_unique<WindowsOpenedFile>(
            std::move(file), StampOf(info.nFileSizeHigh, info.nFileSizeLow, info.ftLastWriteTime));
    }

    // Lists subfolders rather than files, leaving out hidden and system ones and the "." and ".."
    // entries; a folder that cannot be opened for listing gives an empty list.
    FileList ListFolders(const std::string& folder) override {
        if (!FolderExists(folder)) return {false, {}, kPathNotFound};
        FileList list;
        ++directoryReads;
        ListWhole(folder, [&](const WIN32_FIND_DATAA& data) {
            const std::string_view name = data.cFileName;
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0 &&
                name != "." && name != "..") {
                list.names.emplace_back(name);
            }
        });
        SortIgnoringCase(list.names);
        return list;
    }

    std::string CurrentFolder() override {
        char folder[MAX_PATH + 1];
        const DWORD size = GetCurrentDirectoryA(sizeof folder, folder);
        // When the path does not fit, GetCurrentDirectoryA returns the size it needs, which is
        // larger than the buffer; that and failure both give an empty string.
        return size > 0 && size < sizeof folder ? std::string(folder, size) : std::string();
    }

    bool FolderExists(const std::string& folder) override {
        const DWORD attributes = GetFileAttributesA(folder.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    std::optional<std::string> NativeFolder(const std::string& folder) override {
        if (!FolderExists(folder)) return std::nullopt;
        char full[MAX_PATH + 1];
        const DWORD size = GetFullPathNameA(folder.c_str(), sizeof full, full, nullptr);
        // A full path longer than the buffer falls back to the name as given.
        return size > 0 && size < sizeof full ? std::string(full, size) : folder;
    }

    bool FilePresent(const std::string& path) override {
        // An exact name: no wildcards, and no match through a short 8.3 name.
        const std::string name = path.substr(path.find_last_of("\\/:") + 1);
        if (name.empty() || name.find_first_of("*?") != std::string::npos) return false;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA(path.c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return false;
        FindClose(find);
        // FindFirstFileA also matches a short 8.3 name and reports the long one, so comparing the
        // names rejects such a match; hidden and system files and folders count as absent.
        return (data.dwFileAttributes & kNotListed) == 0 &&
               EqualsIgnoringCase(data.cFileName, name);
    }

    // Unlike FilePresent, any entry that is not a folder counts, hidden files and those reached
    // through a short name included.
    bool FileExists(const std::string& path) override {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    FileResult Rename(const std::string& from, const std::string& to) override {
        // MoveFileA fails when `to` already exists; Replace is the call that overwrites.
        return MoveFileA(from.c_str(), to.c_str()) ? FileResult::Success() : LastError();
    }

    FileResult Replace(const std::string& from, const std::string& to) override {
        // Windows refuses a read-only target; Wine replaces it, so ask first.
        const DWORD target = GetFileAttributesA(to.c_str());
        if (target != INVALID_FILE_ATTRIBUTES && (target & FILE_ATTRIBUTE_READONLY)) {
            return FileResult::Failure(kPermissionDenied);
        }
        return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)
                   ? FileResult::Success()
                   : LastError();
    }

    FileResult Delete(const std::string& path) override {
        return DeleteFileA(path.c_str()) ? FileResult::Success() : LastError();
    }

    FileContents ReadFile(const std::string& path) override {
        const Handle file = OpenForReading(path);
        // FilePresent separates a missing file from one that exists but would not open.
        if (!file) return {false, {}, FilePresent(path) ? kPermissionDenied : kFileNotFound};
        FileContents contents;
        char chunk[64 * 1024];
        DWORD got = 0;
        // Reads 64 KB at a time until a read returns nothing; the limit is checked after each
        // piece, so at most one piece beyond 64 MiB is read before giving up.
        while (::ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) && got > 0) {
            contents.bytes.append(chunk, got);
            if (contents.bytes.size() > kMaxReadBytes) return {false, {}, "File too large"};
        }
        return contents;
    }

    FileContents ReadFilePart(const std::string& path, std::uint64_t offset,
                              std::size_t length) override {
        const Handle file = OpenForReading(path);
        if (!file) return {false, {}, FilePresent(path) ? kPermissionDenied : kFileNotFound};
        LARGE_INTEGER size{};
        // The size is taken fresh from this handle, unlike OpenedFile::Read, which uses the size
        // from opening.
        if (!GetFileSizeEx(file.get(), &size)) return {false, {}, Describe(GetLastError())};
        return ReadAt(file.get(), static_cast<std::uint64_t>(size.QuadPart), offset, length);
    }

    std::optional<FileStamp> StatFile(const std::string& path) override {
        WIN32_FILE_ATTRIBUTE_DATA data;
        // A folder has no stamp.
        if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
            (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return std::nullopt;
        }
        return StampOf(data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime);
    }

    FileResult WriteFile(const std::string& path, std::string_view bytes) override {
        char temp[MAX_PATH];
        const std::string folder = Folder(path);
        // The temporary file goes in the target's own folder (or "." for a bare name), so the
        // final replace or move stays on one volume; with 0, GetTempFileNameA creates an empty
        // file under a unique name that starts with "hgt".
        if (GetTempFileNameA(folder.empty() ? "." : folder.c_str(), "hgt", 0, temp) == 0)
            return LastError();
        if (!WriteWhole(temp, bytes)) {
            DeleteFileA(temp);
            // A failed write or flush is reported as a full disk.
            return FileResult::Failure("Disk full");
        }
        // ReplaceFileA keeps the old file's attributes and permissions; a move makes a new file.
        const bool replacing = FileExists(path);
        // REPLACEFILE_IGNORE_MERGE_ERRORS lets the replace go ahead when the old file's attributes
        // or access lists cannot be merged.
        if (replacing ? !ReplaceFileA(path.c_str(), temp, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                      nullptr, nullptr)
                      : !MoveFileExA(temp, path.c_str(), MOVEFILE_WRITE_THROUGH)) {
            // Taken before DeleteFileA, which could overwrite the thread's last error.
            const FileResult failure = LastError();
            DeleteFileA(temp);
            return failure;
        }
        return FileResult::Success();
    }

  private:
    // Visits every entry of `folder` with its name, attributes, size and write time: a buffer of
    // entries at a time, the names converted here, rather than one entry a call (under Wine a
    // fifth of a whole listing's time). Nothing where the folder cannot be read.
    template <typename Visit>
    static void ListWhole(const std::string& folder, Visit visit) {
        // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileA open a folder; FILE_LIST_DIRECTORY
        // is the only access the listing needs.
        HANDLE opened = CreateFileA(folder.c_str(), FILE_LIST_DIRECTORY,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (opened == INVALID_HANDLE_VALUE) return;
        const Handle handle(opened);
        std::vector<std::uint64_t> buffer(8192);  // 64 KB, aligned for the entries
        const auto bytes = static_cast<DWORD>(buffer.size() * sizeof buffer[0]);
        WIN32_FIND_DATAA data{};
        // The first call asks for the restart form, which begins at the folder's first entry;
        // later calls continue from the last batch until the system has no more and the call
        // fails.
        auto kind = FileFullDirectoryRestartInfo;
        while (GetFileInformationByHandleEx(handle.get(), kind, buffer.data(), bytes)) {
            kind = FileFullDirectoryInfo;
            const auto* at = reinterpret_cast<const unsigned char*>(buffer.data());
            for (;;) {
                // Entries lie packed in the buffer: NextEntryOffset is the distance to the next
                // one, and zero marks the last of the batch.
                const auto& entry = *reinterpret_cast<const FILE_FULL_DIR_INFO*>(at);
                // FileNameLength counts bytes and the name carries no terminator, hence the
                // halving, the byte kept back and the NUL written after.
                const int length = WideCharToMultiByte(
                    CP_ACP, 0, entry.FileName, static_cast<int>(entry.FileNameLength / 2),
                    data.cFileName, sizeof data.cFileName - 1, nullptr, nullptr);
                // A name too long for the structure is one no search gives either.
                if (length > 0) {
                    data.cFileName[length] = '\0';
                    data.dwFileAttributes = entry.FileAttributes;
                    data.nFileSizeHigh = static_cast<DWORD>(entry.EndOfFile.QuadPart >> 32);
                    data.nFileSizeLow = static_cast<DWORD>(entry.EndOfFile.QuadPart);
                    // FILETIME takes the low part first.
                    data.ftLastWriteTime = {static_cast<DWORD>(entry.LastWriteTime.LowPart),
                                            static_cast<DWORD>(entry.LastWriteTime.HighPart)};
                    // The same structure is reused for every entry, so the visitor has to copy
                    // whatever it keeps.
                    visit(static_cast<const WIN32_FIND_DATAA&>(data));
                }
                if (entry.NextEntryOffset == 0) break;
                at += entry.NextEntryOffset;
            }
        }
    }

    // Visits the ordinary, non-hidden files of `folder` matching `pattern`; false when the
    // folder is not there.
    template <typename Visit>
    bool Find(const std::string& folder, const std::string& pattern, Visit visit) {
        if (!FolderExists(folder)) return false;
        ++directoryReads;
        // "*" lists the whole folder in batches; any other pattern goes to the system's search,
        // and each name it returns is checked against the pattern again.
        if (pattern == "*") {
            ListWhole(folder, [&](const WIN32_FIND_DATAA& data) {
                if ((data.dwFileAttributes & kNotListed) == 0) visit(data);
            });
            return true;
        }
        WIN32_FIND_DATAA data;
        HANDLE find = FindListing(folder + "\\" + pattern, data);
        // A search that finds nothing still yields an empty list, since the folder was seen to
        // exist.
        if (find == INVALID_HANDLE_VALUE) return true;
        do {
            // Short 8.3 names make "*.pbo" also find "x.pbox"; only the long name counts.
            if ((data.dwFileAttributes & kNotListed) == 0 &&
                MatchesPattern(data.cFileName, pattern)) {
                visit(data);
            }
        } while (FindNextFileA(find, &data));
        FindClose(find);
        return true;
    }
};

}  // namespace

std::unique_ptr<FileOps> MakeSystemFileOps() {
    // Each call gives a new object, but all of them add to the same directoryReads.
    return std::make_unique<WindowsFileOps>();
}

std::size_t DirectoryReadCount() {
    // Counts the folder listings made since the program started, by every WindowsFileOps.
    return directoryReads;
}

}  // namespace harrowgate
