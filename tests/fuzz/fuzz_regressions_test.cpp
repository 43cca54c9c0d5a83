// Every input the fuzzers found a fault with, kept under fuzz/regressions/<target>/, run
// through the same target code without the fuzzer: the fault must stay mended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_targets.h"

namespace harrowgate::fuzz {
namespace {

namespace fs = std::filesystem;

struct Target {
    const char* folder;
    int (*run)(const std::uint8_t*, std::size_t);
};

TEST(FuzzRegressions, EveryKeptInputStillHolds) {
    const fs::path kept = HARROWGATE_FUZZ_REGRESSIONS;
    for (const Target& target :
         {Target{"registry", RegistryInput}, Target{"template", TemplateInput},
          Target{"path", PathInput}, Target{"mission", MissionInput}}) {
        int inputs = 0;
        for (const auto& entry : fs::directory_iterator(kept / target.folder)) {
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            // A target stops the program when what must hold does not.
            target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++inputs;
        }
        EXPECT_GT(inputs, 0) << target.folder;
    }
}

}  // namespace
}  // namespace harrowgate::fuzz
