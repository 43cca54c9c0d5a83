/*
 * Checks the name helpers used for file names. Wildcard matching runs over a table of name,
 * pattern and expected result. Case folding, case-insensitive comparison, suffix tests and
 * trimming of outer spaces are checked on fixed strings.
 */
#include "name_matching.h"

#include <gtest/gtest.h>

#include <ostream>

namespace harrowgate {
namespace {

struct PatternCase {
    const char* name;
    const char* pattern;
    bool matches;
    // Prints only the name, so gtest labels each failing case by it.
    friend std::ostream& operator<<(std::ostream& out, const PatternCase& c) {
        return out << c.name;
    }
};

class PatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternTest, MatchesLikeTheFileSystem) {
    const auto& c = GetParam();
    EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " vs " << c.pattern;
}

// A `*` may match nothing, so ".pbo" matches while "pbo" does not. The last name has no 'c', so it
// must fail however the stars are split between the a's.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatternTest,
    ::testing::Values(PatternCase{"abc.pbo", "*.pbo", true}, PatternCase{"ABC.PBO", "*.pbo", true},
                      PatternCase{"abc.PBx", "*.pbx", true},
                      PatternCase{"abc.pbox", "*.pbo", false},
                      PatternCase{"abc.pbo.bak", "*.pbo", false},
                      PatternCase{".pbo", "*.pbo", true}, PatternCase{"pbo", "*.pbo", false},
                      PatternCase{"a.b.pbo", "*.pbo", true},
                      PatternCase{"save12.fps", "save?2.fps", true}, PatternCase{"x", "*", true},
                      PatternCase{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*c", false}));

TEST(NameMatching, CaseFoldingTouchesOnlyAsciiLetters) {
    EXPECT_EQ(UpperCase("o_wp.pbo"), "O_WP.PBO");
    // Bytes outside the ASCII letters pass through unchanged; only the plain 't' is raised.
    EXPECT_EQ(UpperCase("\xc3\xa9t\xc3\xa9"), "\xc3\xa9T\xc3\xa9");
    EXPECT_TRUE(EqualsIgnoringCase("Save.FPS", "save.fps"));
    EXPECT_FALSE(EqualsIgnoringCase("save.fps", "save.fp"));
    EXPECT_TRUE(EndsWithIgnoringCase("x.txtf", ".TXTF"));
    // A name shorter than the suffix gives false rather than reading before its start.
    EXPECT_FALSE(EndsWithIgnoringCase("txt", ".TXT"));
}

TEST(NameMatching, TrimSpacesLeavesInnerSpaces) {
    EXPECT_EQ(TrimSpaces("  my addon.pbo  "), "my addon.pbo");
    // A string of only spaces trims to empty, the same as an empty one.
    EXPECT_EQ(TrimSpaces("   "), "");
    EXPECT_EQ(TrimSpaces(""), "");
}

}  // namespace
}  // namespace harrowgate
