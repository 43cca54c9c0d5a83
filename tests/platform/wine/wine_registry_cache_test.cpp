/*
 * Tests a file-backed cache of registry value lookups, keyed by the registry file's path, its
 * identity, the key and the exact value name. A later WineRegistryCache on the same cache file
 * finds what an earlier one kept. Keep stores nothing while the file's change is too recent, and
 * keeping under a file's new identity drops the old one's entries.
 */
#include "wine_registry_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fake_install.h"
#include "temp_folder.h"

namespace harrowgate {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// One second in the nanoseconds used by the change time and by Keep's time argument.
constexpr std::int64_t kSecond = 1'000'000'000;

class RegistryCacheTest : public ::testing::Test {
  protected:
    std::string CacheFile() const { return (temp_.path() / "cache" / "hg" / "values").string(); }

    fixtures::TempFolder temp_;
    const std::string reg_ = "/prefix/system.reg";
    const RegistryFileIdentity identity_{1, 2, 3000, 100 * kSecond};
    // Names and data with the bytes a line-based file could trip on.
    const std::string key_ = "Software\\Codemasters\\Operation Flashpoint\t\n";
    const Bytes path_{'C', ':', '\\', 'O', 'F', 'P', '\n', 0};
};

// The first cache is destroyed before the second opens, so every answer below comes from the file.
TEST_F(RegistryCacheTest, AnAnswerIsKeptBetweenStartsWhileTheFileIsTheSame) {
    {
        WineRegistryCache cache(CacheFile());
        EXPECT_FALSE(cache.Find(reg_, identity_, key_, "MAIN").has_value());
        cache.Keep(reg_, identity_, key_, "MAIN", path_, identity_.changed + 10 * kSecond);
        // An absent value is kept too. Find then gives an outer value holding an empty one, unlike
        // a miss, which gives nothing.
        cache.Keep(reg_, identity_, key_, "Gone", std::nullopt, identity_.changed + 10 * kSecond);
    }
    WineRegistryCache next(CacheFile());
    EXPECT_EQ(next.Find(reg_, identity_, key_, "MAIN"), std::optional<Bytes>(path_));
    const auto gone = next.Find(reg_, identity_, key_, "Gone");
    ASSERT_TRUE(gone.has_value());
    EXPECT_FALSE(gone->has_value());
    // Value names and registry paths must match exactly, so "main" in lower case is a miss.
    EXPECT_FALSE(next.Find(reg_, identity_, key_, "main").has_value());
    EXPECT_FALSE(next.Find("/other/system.reg", identity_, key_, "MAIN").has_value());

    // Any change of the file, even one of its inode alone, is a new file.
    for (auto changed : {RegistryFileIdentity{1, 2, 3001, 100 * kSecond},
                         RegistryFileIdentity{1, 2, 3000, 100 * kSecond + 1},
                         RegistryFileIdentity{1, 9, 3000, 100 * kSecond},
                         RegistryFileIdentity{7, 2, 3000, 100 * kSecond}}) {
        EXPECT_FALSE(next.Find(reg_, changed, key_, "MAIN").has_value());
    }
}

TEST_F(RegistryCacheTest, AFileJustWrittenIsNotKept) {
    WineRegistryCache cache(CacheFile());
    // Keep runs only one second after the file changed, too soon to keep, so not even the cache
    // file is made; ten seconds, as above, is enough.
    cache.Keep(reg_, identity_, key_, "MAIN", path_, identity_.changed + kSecond);
    EXPECT_FALSE(cache.Find(reg_, identity_, key_, "MAIN").has_value());
    EXPECT_FALSE(fs::exists(CacheFile()));
}

TEST_F(RegistryCacheTest, ANewStateOfTheFileDropsWhatWasKeptOfTheOld) {
    WineRegistryCache cache(CacheFile());
    const std::int64_t later = identity_.changed + 100 * kSecond;
    cache.Keep(reg_, identity_, key_, "MAIN", path_, later);
    RegistryFileIdentity saved = identity_;
    // The same file one second later has a new identity, whose entry replaces the old identity's.
    saved.changed += kSecond;
    cache.Keep(reg_, saved, key_, "Player Name", Bytes{'R', 0}, later);
    WineRegistryCache next(CacheFile());
    EXPECT_FALSE(next.Find(reg_, identity_, key_, "MAIN").has_value());
    EXPECT_TRUE(next.Find(reg_, saved, key_, "Player Name").has_value());
}

TEST_F(RegistryCacheTest, ADamagedCacheIsIgnoredAndWrittenAfresh) {
    // The inputs are an empty file, a known header followed by malformed records, and a foreign
    // first line.
    for (const char* damaged : {"", "harrowgate registry values 1\nxzz 1 2 3 4 x x 1 x\n",
                                "harrowgate registry values 1\nx 1 2\n", "something else\n"}) {
        fs::remove_all(temp_.path() / "cache");
        fixtures::WriteFile(CacheFile(), damaged);
        WineRegistryCache cache(CacheFile());
        EXPECT_FALSE(cache.Find(reg_, identity_, key_, "MAIN").has_value());
        cache.Keep(reg_, identity_, key_, "MAIN", path_, identity_.changed + 10 * kSecond);
        WineRegistryCache next(CacheFile());
        EXPECT_EQ(next.Find(reg_, identity_, key_, "MAIN"), std::optional<Bytes>(path_));
    }
}

TEST_F(RegistryCacheTest, AFileIsIdentifiedByWhatAWriteChanges) {
    const fs::path file = temp_.path() / "system.reg";
    fixtures::WriteFile(file, "WINE REGISTRY Version 2\n");
    const auto first = IdentifyRegistryFile(file.string());
    ASSERT_TRUE(first.has_value());
    // 24 is the length of the line written, newline included.
    EXPECT_EQ(first->size, 24u);
    // Wine saves a new file in the old one's place.
    fixtures::WriteFile(temp_.path() / "new.reg", "WINE REGISTRY Version 2\n");
    fs::rename(temp_.path() / "new.reg", file);
    // The new file exists beside the old one before the rename, so it is another inode, and the
    // identity differs although size and content match.
    EXPECT_NE(IdentifyRegistryFile(file.string()), first);
    // Both a missing path and a folder give no identity.
    EXPECT_FALSE(IdentifyRegistryFile((temp_.path() / "none.reg").string()).has_value());
    EXPECT_FALSE(IdentifyRegistryFile(temp_.path().string()).has_value());
}

}  // namespace
}  // namespace harrowgate
