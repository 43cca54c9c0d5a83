/*
 * Checks the LZSS expander and the PBO archive reader against streams and archives typed out byte
 * by byte, against the fixtures' packer and builder, and against damaged or hostile input. An LZSS
 * stream is paired with the size it must expand to, and it ends in a 32-bit sum of the expanded
 * bytes. Archives are read in two steps: ReadPboListing parses the headers from a MemorySource,
 * then each listed entry goes back to ReadPboEntry with that same source. Every refusal must come
 * back with ok false and a reason that names the problem.
 */
#include "pbo_archive.h"

#include <gtest/gtest.h>

#include <ostream>

#include "lzss.h"
#include "pbo_builder.h"

namespace harrowgate {
namespace {

using fixtures::BuildPbo;
using fixtures::Le32;
using fixtures::Packing;
using fixtures::PackLzss;

// Builds raw bytes from a list of numbers, so flag bytes, reference pairs and bytes above 127 can
// be written as plain values.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (const int value : values) bytes.push_back(static_cast<char>(value));
    return bytes;
}

// One expansion case: `what` labels it in test output through operator<<, and `size` is the
// expanded size passed to ExpandLzss.
struct LzssCase {
    const char* what;
    std::string packed;
    std::size_t size;
    std::string expanded;  // empty: an error is expected
    friend std::ostream& operator<<(std::ostream& out, const LzssCase& c) { return out << c.what; }
};

class LzssTest : public ::testing::TestWithParam<LzssCase> {};

// Streams written out by hand from the layout: flag bits from the lowest, set for a literal; a
// reference as the distance's low eight bits, then its high four bits over the length less 3.
TEST_P(LzssTest, ExpandsHandWrittenStreams) {
    // An empty expected string marks a case that must fail, and a failed result must hold a reason
    // and no partial output.
    const Expanded result = ExpandLzss(GetParam().packed, GetParam().size);
    if (GetParam().expanded.empty()) {
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.empty());
        EXPECT_EQ(result.bytes, "");
    } else {
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.bytes, GetParam().expanded);
    }
}

// Traced cases follow. In the overlapping case, flag 0x03 makes 'a' and 'b' literals, and its
// clear third bit makes 0x02 0x03 a reference of distance 2 and length 3+3=6, which gives
// "ababab". In the next case, flag 0x02 makes the first item a reference 0x05 0x00 of distance 5
// and length 3, which reads before the start, and then 'x' follows. The pair 0x01 0x0F asks for
// length 18, which overruns stated sizes of 4 and 1<<30. The pair 0x00 0x00 has distance zero, and
// its sum still equals three spaces, so only that distance can cause the refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, LzssTest,
    ::testing::Values(
        LzssCase{"literals", Bytes({0x07, 'a', 'b', 'c'}) + Le32('a' + 'b' + 'c'), 3, "abc"},
        // "ab", then six bytes from two back: the reference overlaps what it writes.
        LzssCase{"overlapping reference",
                 Bytes({0x03, 'a', 'b', 0x02, 0x03}) + Le32(4 * ('a' + 'b')), 8, "abababab"},
        LzssCase{"before the start reads spaces",
                 Bytes({0x02, 0x05, 0x00, 'x'}) + Le32(3 * ' ' + 'x'), 4, "   x"},
        LzssCase{"ends early", Bytes({0x07, 'a', 'b'}), 3, ""},
        LzssCase{"no checksum", Bytes({0x07, 'a', 'b', 'c', 0x00}), 3, ""},
        LzssCase{"wrong checksum", Bytes({0x07, 'a', 'b', 'c'}) + Le32(1), 3, ""},
        LzssCase{"reference past the stated size", Bytes({0x01, 'a', 0x01, 0x0F}) + Le32(0), 4, ""},
        LzssCase{"reference to itself", Bytes({0x00, 0x00, 0x00}) + Le32(3 * ' '), 3, ""},
        LzssCase{"claims more than it can hold", Bytes({0x00, 0x01, 0x0F}) + Le32(0), 1u << 30,
                 ""}));

