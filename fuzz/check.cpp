#include <cstdio>
#include <cstdlib>

#include "fuzz_targets.h"

namespace harrowgate::fuzz {

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: does not hold: %s\n", what);
    std::abort();
}

}  // namespace harrowgate::fuzz
