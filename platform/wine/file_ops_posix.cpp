// File operations off Windows: Windows paths resolved inside the Wine prefix, Windows rules kept
// (names ignore case, hidden files are skipped, renames never replace a file).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "file_ops.h"
#include "name_matching.h"
#include "wine_paths.h"
#include "wine_prefix.h"

namespace harrowgate {
namespace {

// Whole-file reads fail once the contents pass 64 MiB (64 << 20 = 67,108,864 bytes).
constexpr std::size_t kMaxReadBytes = 64u << 20;

std::string Join(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

// Maps the errno values callers meet to the shared messages; any other error gives the system's
// own text.
std::string DescribeErrno(int error) {
    switch (error) {
        case ENOENT:
            return kFileNotFound;
        case EEXIST:
        case ENOTEMPTY:
            return kFileAlreadyExists;
        case EACCES:
        case EPERM:
        case EROFS:
            return kPermissionDenied;
        default:
            return std::strerror(error);
    }
}

// Atomic rename that refuses an existing target; link and unlink where the file system lacks
// RENAME_NOREPLACE.
// No write permission stands for the read-only attribute, which Windows will neither delete nor
// replace. The mode is read rather than access() asked, which says yes to root.
bool IsReadOnly(const std::string& path) {
    struct stat info {};
    // A file that cannot be stat'ed counts as read-only; 0222 tests every write bit, so mode 0444
    // is read-only while 0644 or 0464 is not.
    return ::stat(path.c_str(), &info) != 0 || (info.st_mode & 0222) == 0;
}

// Where a chain of symbolic links ends, so that writing through a link keeps it; the path itself
// when it is no link.
std::string FollowLinks(std::string path) {
    // At most 40 steps, so a loop of links ends; a readlink failure (the path is no link) or a
    // target filling the whole buffer stops at the path reached.
    for (int depth = 0; depth < 40; ++depth) {
        char target[4096];
        const ssize_t size = ::readlink(path.c_str(), target, sizeof target);
        if (size < 0 || static_cast<std::size_t>(size) >= sizeof target) return path;
        std::string next(target, static_cast<std::size_t>(size));
        // A relative target is taken from the link's own folder: /a/b pointing to c gives /a/c.
        if (!next.starts_with('/')) next = path.substr(0, path.find_last_of('/') + 1) + next;
        path = std::move(next);
    }
    return path;
}

int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Only EINVAL and ENOSYS fall back to link and unlink; every other error, EEXIST included, is
    // returned.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // link fails with EEXIST on an existing target, which keeps the no-replace rule without the
    // flag.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    // If the old name cannot be removed, the new link is removed so the file keeps one name, and
    // the first unlink's error is returned.
    if (::unlink(from.c_str()) != 0) {
        const int error = errno;
        ::unlink(to.c_str());
        return error;
    }
    return 0;
}

FileStamp StampOf(const struct stat& info) {
    // Size and modification time in nanoseconds: 3 s and 5 ns give 3,000,000,005.
    return FileStamp{
        static_cast<std::uint64_t>(info.st_size),
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// Up to `length` bytes from `offset` of an open file, fewer at its end.
FileContents ReadAt(int fd, std::uint64_t size, std::uint64_t offset, std::size_t length) {
    // The length is clamped to what lies past offset: size 100, offset 90, length 50 reads 10; an
    // offset of 100 or more reads nothing.
    length = offset >= size
                 ? 0
                 : static_cast<std::size_t>(std::min<std::uint64_t>(length, size - offset));
    FileContents contents;
    contents.bytes.resize(length);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, contents.bytes.data() + done, length - done,
                                  static_cast<off_t>(offset + done));
        // Interrupted reads are retried; an end of file before length (the file shrank) ends the
        // loop, and the buffer is cut to what was read.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {false, {}, DescribeErrno(errno)};
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    contents.bytes.resize(done);
    return contents;
}

// Owns an open descriptor and the stamp taken when it was opened; reads never go past that stamp's
// size, even if the file grows.
class PosixOpenedFile final : public OpenedFile {
  public:
    PosixOpenedFile(int fd, FileStamp stamp) : fd_(fd), stamp_(stamp) {}
    ~PosixOpenedFile() override { ::close(fd_); }
    // Not copyable, so the descriptor is closed once, by its single owner.
    PosixOpenedFile(const PosixOpenedFile&) = delete;
    PosixOpenedFile& operator=(const PosixOpenedFile&) = delete;

    FileStamp stamp() const override { return stamp_; }
    FileContents Read(std::uint64_t offset, std::size_t length) override {
        return ReadAt(fd_, stamp_.size, offset, length);
    }

  private:
    int fd_;
    FileStamp stamp_;
};

// Every public method but CurrentFolder calls paths_.Begin() before resolving anything, and each
// change made here is reported back to paths_ through NoteAdded, NoteRemoved or Forget so its kept
// listings stay true.
class PosixFileOps final : public FileOps {
  public:
    explicit PosixFileOps(std::string prefix) : paths_(std::move(prefix)) {}

    FileList ListFiles(const std::string& folder, const std::string& pattern) override {
        paths_.Begin();
        const auto host = paths_.ResolveFolder(folder);
        if (!host) return {false, {}, kPathNotFound};
        FileList list;
        // The pattern ends at its first NUL: "*.sav" followed by a NUL and more text stays
        // "*.sav".
        const std::string wanted = pattern.substr(0, pattern.find('\0'));
        // The kept listing is already in list order.
        const bool read = paths_.VisitEntries(*host, [&](const DirectoryEntry& entry) {
            if (entry.regular && !entry.hidden && MatchesPattern(entry.name, wanted)) {
                list.names.push_back(entry.name);
            }
        });
        // A folder that resolved but could not be listed reports the same error as one not found.
        if (!read) return {false, {}, kPathNotFound};
        return list;
    }

    FileList ListFolders(const std::string& folder) override {
        paths_.Begin();
        const auto host = paths_.ResolveFolder(folder);
        if (!host) return {false, {}, kPathNotFound};
        FileList list;
        const bool read = paths_.VisitEntries(*host, [&](const DirectoryEntry& entry) {
            if (entry.directory && !entry.hidden) list.names.push_back(entry.name);
        });
        if (!read) return {false, {}, kPathNotFound};
        return list;
    }

    std::string CurrentFolder() override {
        // getcwd with a null buffer allocates the text, freed by std::free; a failure gives the
        // root.
        std::unique_ptr<char, void (*)(void*)> folder(::getcwd(nullptr, 0), std::free);
        return folder ? std::string(folder.get()) : std::string("/");
    }

    bool FolderExists(const std::string& folder) override {
        paths_.Begin();
        return paths_.ResolveFolder(folder).has_value();
    }

    std::optional<std::string> NativeFolder(const std::string& folder) override {
        paths_.Begin();
        const auto host = paths_.ResolveFolder(folder);
        if (!host) return std::nullopt;
        // Without the dosdevices link: that is the path a user recognises.
        std::unique_ptr<char, void (*)(void*)> real(::realpath(host->c_str(), nullptr), std::free);
        // When realpath fails, the resolved path with its links is returned instead.
        return real ? std::string(real.get()) : *host;
    }

    bool FilePresent(const std::string& path) override {
        paths_.Begin();
        // Unlike FileExists, a hidden file does not count as present here.
        return FindFile(path, false).has_value();
    }

    bool FileExists(const std::string& path) override {
        paths_.Begin();
        return FindFile(path).has_value();
    }

    FileResult Rename(const std::string& from, const std::string& to) override {
        paths_.Begin();
        const auto source = FindFile(from);
        if (!source) return FileResult::Failure(kFileNotFound);
        const auto target = paths_.ResolveParent(to);
        if (!target.ok) return FileResult::Failure(kPathNotFound);
        // Any spelling of the new name that is another file makes the name taken, as on Windows.
        for (const auto& other : paths_.FindAllCases(target.folder, target.name)) {
            // The source itself is the only spelling allowed (same device, inode, folder and
            // name), so renaming save.txt to SAVE.txt passes while a hard link under another name
            // blocks it.
            const bool isSource =
                other.device == source->entry.device && other.inode == source->entry.inode &&
                target.folder == source->folder && other.name == source->entry.name;
            if (!isSource) return FileResult::Failure(kFileAlreadyExists);
        }
        // The exact same name succeeds with no file system call.
        if (target.folder == source->folder && target.name == source->entry.name) {
            return FileResult::Success();
        }
        // Failed may drop both folders from paths_ before the error is returned.
        if (const int error = RenameNoReplace(source->Host(), Join(target.folder, target.name))) {
            return Failed(error, {source->folder, target.folder});
        }
        // The new entry is recorded with the source's details, without a fresh listing.
        paths_.NoteRemoved(source->folder, source->entry.name);
        paths_.NoteAdded(target.folder, target.name, &source->entry);
        return FileResult::Success();
    }

    FileResult Replace(const std::string& from, const std::string& to) override {
        paths_.Begin();
        const auto source = FindFile(from);
        if (!source) return FileResult::Failure(kFileNotFound);
        const auto target = paths_.ResolveParent(to);
        if (!target.ok) return FileResult::Failure(kPathNotFound);
        std::string name = target.name;
        // When FindEntry finds the target, the file is replaced under that entry's spelling on
        // disk rather than the one passed in, so no second file of the same name appears.
        if (const auto existing = paths_.FindEntry(target.folder, target.name)) {
            // A non-file in the way, or a target without write bits, is refused as Windows refuses
            // read-only files.
            if (!existing->regular || IsReadOnly(Join(target.folder, existing->name))) {
                return FileResult::Failure(kPermissionDenied);
            }
            name = existing->name;
        }
        // rename replaces the target in one step, so a reader sees either the old file or the new
        // one.
        if (::rename(source->Host().c_str(), Join(target.folder, name).c_str()) != 0) {
            return Failed(errno, {source->folder, target.folder});
        }
        paths_.NoteRemoved(source->folder, source->entry.name);
        paths_.NoteRemoved(target.folder, name);
        paths_.NoteAdded(target.folder, name, &source->entry);
        return FileResult::Success();
    }

    FileResult Delete(const std::string& path) override {
        paths_.Begin();
        const auto file = FindFile(path);
        if (!file) return FileResult::Failure(kFileNotFound);
        // Checked first because unlink depends on the folder's permissions, not the file's, and
        // would remove a read-only file.
        if (IsReadOnly(file->Host())) return FileResult::Failure(kPermissionDenied);
        if (::unlink(file->Host().c_str()) != 0) return Failed(errno, {file->folder});
        paths_.NoteRemoved(file->folder, file->entry.name);
        return FileResult::Success();
    }

    FileContents ReadFile(const std::string& path) override {
        paths_.Begin();
        const auto file = FindFile(path);
        if (!file) return {false, {}, kFileNotFound};
        std::ifstream in(file->Host(), std::ios::binary);
        if (!in) return {false, {}, kPermissionDenied};
        FileContents contents;
        // Reads in 64 KiB chunks; the loop also runs when a short last read fails but still
        // delivered bytes (gcount above zero).
        std::vector<char> chunk(64 * 1024);
        while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) ||
               in.gcount() > 0) {
            contents.bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
            // The limit is checked after each chunk, so a file of 64 MiB plus one byte fails once
            // that chunk is appended.
            if (contents.bytes.size() > kMaxReadBytes) return {false, {}, "File too large"};
        }
        if (in.bad()) return {false, {}, "Input past end of file"};
        return contents;
    }

