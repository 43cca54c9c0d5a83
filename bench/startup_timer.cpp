// Starts a program and waits for the X server to map its first window, then prints the time
// taken in seconds and the program's peak memory (VmHWM, kB) at that moment, and ends it.
//   startup_timer <program> [arguments...]
// The map is an X event (SubstructureNotify on the root window), not a poll.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {

long PeakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// Waits up to `seconds` for the next X event; false on timeout.
bool NextEvent(Display* display, XEvent& event, double seconds) {
    while (XPending(display) == 0) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ConnectionNumber(display), &readable);
        timeval timeout{static_cast<time_t>(seconds), 0};
        if (select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &timeout) <= 0)
            return false;
    }
    XNextEvent(display, &event);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: startup_timer <program> [arguments...]\n";
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::cerr << "startup_timer: no X display\n";
        return 77;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    XEvent event;
    bool mapped = false;
    while (!mapped && NextEvent(display, event, 30)) {
        // Tooltips and menus are override-redirect; the program's window is not.
        mapped = event.type == MapNotify && !event.xmap.override_redirect;
        if (int status = 0; !mapped && waitpid(child, &status, WNOHANG) == child) break;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long peak = PeakKilobytes(child);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    if (!mapped) {
        std::cerr << "startup_timer: " << argv[1] << " mapped no window\n";
        return 1;
    }
    std::printf("%.4f %ld\n", seconds, peak);
    return 0;
}