// Writes 291 literals cycling through A to Z, then one reference whose distance needs all twelve
// bits.
TEST(Lzss, TwelveBitDistanceReachesBackThatFar) {
    std::string plain;
    for (int i = 0; i < 0x123; ++i) plain.push_back(static_cast<char>('A' + i % 26));
    std::string packed;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // A flag byte opens each group of eight items. 0xFF marks eight literals, and the last
        // group, at i = 288 with three literals left, gets 0x07, which leaves bit 3 clear for the
        // reference.
        if (i % 8 == 0) packed.push_back(static_cast<char>(i + 8 <= plain.size() ? 0xFF : 0x07));
        packed.push_back(plain[i]);
    }
    // 0x123 = 291 literals leave three in the last group, whose fourth item is the reference.
    packed += Bytes({0x23, 0x10});
    // The bytes 0x23 0x10 give distance 0x123 = 291 and length 0+3. From output position 291, that
    // lands on position 0, so the first three characters repeat.
    plain += plain.substr(0, 3);
    unsigned sum = 0;
    // The trailing sum adds each byte as an unsigned value.
    for (const char c : plain) sum += static_cast<unsigned char>(c);
    const Expanded result = ExpandLzss(packed + Le32(sum), plain.size());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.bytes, plain);
}

// Two hundred nearly identical lines give long repeats. A packed size under a third of the input
// shows that the packer emits references, and the round trip shows that the expander reads them.
TEST(Lzss, ThePackersOutputExpandsToItsInput) {
    std::string config = "class CfgPatches\r\n{\r\n";
    for (int i = 0; i < 200; ++i) {
        config += "\tclass Patch" + std::to_string(i) + " { units[] = {}; weapons[] = {}; };\r\n";
    }
    config += "};\r\n";
    // PackLzss's output already ends in its four-byte sum, so it goes to ExpandLzss unchanged.
    const std::string packed = PackLzss(config);
    EXPECT_LT(packed.size(), config.size() / 3);
    const Expanded result = ExpandLzss(packed, config.size());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.bytes, config);
}

// Names in a Windows code page have bytes above 127, which a packer may have summed as signed.
TEST(Lzss, AcceptsTheSumUnsignedOrSignedAndNothingElse) {
    std::string text;
    // Values of i not divisible by 3 (33 of the 50) add two bytes above 127, so the text holds 17
    // + 66 = 83 bytes.
    for (int i = 0; i < 50; ++i) text += i % 3 ? "\xE8\xED" : "a";
    const std::string packed = PackLzss(text);
    // Drops the packer's own sum so that each candidate sum below can be appended in its place.
    const std::string data = packed.substr(0, packed.size() - 4);
    std::uint32_t sum = 0;
    std::int32_t signedSum = 0;
    for (const char c : text) {
        sum += static_cast<unsigned char>(c);
        signedSum += static_cast<signed char>(c);
    }
    // If the two sums were equal, accepting the signed one would prove nothing.
    ASSERT_NE(sum, static_cast<std::uint32_t>(signedSum));
    // Each high byte counts 256 less when taken as signed, so sum - 256 is a mix with only one
    // byte taken as signed. Only the fully unsigned sum or the fully signed sum may pass.
    for (const auto& [stored, accepted] :
         {std::pair{sum, true}, std::pair{static_cast<std::uint32_t>(signedSum), true},
          std::pair{sum + 1, false}, std::pair{sum - 256, false}}) {
        SCOPED_TRACE(stored);
        const Expanded result = ExpandLzss(data + Le32(stored), text.size());
        EXPECT_EQ(result.ok, accepted) << result.error;
        if (accepted) {
            EXPECT_EQ(result.bytes, text);
        }
    }
}