    FileContents ReadFilePart(const std::string& path, std::uint64_t offset,
                              std::size_t length) override {
        paths_.Begin();
        const auto file = FindFile(path);
        if (!file) return {false, {}, kFileNotFound};
        const int fd = ::open(file->Host().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return {false, {}, DescribeErrno(errno)};
        struct stat info {};
        // Unknown size: read until the end.
        const std::uint64_t size = ::fstat(fd, &info) == 0 && info.st_size >= 0
                                       ? static_cast<std::uint64_t>(info.st_size)
                                       : offset + length;
        // With the size unknown, offset + length keeps the full requested length and ReadAt stops
        // at the end of file.
        FileContents contents = ReadAt(fd, size, offset, length);
        ::close(fd);
        return contents;
    }

    std::optional<FileStamp> StatFile(const std::string& path) override {
        paths_.Begin();
        const auto file = FindFile(path);
        if (!file) return std::nullopt;
        struct stat info {};
        // stat follows links, so a link to a regular file counts; a folder or device gives
        // nothing.
        if (::stat(file->Host().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
        return StampOf(info);
    }

    StampedFileList ListStampedFiles(const std::string& folder,
                                     const std::string& pattern) override {
        paths_.Begin();
        const auto host = paths_.ResolveFolder(folder);
        if (!host) return {false, {}, kPathNotFound};
        // A negative handle means the folder could not be held open.
        const int handle = paths_.FolderHandle(*host);
        if (handle < 0) return {false, {}, kPathNotFound};
        StampedFileList list;
        const std::string wanted = pattern.substr(0, pattern.find('\0'));
        paths_.VisitEntries(*host, [&](const DirectoryEntry& entry) {
            if (!entry.regular || entry.hidden || !MatchesPattern(entry.name, wanted)) return;
            // Relative to the folder held open: no path walk per file.
            struct stat info {};
            // fstatat follows links; a file removed between listing and stat is left out.
            if (::fstatat(handle, entry.name.c_str(), &info, 0) == 0 && S_ISREG(info.st_mode)) {
                list.files.push_back({entry.name, StampOf(info)});
            }
        });
        return list;
    }

    std::unique_ptr<OpenedFile> OpenFile(const std::string& path, std::string* error) override {
        paths_.Begin();
        // Every failure returns null and, when error is given, stores the reason there.
        const auto fail = [&](std::string reason) -> std::unique_ptr<OpenedFile> {
            if (error != nullptr) *error = std::move(reason);
            return nullptr;
        };
        const auto parent = paths_.ResolveParent(path);
        if (!parent.ok) return fail(kFileNotFound);
        const int handle = paths_.FolderHandle(parent.folder);
        if (handle < 0) return fail(kFileNotFound);
        // The name as written, where it is a file, is the one a search ignoring case finds
        // first: opened straight away, without a look at the listing.
        struct stat info {};
        int fd = ::openat(handle, parent.name.c_str(), O_RDONLY | O_CLOEXEC);
        // An opened folder or other non-file is closed and treated as not found, so the search
        // ignoring case below still runs.
        if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
            ::close(fd);
            fd = -1;
            errno = ENOENT;
        }
        // Errors other than not found, such as no permission, are final and skip the search.
        if (fd < 0 && errno != ENOENT) return fail(DescribeErrno(errno));
        if (fd < 0) {
            const auto file = FindFile(path);
            if (!file) return fail(kFileNotFound);
            // Reopened by the spelling on disk, relative to the same folder handle.
            fd = ::openat(handle, file->entry.name.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) return fail(DescribeErrno(errno));
            if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
                ::close(fd);
                return fail(kFileNotFound);
            }
        }
        // The stamp comes from the open descriptor, so it describes the very file that later reads
        // see.
        return std::make_unique<PosixOpenedFile>(fd, StampOf(info));
    }

    FileResult WriteFile(const std::string& path, std::string_view bytes) override {
        paths_.Begin();
        const auto target = paths_.ResolveParent(path);
        if (!target.ok) return FileResult::Failure(kPathNotFound);
        std::string name = target.name;
        // An existing entry keeps its spelling on disk, and a non-file of that name is refused.
        if (const auto existing = paths_.FindEntry(target.folder, target.name)) {
            if (!existing->regular) return FileResult::Failure(kPermissionDenied);
            name = existing->name;
        }
        const std::string destination = FollowLinks(Join(target.folder, name));
        struct stat old {};
        const bool replacing = ::stat(destination.c_str(), &old) == 0;
        // A target without any write bit stands for the read-only attribute and is refused, as is
        // anything but a regular file.
        if (replacing && (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0)) {
            return FileResult::Failure(kPermissionDenied);
        }
        const auto slash = destination.find_last_of('/');
        // The temporary file sits beside the destination, hidden by a leading dot: /x/save.dat
        // uses /x/.save.dat.XXXXXX, and sharing the folder lets rename move it without crossing
        // file systems.
        std::string temp =
            destination.substr(0, slash + 1) + "." + destination.substr(slash + 1) + ".XXXXXX";
        // mkstemp fills in the Xs and creates the file exclusively with mode 0600, which the
        // fchmod below then changes.
        const int fd = ::mkstemp(temp.data());
        if (fd < 0) return FileResult::Failure(DescribeErrno(errno));
        if (replacing) {
            // Handing the file back to its owner works as root only; else it stays the writer's.
            [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
            ::fchmod(fd, old.st_mode & 07777);
        } else {
            // The umask can only be read by setting it, so it is set to 0 and put back; with 022 a
            // new file gets 0644.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(fd, 0666 & ~mask);
        }
        bool written = true;
        // Partial writes continue where they stopped, and EINTR is retried.
        for (std::size_t done = 0; written && done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            written = n > 0;
            if (written) done += static_cast<std::size_t>(n);
        }
        // The write error is kept before fsync and close can change errno.
        const int writeError = written ? 0 : errno;
        // fsync before rename puts the bytes on disk before the name points at them; a failing
        // close also counts as a failed write.
        written = written && ::fsync(fd) == 0;
        written = (::close(fd) == 0) && written;
        // On any failure the temporary file is removed and the destination is left as it was.
        if (!written || ::rename(temp.c_str(), destination.c_str()) != 0) {
            const int error = writeError ? writeError : errno;
            ::unlink(temp.c_str());
            return FileResult::Failure(DescribeErrno(error));
        }
        paths_.NoteAdded(target.folder, name);
        return FileResult::Success();
    }

  private:
    // A file found by search: its host folder and the entry as listed, with its spelling on disk.
    struct FoundFile {
        std::string folder;
        DirectoryEntry entry;
        std::string Host() const { return Join(folder, entry.name); }
    };

    // Hidden files are found only when asked for: a search skips them, but on Windows a rename,
    // delete or read by name works on them like on any other file.
    std::optional<FoundFile> FindFile(const std::string& path, bool includeHidden = true) {
        const auto parent = paths_.ResolveParent(path);
        if (!parent.ok) return std::nullopt;
        // The first regular entry among the case variants wins; folders with the same name are
        // passed over.
        for (auto& entry : paths_.FindAllCases(parent.folder, parent.name)) {
            if (entry.regular && (includeHidden || !entry.hidden)) {
                return FoundFile{parent.folder, std::move(entry)};
            }
        }
        return std::nullopt;
    }

    // A folder that is no longer where it was resolved is resolved afresh next time.
    FileResult Failed(int error, std::initializer_list<std::string> folders) {
        // Only a vanished path (ENOENT, ENOTDIR) makes the folders stale; other errors keep them.
        if (error == ENOENT || error == ENOTDIR) {
            for (const auto& folder : folders) paths_.Forget(folder);
        }
        return FileResult::Failure(DescribeErrno(error));
    }

    // Resolves Windows paths to host folders and keeps their listings for this object.
    WinePaths paths_;
};

}  // namespace

std::unique_ptr<FileOps> MakeSystemFileOps() {
    // The prefix is read from WinePrefixPath once, when the object is made.
    return std::make_unique<PosixFileOps>(WinePrefixPath());
}

}  // namespace harrowgate
