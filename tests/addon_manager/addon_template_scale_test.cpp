// The cost of a large template off Windows, where the file layer keeps folder listings between
// lookups: thousands of names must not each read the folder. (Under Wine the cost is Wine's.)
#include <gtest/gtest.h>

#include <fstream>

#include "addon_template.h"
#include "fake_install.h"
#include "temp_folder.h"

namespace harrowgate {
namespace {

using Names = std::vector<std::string>;

TEST(TemplateScale, ALargeTemplateReadsTheFolderOnceNotOncePerName) {
    fixtures::TempFolder temp;
    const fixtures::FakeInstall install(temp.path());
    const auto files = MakeSystemFileOps();
    AddonCatalogue catalogue(*files, install.gamePath());
    Names active;
    Names wanted;
    for (int i = 0; i < 10000; ++i) {
        const std::string stem = "addon" + std::to_string(i);
        std::ofstream(install.addons() / (stem + (i % 2 ? ".pbx" : ".pbo")));
        if (i % 2 == 0) active.push_back(stem + ".pbo");
        if (i % 2 == 1) wanted.push_back(stem + ".pbo");
    }
    const std::size_t before = DirectoryReadCount();
    DeactivateAllAddons(catalogue, active);
    EXPECT_EQ(ActivateTemplateAddons(catalogue, wanted, TemplateMode::Plain), "");
    EXPECT_LE(DirectoryReadCount() - before, 2u);
    EXPECT_EQ(files->ListFiles(catalogue.ManagedFolder(), "*.pbo").names.size(), 5000u);
}

}  // namespace
}  // namespace harrowgate