// Texts whose packing takes each way of writing out: eight literals at once, references that
// overlap what they write at short and longer distances, and references at the very end.
TEST(Lzss, ExpandsEveryShapeOfReference) {
    // Repeats the first `length` letters `times` times, so every byte after the first period can
    // come from a reference at distance `length`.
    const auto period = [](std::size_t length, std::size_t times) {
        std::string text;
        for (std::size_t i = 0; i < length * times; ++i)
            text.push_back(static_cast<char>('a' + i % length));
        return text;
    };
    const std::vector<std::pair<const char*, std::string>> texts{
        {"literals only", "0123456789ABCDEFGHIJKLMNOPQRSTUV"},
        {"a run of one byte", "x" + std::string(200, 'y') + "z"},
        {"periods of 2 to 7", period(2, 40) + period(5, 20) + period(7, 20)},
        {"periods of 8 to 12", period(8, 30) + period(9, 30) + period(12, 30)},
        {"a reference that ends the text", "0123456789abcdef" + period(10, 3)},
        {"a reference that nearly ends it", period(11, 4) + "!"},
    };
    for (const auto& [what, text] : texts) {
        SCOPED_TRACE(what);
        const Expanded result = ExpandLzss(PackLzss(text), text.size());
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.bytes, text);
        std::string room(3 * text.size(), '#');  // used again, larger than needed
        // ExpandLzssInto returns an error string that is empty on success. The buffer starts three
        // times too long and filled with '#', so the next check requires it to end holding exactly
        // the text, with none of the old bytes left.
        EXPECT_EQ(ExpandLzssInto(PackLzss(text), text.size(), room), "");
        EXPECT_EQ(room, text);
    }
}

// An archive typed out byte by byte: a "Vers" entry with one property, two files, the end
// entry, then the files' data in header order and bytes after them that do not count.
TEST(PboArchive, ReadsAHandWrittenArchive) {
    // Goes into the fourth header field, which the listing reports as the time stamp.
    const std::string time = Le32(1000000000);
    // Each header is a zero-ended name followed by five 32-bit fields: method, original size, a
    // zero field, time stamp and data size. The "Vers" entry has an empty name and is followed by
    // zero-ended property pairs, ended by an empty string. The 21 zero bytes form the end entry:
    // an empty name and five zero fields. File data starts right after it.
    const std::string archive =
        std::string("\0sreV", 5) + std::string(16, '\0') + std::string("prefix\0my_addon\0\0", 17) +
        std::string("config.cpp\0", 11) + Le32(0) + Le32(0) + Le32(0) + time + Le32(5) +
        std::string("data\\a.txt\0", 11) + Le32(0) + Le32(0) + Le32(0) + time + Le32(2) +
        std::string(21, '\0') + "12345" + "ab";
    // Bytes past the last file's data must not make the listing fail.
    const std::string trailing = archive + "trailing";
    MemorySource source(trailing);
    const PboListing listing = ReadPboListing(source);
    ASSERT_TRUE(listing.ok) << listing.error;
    ASSERT_EQ(listing.properties.size(), 1u);
    EXPECT_EQ(listing.properties[0], (std::pair<std::string, std::string>{"prefix", "my_addon"}));
    ASSERT_EQ(listing.entries.size(), 2u);
    EXPECT_EQ(listing.entries[1].name, "data\\a.txt");
    EXPECT_EQ(listing.entries[0].timeStamp, 1000000000u);
    EXPECT_EQ(ReadPboEntry(source, listing.entries[0]).bytes, "12345");
    EXPECT_EQ(ReadPboEntry(source, listing.entries[1]).bytes, "ab");
    // Lookup ignores letter case and accepts '/' for '\\', but only a whole path matches, as the
    // null result for "a.txt" shows. The result points into listing.entries.
    EXPECT_EQ(FindPboEntry(listing, "DATA/A.TXT"), &listing.entries[1]);
    EXPECT_EQ(FindPboEntry(listing, "a.txt"), nullptr);
    // The fixtures' builder writes exactly these bytes.
    EXPECT_EQ(BuildPbo({{"config.cpp", "12345"}, {"data\\a.txt", "ab"}}, {{"prefix", "my_addon"}}),
              archive);
}

// Packs the same text both ways. Entry 0 is checked only through Compressed(), and entry 1 through
// its method value.
TEST(PboArchive, ReadsEitherKindOfCompressedFile) {
    const std::string text(300, 'z');
    const std::string archive = BuildPbo({{"a.txt", text, Packing::Compressed},
                                          {"b.txt", text + "!", Packing::CompressedCprs},
                                          {"c.txt", "plain"}});
    MemorySource source(archive);
    const PboListing listing = ReadPboListing(source);
    ASSERT_TRUE(listing.ok) << listing.error;
    ASSERT_EQ(listing.entries.size(), 3u);
    EXPECT_TRUE(listing.entries[0].Compressed());
    EXPECT_EQ(listing.entries[1].method, kPboCompressedMethod);
    EXPECT_FALSE(listing.entries[2].Compressed());
    EXPECT_EQ(ReadPboEntry(source, listing.entries[0]).bytes, text);
    EXPECT_EQ(ReadPboEntry(source, listing.entries[1]).bytes, text + "!");
    EXPECT_EQ(ReadPboEntry(source, listing.entries[2]).bytes, "plain");
}

