#include "name_matching.h"

#include <gtest/gtest.h>

#include <ostream>

namespace harrowgate {
namespace {

struct PatternCase {
    const char* name;
    const char* pattern;
    bool matches;
    friend std::ostream& operator<<(std::ostream& out, const PatternCase& c) {
        return out << c.name;
    }
};

class PatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternTest, MatchesLikeTheFileSystem) {
    const auto& c = GetParam();
    EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " vs " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PatternTest,
    ::testing::Values(PatternCase{"abc.pbo", "*.pbo", true}, PatternCase{"ABC.PBO", "*.pbo", true},
                      PatternCase{"abc.PBx", "*.pbx", true},
                      PatternCase{"abc.pbox", "*.pbo", false},
                      PatternCase{"abc.pbo.bak", "*.pbo", false},
                      PatternCase{".pbo", "*.pbo", true}, PatternCase{"pbo", "*.pbo", false},
                      PatternCase{"a.b.pbo", "*.pbo", true}, PatternCase{"b", "*ab", false},
                      PatternCase{"ab", "*ab", true}, PatternCase{"x.pbo", "*?pbo", true},
                      PatternCase{"save12.fps", "save?2.fps", true}, PatternCase{"x", "*", true},
                      PatternCase{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*c", false}));

TEST(NameMatching, UpperCaseForTheOfficialTableTouchesOnlyAsciiLetters) {
    EXPECT_EQ(UpperCase("o_wp.pbo"), "O_WP.PBO");
    EXPECT_EQ(UpperCase("\xc3\xa9t\xc3\xa9"), "\xc3\xa9T\xc3\xa9");
    EXPECT_TRUE(EndsWithIgnoringCase("x.txtf", ".TXTF"));
    EXPECT_FALSE(EndsWithIgnoringCase("txt", ".TXT"));
}

// Names compare as Windows compares them: letter case ignored beyond ASCII too, on whole UTF-8
// characters; bytes that are no UTF-8 compare as they are.
TEST(NameMatching, NamesCompareIgnoringCaseOnWholeCharacters) {
    const std::pair<const char*, const char*> same[] = {
        {"Save.FPS", "save.fps"},
        {"n\xc3\xa4m\xc3\xa9", "N\xc3\x84M\xc3\x89"},                              // nämé, NÄMÉ
        {"\xd0\x9a\xd0\xbb\xd1\x8e\xd1\x87", "\xd0\x9a\xd0\x9b\xd0\xae\xd0\xa7"},  // Ключ
        {"\xce\xa3\xce\xbf\xcf\x82", "\xcf\x83\xce\x9f\xce\xa3"},                  // Σος, σΟΣ
        {"\xc5\x81\xc3\xb3"
         "d\xc5\xba",
         "\xc5\x82\xc3\x93"
         "D\xc5\xb9"},           // Łódź
        {"caf\xe9", "CAF\xe9"},  // Latin-1 bytes
    };
    for (const auto& [a, b] : same) {
        EXPECT_TRUE(EqualsIgnoringCase(a, b)) << a << " " << b;
        EXPECT_EQ(FoldCase(a), FoldCase(b)) << a;
    }
    const std::pair<const char*, const char*> different[] = {
        {"save.fps", "save.fp"},
        {"\xc3\xa4", "a"},
        {"caf\xe9", "caf\xc9"},  // Latin-1 bytes are not letters here
        {"\xd0\x9a", "\xd0\xba\xd0\xba"},
    };
    for (const auto& [a, b] : different) EXPECT_FALSE(EqualsIgnoringCase(a, b)) << a << " " << b;
}

TEST(NameMatching, TrimSpacesLeavesInnerSpaces) {
    EXPECT_EQ(TrimSpaces("  my addon.pbo  "), "my addon.pbo");
    EXPECT_EQ(TrimSpaces("   "), "");
    EXPECT_EQ(TrimSpaces(""), "");
}

}  // namespace
}  // namespace harrowgate
