/*
 * Exercises FindWineRegistryValue, which scans the text of a Wine registry file for a value under
 * one of the key paths it is given and returns that value's bytes as an ANSI query would see them.
 * Find wraps each text in a string stream and turns the returned byte vector into a string.
 * Expectations therefore compare raw bytes, terminating zeros included, and std::nullopt marks a
 * value that is absent or unreadable. The parameterised suite varies only the value line under a
 * fixed section; the other tests vary headers, key order, block boundaries, repeated keys and
 * damaged input.
 */
#include "wine_registry_file.h"

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <sstream>
#include <string>

namespace harrowgate {
namespace {

// Written as a lookup asks for it, with single backslashes and a trailing one. Headers in the file
// double every backslash, so a match needs that escaping undone and the trailing backslash
// ignored.
const char* const kGameKey = "Software\\Codemasters\\Operation Flashpoint\\";
// The opening lines of a Wine file: a version line, a comment line and an arch line, all passed
// over before the first section.
const char* const kHeader =
    "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n";
// The game's section header, with its number after the bracket and a #time line below it; tests
// append value lines straight after it.
const char* const kSection =
    "[Software\\\\Codemasters\\\\Operation Flashpoint] 1700000000\n#time=1d9\n";

// The stopping flag is left at its default here, and keys defaults to the game key alone.
std::optional<std::string> Find(const std::string& text, const std::string& valueName,
                                std::vector<std::string> keys = {kGameKey}) {
    std::istringstream in(text);
    const auto value = FindWineRegistryValue(in, keys, valueName);
    if (!value) return std::nullopt;
    // Building the string from the byte range keeps embedded zeros, so the two-byte "x\0" and the
    // one-byte "x" compare unequal.
    return std::string(value->bytes.begin(), value->bytes.end());
}

// One row of the value suite. The body goes under the game's section, and bytes is std::nullopt
// where the lookup must fail.
struct ValueCase {
    const char* label;
    std::string body;  // lines of the game's section
    const char* valueName;
    std::optional<std::string> bytes;
    friend std::ostream& operator<<(std::ostream& out, const ValueCase& c) {
        return out << c.label;
    }
};

class WineValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(WineValueTest, ReadsTheBytesAnAnsiQueryWouldReturn) {
    const auto& c = GetParam();
    EXPECT_EQ(Find(std::string(kHeader) + kSection + c.body + "\n", c.valueName), c.bytes);
}

using namespace std::string_literals;

// The expected bytes trace the conversions. A quoted string gains one zero byte, and
// dword:0000001e gives the little-endian bytes 1e,00,00,00. hex: bytes come back as written with
// nothing added. hex(1) text in two-byte units is narrowed, so 41,00,42,00,00,00 gives "AB\0". An
// empty name asks for the @ default value.
INSTANTIATE_TEST_SUITE_P(
    Values, WineValueTest,
    ::testing::Values(
        ValueCase{"Plain", "\"MAIN\"=\"C:\\\\Games\\\\OFP\"", "MAIN", "C:\\Games\\OFP\0"s},
        ValueCase{"NameIgnoresCase", "\"main\"=\"x\"", "MAIN", "x\0"s},
        ValueCase{"QuoteAndNewline", "\"MAIN\"=\"a\\\"b\\nc\"", "MAIN", "a\"b\nc\0"s},
        ValueCase{"HexEscapeToUtf8", "\"MAIN\"=\"caf\\x00e9\"", "MAIN", "caf\xc3\xa9\0"s},
        ValueCase{"RawUtf8Kept", "\"MAIN\"=\"caf\xc3\xa9\"", "MAIN", "caf\xc3\xa9\0"s},
        ValueCase{"Empty", "\"MAIN\"=\"\"", "MAIN", "\0"s},
        ValueCase{"DefaultValue", "@=\"dflt\"", "", "dflt\0"s},
        ValueCase{"ExpandString", "\"MAIN\"=str(2):\"%ProgramFiles%\"", "MAIN",
                  "%ProgramFiles%\0"s},
        ValueCase{"Dword", "\"MAIN\"=dword:0000001e", "MAIN", "\x1e\0\0\0"s},
        ValueCase{"HexContinued", "\"MAIN\"=hex:41,42,\\\n  43,44", "MAIN", "ABCD"s},
        ValueCase{"HexStringIsConverted", "\"MAIN\"=hex(1):41,00,42,00,00,00", "MAIN", "AB\0"s},
        ValueCase{"EmptyBinary", "\"MAIN\"=hex:", "MAIN", ""s},
        ValueCase{"LaterValueInSection", "\"A\"=\"1\"\n\"MAIN\"=\"2\"", "MAIN", "2\0"s},
        ValueCase{"Missing", "\"Other\"=\"x\"", "MAIN", std::nullopt},
        ValueCase{"UnterminatedString", "\"MAIN\"=\"abc", "MAIN", std::nullopt},
        ValueCase{"DanglingEscape", "\"MAIN\"=\"abc\\", "MAIN", std::nullopt},
        ValueCase{"BadHex", "\"MAIN\"=hex:4g,00", "MAIN", std::nullopt},
        // As Wine reads them: a short dword, spaces around "=", any type number, an odd byte.
        ValueCase{"ShortDword", "\"MAIN\"=dword:1e", "MAIN", "\x1e\0\0\0"s},
        ValueCase{"LongDword", "\"MAIN\"=dword:000000001", "MAIN", std::nullopt},
        ValueCase{"SpacesAroundEquals", "\"MAIN\" = \"x\"", "MAIN", "x\0"s},
        ValueCase{"SpacesAroundEqualsHex", "\"MAIN\"  =  hex:41,\\\n  42", "MAIN", "AB"s},
        ValueCase{"HighestTypeNumber", "\"MAIN\"=hex(ffffffff):41,42", "MAIN", "AB"s},
        ValueCase{"OddExpandString", "\"MAIN\"=hex(2):41,00,42", "MAIN", "AB"s},
        ValueCase{"NonAsciiNameAnyCase", "\"n\xc3\xa4m\xc3\xa9\"=\"x\"", "N\xc3\x84M\xc3\x89",
                  "x\0"s},
        ValueCase{"LaterValueOfTheSameNameWins", "\"MAIN\"=\"1\"\n\"main\"=\"2\"", "MAIN", "2\0"s},
        ValueCase{"UnknownType", "\"MAIN\"=blob:00", "MAIN", std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

// The header's case and a trailing backslash on the key asked for are both ignored when key paths
// are compared.
TEST(WineRegistryFile, MatchesTheKeyIgnoringCaseAndTrailingBackslash) {
    const std::string text =
        std::string(kHeader) +
        "[software\\\\CODEMASTERS\\\\operation flashpoint] 1\n\"MAIN\"=\"x\"\n";
    EXPECT_EQ(Find(text, "MAIN"), std::string("x\0", 2));
    EXPECT_EQ(Find(text, "MAIN", {"Software\\Codemasters\\Operation Flashpoint"}),
              std::string("x\0", 2));
}

// Headers are compared without decoding where they are plain; escapes anywhere must still match.
TEST(WineRegistryFile, HeadersMatchHoweverTheyAreEscaped) {
    // A filler section with its own MAIN comes first. A result of "no" would mean the wrong
    // section was taken; std::nullopt would mean the header under test did not match.
    const auto withHeader = [](const std::string& header) {
        return std::string(kHeader) + "[Software\\\\Filler] 1\n\"MAIN\"=\"no\"\n" + header +
               " 1\n\"MAIN\"=\"x\"\n";
    };
    // These should match: a letter inside the name written as a hex escape, the first letter
    // escaped, the name in other case, and the last letter as an octal escape.
    for (const char* header : {"[Software\\\\Codemasters\\\\Operation Fl\\x0061shpoint]",
                               "[\\x0053oftware\\\\Codemasters\\\\Operation Flashpoint]",
                               "[SOFTWARE\\\\codemasters\\\\OPERATION FLASHPOINT]",
                               "[Software\\\\Codemasters\\\\Operation Flashpoin\\164]"}) {
        EXPECT_EQ(Find(withHeader(header), "MAIN"), std::string("x\0", 2)) << header;
    }
    // These should not match: one letter short, one letter extra, an extra level in the middle, a
    // subkey, and an escape giving a different letter.
    for (const char* header : {"[Software\\\\Codemasters\\\\Operation Flashpoin]",
                               "[Software\\\\Codemasters\\\\Operation Flashpoint2]",
                               "[Software\\\\Codemasters\\\\Other\\\\Operation Flashpoint]",
                               "[Software\\\\Codemasters\\\\Operation Flashpoint\\\\Sub]",
                               "[Software\\\\Codemasters\\\\Operation Fl\\x0062shpoint]"}) {
        EXPECT_EQ(Find(withHeader(header), "MAIN"), std::nullopt) << header;
    }
}

TEST(WineRegistryFile, ABracketInsideAValueStartsNoSection) {
    // The Note value under another key holds the game's header text after a quote. If it were read
    // as a header, "wrong" would become the answer.
    const std::string text = std::string(kHeader) +
                             "[Software\\\\Other] 1\n\"Note\"=\"see "
                             "[Software\\\\Codemasters\\\\Operation Flashpoint] 1\"\n"
                             "\"MAIN\"=\"wrong\"\n" +
                             kSection + "\"MAIN\"=\"right\"\n";
    EXPECT_EQ(Find(text, "MAIN"), std::string("right\0", 6));
}

// Wine writes keys in order; a search over many prefixes reads no further than the key's place.
TEST(WineRegistryFile, StopsWhereTheKeyWouldHaveBeen) {
    // before is an ancestor that sorts ahead of the game key, and after shares its prefix but
    // sorts behind it. later begins a different root name.
    const std::string before = "[Software\\\\Codemasters] 1\n\"MAIN\"=\"parent\"\n";
    const std::string after = "[Software\\\\Codemasters\\\\Operation Flashpoint2] 1\n";
    const std::string later = "[System\\\\Select] 1\n";
    const std::string game = std::string(kSection) + "\"MAIN\"=\"x\"\n";
    const auto find = [](const std::string& text, bool stop) {
        std::istringstream in(std::string(kHeader) + text);
        const auto value = FindWineRegistryValue(in, {kGameKey}, "MAIN", stop);
        return value ? std::optional(std::string(value->bytes.begin(), value->bytes.end()))
                     : std::nullopt;
    };
    EXPECT_EQ(find(before + game + after + later, true), std::string("x\0", 2));
    // A key out of order, as only a hand-edited file has it: passed over when stopping early.
    EXPECT_EQ(find(before + after + later + game, true), std::nullopt);
    // The game's header follows a key that sorts after it, so with stopping on, the reading ends
    // first.
    EXPECT_EQ(find(before + later + game, true), std::nullopt);
    // With stopping off, the whole file is read and the out-of-place section is still found.
    EXPECT_EQ(find(before + after + later + game, false), std::string("x\0", 2));
    // A subkey comes after its key; an ancestor before it.
    EXPECT_EQ(find("[Software\\\\Codemasters\\\\Operation Flashpoint\\\\Sub] 1\n" + game, true),
              std::nullopt);
    EXPECT_EQ(find("[Software] 1\n" + game, true), std::string("x\0", 2));
}

// Headers of other keys are passed over by their last letters, up to their bracket: a broken
// header, or a bracket further on, must not carry the reading past the game's section.
TEST(WineRegistryFile, HeadersPassedOverLeaveTheNextOneFound) {
    const std::string game = std::string(kSection) + "\"MAIN\"=\"x\"\n";
    for (const std::string between :
         {"[Software\\\\No bracket on this line\n",
          "[Software\\\\No bracket\n\"Note\"=\"text ] here\"\n",
          "[Software\\\\No bracket\n\"Note\"=\"a bracket far into its line, past the last "
          "letters]\"\n",
          "[Software\\\\Other\\\\Operation Flashpoint] 1\n\"MAIN\"=\"other\"\n",
          "[Software\\\\Codemasters\\\\Operation Flashpoint\\\\Sub] 1\n\"MAIN\"=\"sub\"\n"}) {
        // Each inserted text must leave the game's own "x" as the answer, not "other", "sub" or
        // std::nullopt.
        EXPECT_EQ(Find(kHeader + between + game, "MAIN"), std::string("x\0", 2)) << between;
    }
}

TEST(WineRegistryFile, AHeaderWithATrailingBackslashNamesTheSameKey) {
    const std::string text = std::string(kHeader) +
                             "[Software\\\\Codemasters\\\\Operation Flashpoint\\\\] 1\n"
                             "\"MAIN\"=\"x\"\n";
    EXPECT_EQ(Find(text, "MAIN"), std::string("x\0", 2));
}

// The file is read in blocks: a header or value cut by a block's end must still be found.
TEST(WineRegistryFile, FindsSectionsAcrossBlockBoundaries) {
    const std::string section = std::string(kSection) + "\"MAIN\"=\"found\"\n";
    for (std::size_t cut : {0u, 1u, 7u, 40u, 60u, 300u}) {
        std::string text = kHeader;
        // Filler sections of other keys, up to a header that straddles the 256 KiB mark.
        while (text.size() < 256 * 1024 - 1000) {
            text += "[Software\\\\Filler" + std::to_string(text.size()) + "] 1\n\"V\"=\"" +
                    std::string(100, 'f') + "\"\n";
        }
        text += ";" + std::string(256 * 1024 - cut - text.size() - 1, ';') + "\n";
        EXPECT_EQ(Find(text + section, "MAIN"), std::string("found\0", 6)) << cut;
    }
}

TEST(WineRegistryFile, AnEndlessBinaryValueIsSkippedAndTheNextValueRead) {
    std::string text = std::string(kHeader) + kSection + "\"Blob\"=hex:00,\\\n";
    // Each continuation line adds 28 characters, so the value runs to about 560,000 bytes before
    // its closing 00.
    for (int line = 0; line < 20000; ++line) text += "  41,42,43,44,45,46,47,48,\\\n";
    text += "  00\n\"MAIN\"=\"after\"\n";
    EXPECT_EQ(Find(text, "MAIN"), std::string("after\0", 6));
    EXPECT_EQ(Find(text, "Blob"), std::nullopt);  // longer than any buffer: unreadable
}

// Hand-edited files may name a key twice: as in Wine, the later one's values win, and the
// earlier one's others stay.
TEST(WineRegistryFile, AKeyNamedTwiceTakesItsLaterValues) {
    // The game key appears twice, the second time in lower case after an unrelated section.
    const std::string text = std::string(kHeader) + kSection +
                             "\"MAIN\"=\"first\"\n\"Other\"=\"kept\"\n"
                             "[Software\\\\Wine] 1\n" +
                             "[software\\\\codemasters\\\\operation flashpoint] 2\n"
                             "\"MAIN\"=\"second\"\n";
    EXPECT_EQ(Find(text, "MAIN"), std::string("second\0", 7));
    EXPECT_EQ(Find(text, "Other"), std::string("kept\0", 5));
}

// Case folding must reach letters beyond ASCII, whether the header holds raw UTF-8 bytes or spells
// them with escapes.
TEST(WineRegistryFile, KeysWithOtherLettersMatchInAnyCase) {
    const std::string text =
        std::string(kHeader) +
        "[Software\\\\\xd0\x9a\xd0\xbb\xd1\x8e\xd1\x87] 1\n\"MAIN\"=\"raw\"\n" +
        "[Software\\\\Gr\\x00fc\\x00df] 1\n\"MAIN\"=\"escaped\"\n";
    // Ключ asked for as КЛЮЧ; Grüß, written with escapes, as GRÜß.
    EXPECT_EQ(Find(text, "MAIN", {"Software\\\xd0\x9a\xd0\x9b\xd0\xae\xd0\xa7"}),
              std::string("raw\0", 4));
    EXPECT_EQ(Find(text, "MAIN", {"SOFTWARE\\GR\xc3\x9c\xc3\x9f"}), std::string("escaped\0", 8));
}

TEST(WineRegistryFile, ALinkKeyShowsNoValues) {
    // The #link line marks the key as a link; its value must stay hidden even when asked for under
    // its own key.
    const std::string text = std::string(kHeader) +
                             "[System\\\\CurrentControlSet] 1\n#time=1\n#link\n"
                             "\"SymbolicLinkValue\"=hex(6):5c,00,52,00\n";
    EXPECT_EQ(Find(text, "SymbolicLinkValue", {"System\\CurrentControlSet"}), std::nullopt);
}

TEST(WineRegistryFile, ValuesOfOtherKeysAreNotSeen) {
    const std::string text =
        std::string(kHeader) +
        "[Software\\\\Codemasters\\\\Operation Flashpoint\\\\Sub] 1\n\"MAIN\"=\"sub\"\n"
        "[Software\\\\Codemasters] 1\n\"MAIN\"=\"parent\"\n";
    EXPECT_EQ(Find(text, "MAIN"), std::nullopt);
}

TEST(WineRegistryFile, PrefersTheFirstKeyGivenWhereverItStands) {
    const std::string plain =
        "[Software\\\\Codemasters\\\\Operation Flashpoint] 1\n\"MAIN\"=\"plain\"\n";
    const std::string wow =
        "[Software\\\\Wow6432Node\\\\Codemasters\\\\Operation Flashpoint] 1\n\"MAIN\"=\"wow\"\n";
    // The order of keys is the order of preference. The Wow6432Node key listed first wins in
    // either file order, and the plain key answers only where the first is absent.
    const std::vector<std::string> keys = {
        "Software\\Wow6432Node\\Codemasters\\Operation Flashpoint\\", kGameKey};
    EXPECT_EQ(Find(std::string(kHeader) + plain + wow, "MAIN", keys), std::string("wow\0", 4));
    EXPECT_EQ(Find(std::string(kHeader) + wow + plain, "MAIN", keys), std::string("wow\0", 4));
    EXPECT_EQ(Find(std::string(kHeader) + plain, "MAIN", keys), std::string("plain\0", 6));
}

TEST(WineRegistryFile, CrLfLineEndsReadAsWell) {
    // There are no comment or arch lines here, and every line ends in CR LF; the expected bytes
    // show no carriage return left in the value.
    const std::string text =
        "WINE REGISTRY Version 2\r\n[Software\\\\Codemasters\\\\Operation Flashpoint] 1\r\n"
        "\"MAIN\"=\"C:\\\\OFP\"\r\n";
    EXPECT_EQ(Find(text, "MAIN"), std::string("C:\\OFP\0", 7));
}

TEST(WineRegistryFile, DamagedFilesGiveNothingAndDoNotHang) {
    // Five damaged inputs: 300,000 bytes of a repeating byte pattern, a 200,000-letter string
    // value, a file cut inside a header, a header ending in a backslash with no bracket, and an
    // empty text.
    std::string junk;
    for (unsigned i = 0; i < 300000; ++i) junk.push_back(static_cast<char>((i * 7919u) % 256u));
    const std::string longLine =
        std::string(kHeader) + kSection + "\"MAIN\"=\"" + std::string(200000, 'a') + "\"\n";
    const std::string truncated =
        std::string(kHeader) + "[Software\\\\Codemasters\\\\Operation Fla";
    const std::string brokenHeader =
        std::string(kHeader) + "[Software\\\\Codemasters\\\\Operation Flashpoint\\";
    for (const auto& text : {junk, longLine, truncated, brokenHeader, std::string()}) {
        EXPECT_EQ(Find(text, "MAIN"), std::nullopt);
    }
}

TEST(WineRegistryFile, JunkBeforeTheSectionDoesNotHideIt) {
    // A long run of zero bytes followed by an unfinished header must not stop the search from
    // finding the real section on a later line.
    std::string junk(100000, '\0');
    junk += "\n[broken \\";
    EXPECT_EQ(Find(junk + "\n" + kSection + "\"MAIN\"=\"ok\"\n", "MAIN"), std::string("ok\0", 3));
}

}  // namespace
}  // namespace harrowgate
