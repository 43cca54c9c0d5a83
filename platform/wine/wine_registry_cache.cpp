/*
 * Keeps registry value lookups in memory and in one text file under the user's cache folder, each
 * tied to a registry file's device, inode, size and change time so that any change to the file
 * misses. Find and Keep take the mutex and load the file once, on first use; Keep then drops stale
 * entries of that file, appends, trims to the newest kMaxEntries and rewrites the whole file. Each
 * line holds hex-encoded text fields and decimal identity numbers separated by spaces.
 */
#include "wine_registry_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "wine_prefix.h"

namespace harrowgate {
namespace {

// The first line of the cache file; a file whose first line differs is ignored whole, leaving the
// cache empty.
constexpr const char* kHeader = "harrowgate registry values 1";

// Every text field in hex: names and data may hold tabs, line ends or any byte.
std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2 + 1);
    out.push_back('x');  // an empty field stays a field
    for (const unsigned char c : bytes) {
        // Each byte becomes two lowercase digits, high half first: "A\n" (0x41, 0x0a) gives
        // "x410a".
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out;
}

std::optional<std::string> Unhex(const std::string& text) {
    // A valid field is the 'x' plus pairs of digits, so its length is odd: "x410a" has 5, while ""
    // and "x4" are rejected.
    if (text.empty() || text[0] != 'x' || text.size() % 2 == 0) return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        // Only lowercase digits are accepted, which is all Hex writes.
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 1; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
    }
    return out;
}

}  // namespace

std::optional<RegistryFileIdentity> IdentifyRegistryFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // The change time as one count: 5 s and 250 ns give 5000000250.
    return RegistryFileIdentity{
        static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
        static_cast<std::uint64_t>(info.st_size),
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

std::optional<std::optional<std::vector<unsigned char>>> WineRegistryCache::Find(
    const std::string& file, const RegistryFileIdentity& identity, const std::string& key,
    const std::string& value) {
    // The optional itself is returned, so a found entry with an empty inner optional means the
    // value was recorded as missing.
    const std::lock_guard lock(mutex_);
    Load();
    for (const auto& entry : entries_) {
        if (entry.identity == identity && entry.file == file && entry.key == key &&
            entry.value == value) {
            return entry.bytes;
        }
    }
    return std::nullopt;
}

void WineRegistryCache::Keep(const std::string& file, const RegistryFileIdentity& identity,
                             const std::string& key, const std::string& value,
                             const std::optional<std::vector<unsigned char>>& bytes,
                             std::int64_t now) {
    // Checked before taking the lock: with now at 10 s and changed at 9 s the difference of 1e9 is
    // below 2e9, so nothing is kept or saved.
    if (now - identity.changed < kSettledNanoseconds) return;
    const std::lock_guard lock(mutex_);
    Load();
    // What was kept of an earlier state of the file is of no use any more.
    std::erase_if(entries_, [&](const Entry& entry) {
        return entry.file == file &&
               (entry.identity != identity || (entry.key == key && entry.value == value));
    });
    entries_.push_back({file, identity, key, value, bytes});
    // New entries are appended, so the oldest sit first: with 66 entries the first 2 are erased.
    if (entries_.size() > kMaxEntries) {
        entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(
                                                                entries_.size() - kMaxEntries));
    }
    Save();
}

void WineRegistryCache::Load() {
    if (loaded_) return;
    // Set before reading, so a missing or unreadable file is tried only once per object.
    loaded_ = true;
    if (cacheFile_.empty()) return;
    std::ifstream in(cacheFile_, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return;
    // A line that does not read whole is left out: the cache only ever saves a scan.
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Entry entry;
        std::string file, key, value, found, bytes;
        // Nine whitespace-separated fields in the order Save writes them.
        if (!(fields >> file >> entry.identity.device >> entry.identity.inode >>
              entry.identity.size >> entry.identity.changed >> key >> value >> found >> bytes)) {
            continue;
        }
        const auto unFile = Unhex(file), unKey = Unhex(key), unValue = Unhex(value),
                   unBytes = Unhex(bytes);
        if (!unFile || !unKey || !unValue || !unBytes || (found != "0" && found != "1")) continue;
        entry.file = *unFile;
        entry.key = *unKey;
        entry.value = *unValue;
        // With found "0" the bytes field is ignored and entry.bytes stays empty, marking a missing
        // value.
        if (found == "1") entry.bytes.emplace(unBytes->begin(), unBytes->end());
        entries_.push_back(std::move(entry));
    }
}

void WineRegistryCache::Save() const {
    if (cacheFile_.empty()) return;
    const std::string folder = cacheFile_.substr(0, cacheFile_.find_last_of('/'));
    // The cache folder and its parent may not exist yet; only the user reads either.
    const std::string parent = folder.substr(0, folder.find_last_of('/'));
    ::mkdir(parent.c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
    std::string text = std::string(kHeader) + "\n";
    for (const auto& entry : entries_) {
        const std::string bytes =
            entry.bytes ? std::string(entry.bytes->begin(), entry.bytes->end()) : std::string();
        text += Hex(entry.file) + " " + std::to_string(entry.identity.device) + " " +
                std::to_string(entry.identity.inode) + " " + std::to_string(entry.identity.size) +
                " " + std::to_string(entry.identity.changed) + " " + Hex(entry.key) + " " +
                Hex(entry.value) + " " + (entry.bytes ? "1 " : "0 ") + Hex(bytes) + "\n";
    }
    // Written whole beside it, then put in its place: a program starting meanwhile reads the old
    // cache or the new one, never half of one.
    const std::string temp = cacheFile_ + "." + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A write returning 0 or -1 ends the loop, and the short count then fails the check below.
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool whole = done == text.size();
    // Rename runs only after a clean close of a whole write; on any failure the temporary file is
    // removed and the old cache stays.
    if (::close(fd) != 0 || !whole || ::rename(temp.c_str(), cacheFile_.c_str()) != 0) {
        ::unlink(temp.c_str());
    }
}

std::string RegistryCacheFile() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::string folder;
    // Only an absolute XDG_CACHE_HOME is taken; an unset or relative one falls back to the home
    // folder.
    if (cache != nullptr && cache[0] == '/') {
        folder = cache;
    } else {
        const std::string home = HomeFolder();
        if (home.empty()) return {};
        folder = home + "/.cache";
    }
    return folder + "/harrowgate/registry-values";
}

}  // namespace harrowgate
