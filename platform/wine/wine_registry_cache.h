// The values a start asks of a Wine registry file, kept between starts. A 10 MB system.reg takes
// milliseconds to scan, and a player starts these programs many times an evening while the file
// stays as Wine last saved it; a value is taken from here only while the file is the very same
// (device, inode, size and time of its last change).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace harrowgate {

struct RegistryFileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t changed = 0;  // nanoseconds since 1970 of the last write
    bool operator==(const RegistryFileIdentity&) const = default;
};

// The identity of the file as it is now; nothing when it cannot be read.
std::optional<RegistryFileIdentity> IdentifyRegistryFile(const std::string& path);

class WineRegistryCache {
  public:
    // A file written this recently may be written again within the same tick of its time stamp,
    // which would leave its identity unchanged: its values are not kept.
    static constexpr std::int64_t kSettledNanoseconds = 2'000'000'000;
    static constexpr std::size_t kMaxEntries = 64;

    // `cacheFile` is read when first needed; empty keeps nothing between starts.
    explicit WineRegistryCache(std::string cacheFile) : cacheFile_(std::move(cacheFile)) {}

    // What was kept for this value of the file as it now is: nothing when nothing was kept, a
    // value without bytes when the value was found missing.
    std::optional<std::optional<std::vector<unsigned char>>> Find(
        const std::string& file, const RegistryFileIdentity& identity, const std::string& key,
        const std::string& value);
    // Keeps an answer (nothing for a missing value) and saves the cache, unless the file changed
    // too recently (`now`: nanoseconds since 1970) to tell a later change from this state.
    void Keep(const std::string& file, const RegistryFileIdentity& identity, const std::string& key,
              const std::string& value, const std::optional<std::vector<unsigned char>>& bytes,
              std::int64_t now);

  private:
    struct Entry {
        std::string file;
        RegistryFileIdentity identity;
        std::string key;
        std::string value;
        std::optional<std::vector<unsigned char>> bytes;
    };
    void Load();
    void Save() const;

    std::string cacheFile_;
    bool loaded_ = false;
    std::vector<Entry> entries_;
    std::mutex mutex_;
};

// Where the values are kept: $XDG_CACHE_HOME/harrowgate, else ~/.cache/harrowgate.
std::string RegistryCacheFile();

}  // namespace harrowgate
