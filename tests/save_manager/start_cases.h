// The two starts that must end before the save manager's window appears, for each of its test
// suites (form, Qt window, Win32 window).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "fake_install.h"

namespace harrowgate::brisvane {

struct StartCase {
    const char* label;
    fixtures::FakeInstallOptions options;
    const char* message;
    friend std::ostream& operator<<(std::ostream& out, const StartCase& c) {
        return out << c.label;
    }
};

inline const std::array<StartCase, 2> kFailedStarts{{
    {"NoGame", {.registerGame = false}, "OFP not registered correctly"},
    {"NoPlayer", {.registerPlayer = false}, "OFP User not registered correctly"},
}};

inline std::string StartCaseName(const ::testing::TestParamInfo<StartCase>& info) {
    return info.param.label;
}

}  // namespace harrowgate::brisvane