// As published archives carry them: an empty "Vers" entry, then a 00 and a 20-byte digest
// after the data.
TEST(PboArchive, ReadsAnEmptyProductEntryAndATrailer) {
    // The single '\0' after the 16 zero bytes ends an empty property list. The '\0' and the 20
    // bytes after "abc" lie outside every entry's data.
    const std::string archive = std::string("\0sreV", 5) + std::string(16, '\0') + '\0' + "a.txt" +
                                '\0' + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(3) +
                                std::string(21, '\0') + "abc" + '\0' + std::string(20, '\x5A');
    MemorySource source(archive);
    const PboListing listing = ReadPboListing(source);
    ASSERT_TRUE(listing.ok) << listing.error;
    EXPECT_TRUE(listing.properties.empty());
    ASSERT_EQ(listing.entries.size(), 1u);
    EXPECT_EQ(ReadPboEntry(source, listing.entries[0]).bytes, "abc");
}

// One case: `method` and `original` go into the header, the data size field is taken from `data`,
// and `read` is the content ReadPboEntry must return.
struct DisagreeingCase {
    const char* label;
    unsigned method;
    unsigned original;
    std::string data;
    std::string read;
    friend std::ostream& operator<<(std::ostream& out, const DisagreeingCase& c) {
        return out << c.label;
    }
};

class DisagreeingFieldsTest : public ::testing::TestWithParam<DisagreeingCase> {};

// Fields that disagree are decided by the data: a whole compressed stream whose sum matches is
// expanded, anything else is taken as stored.
TEST_P(DisagreeingFieldsTest, TheDataDecides) {
    const DisagreeingCase& c = GetParam();
    // The list starts straight with a.txt and has no "Vers" entry.
    const std::string archive = "a.txt" + std::string(1, '\0') + Le32(c.method) + Le32(c.original) +
                                Le32(0) + Le32(0) + Le32(static_cast<unsigned>(c.data.size())) +
                                std::string(21, '\0') + c.data;
    MemorySource source(archive);
    const PboListing listing = ReadPboListing(source);
    ASSERT_TRUE(listing.ok) << listing.error;
    // In every case below the header contradicts itself: either a stored method with a nonzero
    // original size, or the compressed method with an original size equal to the data size. The
    // listing must flag this with Ambiguous().
    EXPECT_TRUE(listing.entries[0].Ambiguous());
    const FileContents read = ReadPboEntry(source, listing.entries[0]);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.bytes, c.read);
}

// Flag 0x07 makes A, B and C literals, and its clear bit 3 makes 0x03 0x06 a reference of distance
// 3 and length 6+3=9, which gives 12 bytes of "ABC" repeated. Their sum is 4 × 198 = 792 = 0x318,
// stored as 18 03 00 00.
const std::string kPacked = Bytes({0x07, 'A', 'B', 'C', 0x03, 0x06, 0x18, 0x03, 0x00, 0x00});

// Changing the sum's low byte to 0x19, adding 'x' after the sum, or claiming 100000 bytes each
// stops the stream from expanding, so the bytes come back as stored. With the compressed method,
// "plain text" is 10 bytes, equal to its stated original size, so it is read as stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisagreeingFieldsTest,
    ::testing::Values(
        DisagreeingCase{"stored method, a stream that expands", 0, 12, kPacked, "ABCABCABCABC"},
        DisagreeingCase{"stored method, a sum that differs", 0, 12,
                        kPacked.substr(0, 6) + Bytes({0x19, 0x03, 0x00, 0x00}),
                        kPacked.substr(0, 6) + Bytes({0x19, 0x03, 0x00, 0x00})},
        DisagreeingCase{"stored method, bytes after the sum", 0, 12, kPacked + "x", kPacked + "x"},
        DisagreeingCase{"stored method, a size beyond what the data holds", 0, 100000, "plain",
                        "plain"},
        DisagreeingCase{"compressed method, the data's own size", kPboCompressedMethod, 10,
                        "plain text", "plain text"}));

