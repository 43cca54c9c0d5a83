// Keys a test presses and an explorer that records what it was asked to open, for the save
// manager's form and window tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "folder_opener.h"
#include "key_state.h"

namespace harrowgate::brisvane {

// Keys the test presses: a press is latched until queried, a held key answers every query.
class ScriptedKeys final : public KeyState {
  public:
    void Press(int key) { keys_[key].latched = true; }
    void Hold(int key, bool down) { keys_[key].down = down; }
    bool Pressed(int key) override {
        ++queries;
        Key& state = keys_[key];
        const bool pressed = state.down || state.latched;
        state.latched = false;
        return pressed;
    }
    void Poll() override { ++polls; }
    bool Available() const override { return available; }

    int queries = 0;
    int polls = 0;
    bool available = true;

  private:
    struct Key {
        bool down = false;
        bool latched = false;
    };
    std::map<int, Key> keys_;
};

class RecordingOpener final : public FolderOpener {
  public:
    bool OpenFolder(const std::string& folder) override {
        opened.push_back(folder);
        return false;  // as where no file manager is installed: nothing may be shown
    }
    std::vector<std::string> opened;
};

}  // namespace harrowgate::brisvane
