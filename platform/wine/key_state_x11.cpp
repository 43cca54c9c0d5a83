// Keys from X11: raw key events of XInput2 on a private connection, read without grabbing
// anything (the game keeps its keys), latched between queries. Xlib's headers stay in this file:
// their Bool and Status break Qt's.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <map>

#include "key_state.h"

namespace harrowgate {
namespace {

int VirtualKeyFor(KeySym symbol) {
    switch (symbol) {
        case XK_Scroll_Lock:
            return kVirtualKeyScrollLock;
        case XK_Pause:
            return kVirtualKeyPause;
        default:
            return 0;
    }
}

class X11KeyState final : public KeyState {
  public:
    X11KeyState(Display* display, int opcode) : display_(display), opcode_(opcode) {}
    ~X11KeyState() override { XCloseDisplay(display_); }

    bool Pressed(int virtualKey) override {
        Poll();
        Key& key = keys_[virtualKey];
        const bool pressed = key.down || key.pressedSinceQuery;
        key.pressedSinceQuery = false;
        return pressed;
    }

    void Poll() override {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            XGenericEventCookie* cookie = &event.xcookie;
            if (cookie->type != GenericEvent || cookie->extension != opcode_ ||
                !XGetEventData(display_, cookie)) {
                continue;
            }
            if (cookie->evtype == XI_RawKeyPress || cookie->evtype == XI_RawKeyRelease) {
                const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
                const KeySym symbol =
                    XkbKeycodeToKeysym(display_, static_cast<KeyCode>(raw->detail), 0, 0);
                if (const int virtualKey = VirtualKeyFor(symbol)) {
                    Key& key = keys_[virtualKey];
                    key.down = cookie->evtype == XI_RawKeyPress;
                    if (key.down) key.pressedSinceQuery = true;
                }
            }
            XFreeEventData(display_, cookie);
        }
    }

    bool Available() const override { return true; }

  private:
    struct Key {
        bool down = false;
        bool pressedSinceQuery = false;
    };

    Display* display_;
    int opcode_;
    std::map<int, Key> keys_;
};

}  // namespace

std::unique_ptr<KeyState> MakeSystemKeyState() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return MakeNoKeyState();
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    // 2.2: with 2.0 no raw event arrives while another program (a full-screen game) grabs the
    // keyboard.
    int major = 2;
    int minor = 2;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError) ||
        XIQueryVersion(display, &major, &minor) != Success || major < 2) {
        XCloseDisplay(display);
        return MakeNoKeyState();
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    // Master devices only: all devices would deliver each key twice.
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof(bits)), bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XFlush(display);
    return std::make_unique<X11KeyState>(display, opcode);
}

}  // namespace harrowgate
