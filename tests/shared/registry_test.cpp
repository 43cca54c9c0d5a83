#include "registry.h"

#include <gtest/gtest.h>

#include "fake_install.h"
#include "temp_folder.h"

namespace harrowgate {
namespace {

using fixtures::FakeInstall;
using fixtures::RegStringLine;

const char* const kKey = "Software\\Codemasters\\Operation Flashpoint\\";

class RegistryReaderTest : public ::testing::Test {
  protected:
    RegistryString ReadMain(const std::string& valueLine) {
        install_.WriteRegistry({valueLine}, {});
        return ReadRegistryString(kHkeyLocalMachine, kKey, "MAIN", "fallback");
    }

    fixtures::TempFolder temp_;
    FakeInstall install_{temp_.path()};
    fixtures::ScopedEnv prefix_{"WINEPREFIX", install_.prefix().string()};
};

TEST_F(RegistryReaderTest, ReturnsTheTextWithoutItsTerminator) {
    const auto read = ReadMain(RegStringLine("MAIN", "C:\\Games\\OFP"));
    EXPECT_EQ(read.value, "C:\\Games\\OFP");
    EXPECT_EQ(read.errorMessage, "");
}

TEST_F(RegistryReaderTest, LengthLimitIs254Bytes) {
    EXPECT_EQ(ReadMain(RegStringLine("MAIN", std::string(254, 'a'))).value, std::string(254, 'a'));
    EXPECT_EQ(ReadMain(RegStringLine("MAIN", std::string(255, 'a'))).value, "fallback");
    EXPECT_EQ(ReadMain(RegStringLine("MAIN", std::string(100000, 'a'))).value, "fallback");
    // The limit counts bytes of the 8-bit text: 127 two-byte letters fit, 128 do not.
    std::string e127;
    for (int i = 0; i < 127; ++i) e127 += "\\x00e9";
    EXPECT_EQ(ReadMain("\"MAIN\"=\"" + e127 + "\"").value.size(), 254u);
    EXPECT_EQ(ReadMain("\"MAIN\"=\"" + e127 + "\\x00e9\"").value, "fallback");
}

TEST_F(RegistryReaderTest, EmptyStringGivesEmptyNotTheDefault) {
    EXPECT_EQ(ReadMain("\"MAIN\"=\"\"").value, "");
}

TEST_F(RegistryReaderTest, OtherTypesGiveTheirBytesLessTheLast) {
    EXPECT_EQ(ReadMain("\"MAIN\"=dword:00434241").value, std::string("ABC"));
    EXPECT_EQ(ReadMain("\"MAIN\"=hex:58,59,5a").value, "XY");
}

TEST_F(RegistryReaderTest, ZeroSizeValueIsTheRunTimeError) {
    const auto read = ReadMain("\"MAIN\"=hex:");
    EXPECT_EQ(read.value, "");
    EXPECT_EQ(read.errorMessage,
              "ERROR # 5 : Invalid procedure call or argument\rPlease exit and try again.");
}

TEST_F(RegistryReaderTest, MissingValueKeyOrRootGivesTheDefault) {
    EXPECT_EQ(ReadMain(RegStringLine("Other", "x")).value, "fallback");
    EXPECT_EQ(ReadRegistryString(kHkeyLocalMachine, "Software\\Nobody\\", "MAIN", "d").value, "d");
    EXPECT_EQ(ReadRegistryString(0x80000000u, kKey, "MAIN", "d").value, "d");
}

TEST_F(RegistryReaderTest, ReadsCurrentUserFromUserReg) {
    install_.WriteRegistry({}, {RegStringLine("Player Name", "Ranger")});
    EXPECT_EQ(ReadRegistryString(kHkeyCurrentUser, kKey, "Player Name", "").value, "Ranger");
    EXPECT_EQ(ReadRegistryString(kHkeyLocalMachine, kKey, "Player Name", "none").value, "none");
}

TEST(RegistryReader, MissingPrefixGivesTheDefault) {
    fixtures::TempFolder temp;
    fixtures::ScopedEnv prefix("WINEPREFIX", (temp.path() / "absent").string());
    const auto read = ReadRegistryString(kHkeyLocalMachine, kKey, "MAIN", "d");
    EXPECT_EQ(read.value, "d");
    EXPECT_EQ(read.errorMessage, "");
}

TEST(RegistryReader, WithoutWineprefixReadsHomeWine) {
    fixtures::TempFolder temp;
    std::filesystem::create_directories(temp.path() / ".wine");
    fixtures::WriteFile(
        temp.path() / ".wine" / "system.reg",
        "WINE REGISTRY Version 2\n[Software\\\\Codemasters\\\\Operation Flashpoint] 1\n"
        "\"MAIN\"=\"C:\\\\home\"\n");
    fixtures::ScopedEnv prefix("WINEPREFIX", std::nullopt);
    fixtures::ScopedEnv home("HOME", temp.path().string());
    EXPECT_EQ(ReadRegistryString(kHkeyLocalMachine, kKey, "MAIN", "d").value, "C:\\home");
}

TEST(RegistryReader, ErrorMessageWritesNumbersAsTheOldRuntimeDid) {
    EXPECT_EQ(RunTimeErrorMessage(5, "x"), "ERROR # 5 : x\rPlease exit and try again.");
    EXPECT_EQ(RunTimeErrorMessage(-1, "y"), "ERROR #-1 : y\rPlease exit and try again.");
}

}  // namespace
}  // namespace harrowgate