// Every prefix, from empty up to one byte short, must fail at the listing step itself. BuildPbo
// writes nothing after the data, so the listing has to check that each file's data fits, and not
// only the headers.
TEST(PboArchive, EveryTruncationIsAnError) {
    const std::string archive =
        BuildPbo({{"config.cpp", "class CfgPatches {};"}, {"x.sqs", "hint"}}, {{"prefix", "p"}});
    for (std::size_t size = 0; size < archive.size(); ++size) {
        MemorySource source(std::string_view(archive).substr(0, size));
        const PboListing listing = ReadPboListing(source);
        EXPECT_FALSE(listing.ok) << size;
        EXPECT_FALSE(listing.error.empty()) << size;
    }
}

// One case: `error` is a fragment that must appear in the reason for the refusal.
struct HostileCase {
    const char* what;
    std::string archive;
    const char* error;
    friend std::ostream& operator<<(std::ostream& out, const HostileCase& c) {
        return out << c.what;
    }
};

class HostileArchiveTest : public ::testing::TestWithParam<HostileCase> {};

// Writes one header with a zero third field and time stamp, and no data.
std::string Entry(const std::string& name, unsigned method, unsigned original, unsigned size) {
    return name + '\0' + Le32(method) + Le32(original) + Le32(0) + Le32(0) + Le32(size);
}

// The refusal may come from the listing or from reading the first entry. Either way, the expected
// fragment must appear in the reason.
TEST_P(HostileArchiveTest, IsRefusedWithAReason) {
    MemorySource source(GetParam().archive);
    const PboListing listing = ReadPboListing(source);
    std::string error = listing.error;
    if (listing.ok) {
        ASSERT_FALSE(listing.entries.empty());
        const FileContents read = ReadPboEntry(source, listing.entries.front());
        EXPECT_FALSE(read.ok);
        error = read.error;
    }
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// In "a size that wraps", a's 0xFFFFFFFF plus b's 2 is 0x100000001, which in 32 bits is 1 and
// would fit the single byte 'x'. So a must be refused on its own size. The overrunning case uses
// the LZSS stream whose length-18 reference passes a stated size of 4, and the reason must begin
// with the entry's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileArchiveTest,
    ::testing::Values(
        HostileCase{"data beyond the file",
                    Entry("a.txt", 0, 0, 1000) + std::string(21, '\0') + "x",
                    "a.txt reaches beyond the end"},
        HostileCase{
            "a size that wraps",
            Entry("a", 0, 0, 0xFFFFFFFF) + Entry("b", 0, 0, 2) + std::string(21, '\0') + "x",
            "a reaches beyond the end"},
        HostileCase{"a name without its end", std::string(2000, 'n'), "longer than 1024"},
        HostileCase{
            "a huge original size",
            Entry("a.txt", kPboCompressedMethod, 0xFFFFFFFF, 4) + std::string(21, '\0') + "abcd",
            "too large"},
        HostileCase{"more than its data can hold",
                    Entry("a.txt", kPboCompressedMethod, 1000000, 17) + std::string(21, '\0') +
                        std::string(17, '\0'),
                    "claims more"},
        HostileCase{"compressed data that overruns",
                    Entry("a.txt", kPboCompressedMethod, 4, 8) + std::string(21, '\0') +
                        Bytes({0x01, 'a', 0x01, 0x0F}) + Le32(0),
                    "a.txt: compressed data overruns"},
        HostileCase{"no end entry", Entry("a.txt", 0, 0, 0), "ends inside its list"}));

// Writes one empty header past kMaxPboEntries, then the end entry, so only the count can be at
// fault.
TEST(PboArchive, ListsNoMoreThanTheEntryLimit) {
    std::string archive;
    for (std::size_t i = 0; i <= kMaxPboEntries; ++i) archive += Entry("f", 0, 0, 0);
    archive += std::string(21, '\0');
    MemorySource source(archive);
    const PboListing listing = ReadPboListing(source);
    EXPECT_FALSE(listing.ok);
    EXPECT_NE(listing.error.find("more than 100000 files"), std::string::npos) << listing.error;
}

}  // namespace
}  // namespace harrowgate
