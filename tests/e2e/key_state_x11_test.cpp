// The X11 key state against a real X server: presses made with XTEST (xdotool), as a keyboard
// would, are latched until asked about.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "key_state.h"

namespace harrowgate {
namespace {

void Xdotool(const char* arguments) {
    const std::string command = std::string("xdotool ") + arguments;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The server has the events once xdotool returns; give them a moment on the wire.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

class X11KeyStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!keys_->Available()) GTEST_SKIP() << "no X display with XInput 2";
    }
    std::unique_ptr<KeyState> keys_ = MakeSystemKeyState();
};

TEST_F(X11KeyStateTest, APressBetweenQueriesIsReportedOnce) {
    EXPECT_FALSE(keys_->Pressed(kVirtualKeyScrollLock));
    Xdotool("key Scroll_Lock");
    keys_->Poll();  // taking events in keeps the press for the next query
    EXPECT_TRUE(keys_->Pressed(kVirtualKeyScrollLock));
    EXPECT_FALSE(keys_->Pressed(kVirtualKeyScrollLock));
    EXPECT_FALSE(keys_->Pressed(kVirtualKeyPause));
}

TEST_F(X11KeyStateTest, AHeldKeyIsReportedUntilReleased) {
    Xdotool("keydown Pause");
    EXPECT_TRUE(keys_->Pressed(kVirtualKeyPause));
    EXPECT_TRUE(keys_->Pressed(kVirtualKeyPause));
    Xdotool("keyup Pause");
    EXPECT_FALSE(keys_->Pressed(kVirtualKeyPause));
    EXPECT_FALSE(keys_->Pressed(kVirtualKeyScrollLock));
}

TEST_F(X11KeyStateTest, OtherKeysAreNotTakenForTheHotKeys) {
    Xdotool("key a Return F12");
    EXPECT_FALSE(keys_->Pressed(kVirtualKeyScrollLock));
    EXPECT_FALSE(keys_->Pressed(kVirtualKeyPause));
}

}  // namespace
}  // namespace harrowgate
