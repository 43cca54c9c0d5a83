// libFuzzer's entry point, bound to one target by HARROWGATE_FUZZ_TARGET.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return harrowgate::fuzz::HARROWGATE_FUZZ_TARGET(data, size);
}
