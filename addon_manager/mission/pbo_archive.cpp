/*
 * Lists an archive's header and reads its entries' bytes. HeaderReader walks the header forwards
 * from offset 0, asking its ByteSource for a longer view each time it runs short, so a large
 * archive is listed from its first kilobytes. ReadPboListing reads name-and-fields records until
 * an empty name, taking a first empty record with the version method as a block of properties,
 * then gives each entry its data offset. ViewPboEntry returns an entry's bytes as a view into the
 * source or, when compressed, expanded into a buffer the caller owns; ReadPboEntry turns that into
 * an owned string.
 */
#include "pbo_archive.h"

#include <algorithm>
#include <cstring>

#include "lzss.h"
#include "name_matching.h"

namespace harrowgate {
namespace {

// Each name in the header is followed by five little-endian 32-bit fields.
constexpr std::size_t kFieldsSize = 20;
constexpr std::size_t kFirstRead = 4096;
constexpr std::size_t kMaxProperties = 1024;

// The header read forwards from the start of the archive, fetching more as it goes: an archive of
// hundreds of megabytes is listed from its first few kilobytes.
class HeaderReader {
  public:
    explicit HeaderReader(ByteSource& source) : source_(source) {}

    std::uint64_t position() const { return position_; }
    const std::string& error() const { return error_; }

    // Scans for the terminating NUL across refills of the buffer, so a name may straddle two
    // reads; the limit counts the whole name, not each piece. On success the position is just past
    // the NUL.
    bool ReadName(std::string& name) {
        name.clear();
        for (;;) {
            if (!Need(1)) return false;
            const char* start = buffer_.data() + position_;
            const std::size_t available = buffer_.size() - position_;
            const auto* end = static_cast<const char*>(std::memchr(start, '\0', available));
            const std::size_t taken =
                end != nullptr ? static_cast<std::size_t>(end - start) : available;
            if (name.size() + taken > kMaxPboNameLength) {
                return Fail("a name longer than " + std::to_string(kMaxPboNameLength) + " bytes");
            }
            name.append(start, taken);
            position_ += taken;
            if (end != nullptr) {
                ++position_;
                return true;
            }
        }
    }

    // Assembled byte by byte, least significant first, so the result does not depend on the host's
    // byte order; the fields come in the order method, originalSize, reserved, timeStamp,
    // dataSize.
    bool ReadFields(PboEntry& entry) {
        if (!Need(kFieldsSize)) return false;
        std::uint32_t* fields[] = {&entry.method, &entry.originalSize, &entry.reserved,
                                   &entry.timeStamp, &entry.dataSize};
        for (std::uint32_t* field : fields) {
            std::uint32_t value = 0;
            for (std::size_t i = 0; i < 4; ++i) {
                value |=
                    static_cast<std::uint32_t>(static_cast<unsigned char>(buffer_[position_++]))
                    << (8 * i);
            }
            *field = value;
        }
        return true;
    }

    // Only the first error is kept, so a later failure caused by an earlier one does not hide the
    // cause.
    bool Fail(std::string error) {
        if (error_.empty()) error_ = std::move(error);
        return false;
    }

  private:
    // The view grows by the larger of its size and 4096 bytes, capped by the source and the header
    // limit: at position 4090 needing 20 bytes, a 4096-byte buffer becomes a view of 0..8192.
    // Because the new view again starts at 0, position_ stays valid across refills.
    bool Need(std::size_t bytes) {
        if (position_ + bytes <= buffer_.size()) return true;
        if (position_ + bytes > source_.size()) {
            return Fail("the archive ends inside its list of files");
        }
        if (position_ + bytes > kMaxPboHeaderBytes) {
            return Fail("its list of files is longer than the game reads");
        }
        const std::size_t wanted = std::max(buffer_.size(), kFirstRead);
        const std::uint64_t end =
            std::min<std::uint64_t>({source_.size(), buffer_.size() + wanted, kMaxPboHeaderBytes});
        // The header so far and more, where the source keeps it: nothing is copied.
        ByteView more = source_.View(0, static_cast<std::size_t>(end));
        if (!more.ok) return Fail(more.error);
        buffer_ = more.bytes;
        // The source may hand back fewer bytes than asked, so the need is checked again.
        if (position_ + bytes > buffer_.size())
            return Fail("the archive ends inside its list of files");
        return true;
    }

