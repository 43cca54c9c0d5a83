// Off Windows the programs are started from a terminal or a launcher that keeps standard error.
#include <cstdio>

#include "diagnostics.h"

namespace harrowgate {
namespace {

class StandardError : public Diagnostics {
  public:
    void Say(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

}  // namespace

Diagnostics& SystemDiagnostics() {
    static StandardError diagnostics;
    return diagnostics;
}

}  // namespace harrowgate
