// For the end-to-end test: prints the texts a top-level window shows (its controls' texts, one a
// line), for a box that the X display only shows as pixels.
//   window_texts <window title>
#include <windows.h>

#include <cstdio>
#include <string>

#include "controls.h"

namespace {

BOOL CALLBACK PrintText(HWND control, LPARAM) {
    const std::string text = harrowgate::WindowText(control);
    if (!text.empty()) std::printf("%s\n", text.c_str());
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_texts <window title>\n");
        return 2;
    }
    HWND window = FindWindowA(nullptr, argv[1]);
    if (window == nullptr) {
        std::fprintf(stderr, "no window titled %s\n", argv[1]);
        return 1;
    }
    EnumChildWindows(window, PrintText, 0);
    return 0;
}
