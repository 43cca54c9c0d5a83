// The system's file operations on a fake installation, addressed through the game's paths.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fake_install.h"
#include "file_ops.h"
#include "temp_folder.h"

namespace harrowgate {

class FileOpsTest : public ::testing::Test {
  protected:
    std::string Addons() const { return install_.gamePath() + "\\addons"; }
    std::string Addon(const std::string& name) const { return Addons() + "\\" + name; }

    fixtures::TempFolder temp_;
    fixtures::FakeInstall install_{temp_.path()};
    std::unique_ptr<FileOps> files_ = MakeSystemFileOps();
};

}  // namespace harrowgate
