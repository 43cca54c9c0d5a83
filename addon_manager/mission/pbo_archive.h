// Reads the game's PBO archives: the list of files at the front, and any one file's bytes,
// expanded when stored compressed. A damaged or hostile archive gives an error, never a crash and
// never more memory than its own size and fixed limits allow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "file_ops.h"

namespace harrowgate {

inline constexpr std::size_t kMaxPboEntries = 100000;
inline constexpr std::size_t kMaxPboNameLength = 1024;
inline constexpr std::size_t kMaxPboHeaderBytes = 16u << 20;
// The most one file of an archive is expanded to.
inline constexpr std::size_t kMaxPboFileBytes = 64u << 20;

inline constexpr std::uint32_t kPboVersionMethod = 0x56657273;     // "Vers"
inline constexpr std::uint32_t kPboCompressedMethod = 0x43707273;  // "Cprs"

// Bytes a source keeps: valid until its next View or Read.
struct ByteView {
    bool ok = true;
    std::string_view bytes;
    std::string error;
};

// Where an archive's bytes come from: a file read in parts, or bytes already in memory.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // `length` bytes at `offset`, fewer only at the end, left where the source keeps them: most
    // are parsed or expanded at once, and a copy would be thrown away.
    virtual ByteView View(std::uint64_t offset, std::size_t length) = 0;
    // The same, copied.
    FileContents Read(std::uint64_t offset, std::size_t length);
};

class MemorySource final : public ByteSource {
  public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    ByteView View(std::uint64_t offset, std::size_t length) override;

  private:
    std::string_view bytes_;
};

// An opened file, of the size its stamp said when opened, read part by part. The last part read
// is kept, and grown when a view runs on past it: a small file's data often lies within the
// first part read of its header.
class FileSource final : public ByteSource {
  public:
    explicit FileSource(std::unique_ptr<OpenedFile> file)
        : file_(std::move(file)), size_(file_->stamp().size) {}
    std::uint64_t size() const override { return size_; }
    ByteView View(std::uint64_t offset, std::size_t length) override;

  private:
    std::unique_ptr<OpenedFile> file_;
    std::uint64_t size_;
    std::string kept_;
    std::uint64_t keptOffset_ = 0;
};

struct PboEntry {
    std::string name;  // as stored: folders separated by "\"
    std::uint32_t method = 0;
    std::uint32_t originalSize = 0;
    std::uint32_t reserved = 0;
    std::uint32_t timeStamp = 0;
    std::uint32_t dataSize = 0;
    std::uint64_t offset = 0;  // of its data in the archive

    // Claims to be compressed, by its method or by an original size unlike its data's.
    bool Compressed() const;
    // Its fields disagree (method 0 with another size, or "Cprs" with the same size), as some
    // packers wrote them: the data decides.
    bool Ambiguous() const;
};

struct PboListing {
    bool ok = true;
    std::vector<PboEntry> entries;
    std::vector<std::pair<std::string, std::string>> properties;  // of the "Vers" entry
    std::string error;
};

// The list of files. Every file's data must lie inside the archive.
PboListing ReadPboListing(ByteSource& source);

// One file's bytes, expanded when stored compressed. An ambiguous entry is expanded when its data
// is a whole compressed stream with a matching sum, else taken as stored.
FileContents ReadPboEntry(ByteSource& source, const PboEntry& entry);
// The same without a copy: stored bytes where the source keeps them (until its next View),
// expanded ones in `room`, whose space is used again.
ByteView ViewPboEntry(ByteSource& source, const PboEntry& entry, std::string& room);

// The entry stored under `name`, any letter case, "/" and "\" alike; null when there is none.
const PboEntry* FindPboEntry(const PboListing& listing, std::string_view name);

// The last part of an entry's name, after its folders.
std::string_view PboEntryFileName(std::string_view name);

}  // namespace harrowgate
