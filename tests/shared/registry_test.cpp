/*
 * Tests the registry string reader against values written through a fake install. Each ReadMain
 * call writes one local-machine value and reads MAIN back with "fallback" as the default. The
 * results show when the reader gives the stored text, when it gives the default, and when it gives
 * an empty value with an error message.
 */
#include "registry.h"

#include <gtest/gtest.h>

#include "fake_install.h"
#include "temp_folder.h"

namespace harrowgate {
namespace {

using fixtures::FakeInstall;
using fixtures::RegBinary;
using fixtures::RegDword;
using fixtures::RegString;
using fixtures::RegValue;

const char* const kKey = "Software\\Codemasters\\Operation Flashpoint\\";

// Values written the way the game's installer writes them, read back through the reader.
class RegistryReaderTest : public ::testing::Test {
  protected:
    RegistryString ReadMain(const RegValue& value) {
        install_.WriteRegistry({value}, {});
        // The empty list leaves the current-user side with no values for this read.
        return ReadRegistryString(kHkeyLocalMachine, kKey, "MAIN", "fallback");
    }

    fixtures::TempFolder temp_;
    FakeInstall install_{temp_.path()};
};

TEST_F(RegistryReaderTest, ReturnsTheTextWithoutItsTerminator) {
    const auto read = ReadMain(RegString("MAIN", "C:\\Games\\OFP"));
    EXPECT_EQ(read.value, "C:\\Games\\OFP");
    EXPECT_EQ(read.errorMessage, "");
}

TEST_F(RegistryReaderTest, LengthLimitIs254Bytes) {
    EXPECT_EQ(ReadMain(RegString("MAIN", std::string(254, 'a'))).value, std::string(254, 'a'));
    // 255 bytes is one past the limit, so the whole read falls back to the default rather than
    // cutting the text.
    EXPECT_EQ(ReadMain(RegString("MAIN", std::string(255, 'a'))).value, "fallback");
    EXPECT_EQ(ReadMain(RegString("MAIN", std::string(100000, 'a'))).value, "fallback");
}

TEST_F(RegistryReaderTest, EmptyStringGivesEmptyNotTheDefault) {
    // A stored empty string is a real value, so it is returned instead of "fallback".
    EXPECT_EQ(ReadMain(RegString("MAIN", "")).value, "");
}

TEST_F(RegistryReaderTest, OtherTypesGiveTheirBytesLessTheLast) {
    // Non-string types give their raw bytes with the last one dropped. A DWORD's four bytes leave
    // three, and the three-byte binary leaves two.
    EXPECT_EQ(ReadMain(RegDword("MAIN", 0x00434241)).value, "ABC");
    EXPECT_EQ(ReadMain(RegBinary("MAIN", "XYZ")).value, "XY");
}

TEST_F(RegistryReaderTest, ZeroSizeValueIsTheRunTimeError) {
    const auto read = ReadMain(RegBinary("MAIN", ""));
    EXPECT_EQ(read.value, "");
    EXPECT_EQ(read.errorMessage,
              "ERROR # 5 : Invalid procedure call or argument\rPlease exit and try again.");
}

TEST_F(RegistryReaderTest, MissingValueKeyOrRootGivesTheDefault) {
    // A value of another name under the right key counts as missing.
    EXPECT_EQ(ReadMain(RegString("Other", "x")).value, "fallback");
    EXPECT_EQ(ReadRegistryString(kHkeyLocalMachine, "Software\\Nobody\\", "MAIN", "d").value, "d");
    // Any root other than the two named constants also gives the default.
    EXPECT_EQ(ReadRegistryString(0x80000004u, kKey, "MAIN", "d").value, "d");
}

TEST_F(RegistryReaderTest, ReadsCurrentUserApart) {
    install_.WriteRegistry({}, {RegString("Player Name", "Ranger")});
    EXPECT_EQ(ReadRegistryString(kHkeyCurrentUser, kKey, "Player Name", "").value, "Ranger");
    // Current-user values are not visible through the local-machine root.
    EXPECT_EQ(ReadRegistryString(kHkeyLocalMachine, kKey, "Player Name", "none").value, "none");
}

TEST(RegistryReader, ErrorMessageWritesNumbersAsTheOldRuntimeDid) {
    EXPECT_EQ(RunTimeErrorMessage(5, "x"), "ERROR # 5 : x\rPlease exit and try again.");
    // A non-negative number gets a space after '#' in the place where a negative one shows its
    // minus sign.
    EXPECT_EQ(RunTimeErrorMessage(-1, "y"), "ERROR #-1 : y\rPlease exit and try again.");
}

}  // namespace
}  // namespace harrowgate