    ByteSource& source_;
    std::string_view buffer_;  // the header from its start, as far as read
    std::size_t position_ = 0;
    std::string error_;
};

PboListing Failure(std::string error) {
    PboListing listing;
    listing.ok = false;
    listing.error = std::move(error);
    return listing;
}

// Keys and values alternate until an empty key; an empty value is accepted.
bool ReadProperties(HeaderReader& reader, PboListing& listing) {
    for (;;) {
        std::string key;
        if (!reader.ReadName(key)) return false;
        if (key.empty()) return true;
        std::string value;
        if (!reader.ReadName(value)) return false;
        if (listing.properties.size() == kMaxProperties) {
            return reader.Fail("more header properties than any archive holds");
        }
        listing.properties.emplace_back(std::move(key), std::move(value));
    }
}

}  // namespace

FileContents ByteSource::Read(std::uint64_t offset, std::size_t length) {
    ByteView view = View(offset, length);
    if (!view.ok) return {false, {}, std::move(view.error)};
    return {true, std::string(view.bytes), {}};
}

// substr clips the length to what remains, so a view near the end can be shorter than asked.
ByteView MemorySource::View(std::uint64_t offset, std::size_t length) {
    if (offset >= bytes_.size()) return {};
    return {true, bytes_.substr(static_cast<std::size_t>(offset), length), {}};
}

// kept_ holds one run of bytes starting at keptOffset_. A view that starts inside that run, or
// right at its end, is served from it, and any part past its end is read and appended; otherwise
// the run is replaced. With 0..4096 kept, View(0, 8192) reads only 4096..8192.
ByteView FileSource::View(std::uint64_t offset, std::size_t length) {
    const std::uint64_t end = std::min<std::uint64_t>(size_, offset + length);
    if (offset >= size_) return {};
    const std::uint64_t keptEnd = keptOffset_ + kept_.size();
    if (offset < keptOffset_ || offset > keptEnd) {
        FileContents read = file_->Read(offset, static_cast<std::size_t>(end - offset));
        if (!read.ok) return {false, {}, std::move(read.error)};
        kept_ = std::move(read.bytes);
        keptOffset_ = offset;
    } else if (end > keptEnd) {
        // Runs on past what is kept: the rest is read onto it.
        FileContents more = file_->Read(keptEnd, static_cast<std::size_t>(end - keptEnd));
        if (!more.ok) return {false, {}, std::move(more.error)};
        kept_ += more.bytes;
    }
    const auto from = static_cast<std::size_t>(offset - keptOffset_);
    return {true, std::string_view(kept_).substr(from, static_cast<std::size_t>(end - offset)), {}};
}

// Compressed either by its method or by a stated original size that differs from the stored size.
bool PboEntry::Compressed() const {
    return method == kPboCompressedMethod || (originalSize != 0 && originalSize != dataSize);
}

PboListing ReadPboListing(ByteSource& source) {
    HeaderReader reader(source);
    PboListing listing;
    // Only the first record may open the property block; any other empty name ends the list.
    for (bool first = true;; first = false) {
        PboEntry entry;
        if (!reader.ReadName(entry.name) || !reader.ReadFields(entry)) {
            return Failure(reader.error());
        }
        if (entry.name.empty()) {
            if (first && entry.method == kPboVersionMethod) {
                if (!ReadProperties(reader, listing)) return Failure(reader.error());
                continue;
            }
            break;
        }
        if (listing.entries.size() == kMaxPboEntries) {
            return Failure("more than " + std::to_string(kMaxPboEntries) + " files in the archive");
        }
        listing.entries.push_back(std::move(entry));
    }
    // Data starts right after the header, with entries laid end to end in listing order: a header
    // ending at 300 with sizes 100 and 50 gives offsets 300 and 400, and 450 must not pass the
    // archive's size.
    std::uint64_t offset = reader.position();
    for (auto& entry : listing.entries) {
        entry.offset = offset;
        offset += entry.dataSize;
        if (offset > source.size()) {
            return Failure(entry.name + " reaches beyond the end of the archive");
        }
    }
    return listing;
}

// The method and the sizes disagree: method 0 with differing sizes, or the compressed method with
// equal sizes.
bool PboEntry::Ambiguous() const {
    return (method == 0 && originalSize != 0 && originalSize != dataSize) ||
           (method == kPboCompressedMethod && originalSize == dataSize);
}

FileContents ReadPboEntry(ByteSource& source, const PboEntry& entry) {
    std::string room;
    ByteView view = ViewPboEntry(source, entry, room);
    if (!view.ok) return {false, {}, std::move(view.error)};
    // When the view points into room, room is moved out rather than copied.
    if (view.bytes.data() == room.data()) return {true, std::move(room), {}};
    return {true, std::string(view.bytes), {}};
}

// The returned view may point into `room`, so the caller must keep `room` alive and unchanged
// while using it.
ByteView ViewPboEntry(ByteSource& source, const PboEntry& entry, std::string& room) {
    const bool ambiguous = entry.Ambiguous();
    const std::uint64_t wanted = entry.Compressed() ? entry.originalSize : entry.dataSize;
    if (wanted > kMaxPboFileBytes && !ambiguous) {
        return {false, {}, entry.name + " is too large to read"};
    }
    if (entry.offset + entry.dataSize > source.size()) {
        return {false, {}, entry.name + " reaches beyond the end of the archive"};
    }
    if (entry.Compressed() && wanted > MaxLzssExpansion(entry.dataSize) && !ambiguous) {
        return {false, {}, entry.name + ": claims more bytes than its compressed data can hold"};
    }
    ByteView data = source.View(entry.offset, entry.dataSize);
    if (!data.ok) return data;
    if (data.bytes.size() != entry.dataSize) {
        return {false, {}, entry.name + " reaches beyond the end of the archive"};
    }
    // For an ambiguous entry, expansion is tried only within the limits. If it is skipped or
    // fails, the stored bytes are returned as they are rather than as an error.
    if (ambiguous) {
        if (wanted > kMaxPboFileBytes || wanted > MaxLzssExpansion(entry.dataSize)) return data;
        if (ExpandLzssInto(data.bytes, entry.originalSize, room).empty()) return {true, room, {}};
        return data;
    }
    if (!entry.Compressed()) return data;
    std::string error = ExpandLzssInto(data.bytes, entry.originalSize, room);
    if (!error.empty()) return {false, {}, entry.name + ": " + error};
    return {true, room, {}};
}

// Keeps the part after the last slash of either kind, or the whole name when there is none.
std::string_view PboEntryFileName(std::string_view name) {
    const auto slash = name.find_last_of("\\/");
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// Compares case-insensitively after turning forward slashes into backslashes on both sides, and
// returns the first match.
const PboEntry* FindPboEntry(const PboListing& listing, std::string_view name) {
    const auto slashes = [](std::string_view text) {
        std::string out(text);
        std::replace(out.begin(), out.end(), '/', '\\');
        return out;
    };
    const std::string wanted = slashes(name);
    const auto found = std::find_if(
        listing.entries.begin(), listing.entries.end(),
        [&](const PboEntry& entry) { return EqualsIgnoringCase(slashes(entry.name), wanted); });
    return found == listing.entries.end() ? nullptr : &*found;
}

}  // namespace harrowgate
