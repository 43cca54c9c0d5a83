// The addon manager's window for form tests: records what the form shows.
#pragma once

#include <array>
#include <string>

#include "main_form.h"
#include "recording_list.h"

namespace harrowgate::quellar {

class RecordingView final : public MainView {
  public:
    FileListControl& PBO(int index) override { return lists[static_cast<std::size_t>(index)]; }
    void SetListHeight(int index, int twips) override {
        listHeights[static_cast<std::size_t>(index)] = twips;
    }
    void SetOptionChecked(int index) override { checkedOption = index; }
    void SetMarkerVisible(bool visible) override { markerVisible = visible; }
    std::string Caption() const override { return caption; }
    void SetCaption(const std::string& text) override { caption = text; }
    WindowState State() const override { return state; }
    int OuterHeight() const override { return outerHeight; }
    void SetOuterWidth(int twips) override { outerWidth = twips; }
    void ShowPopupMenu(bool withMissionEntry) override {
        ++popups;
        missionEntryShown = withMissionEntry;
    }
    void KeepPainted() override { ++paints; }
    void Close() override { closed = true; }

    std::array<fixtures::RecordingList, 2> lists;
    std::array<int, 2> listHeights{6135, 6135};
    int checkedOption = -1;
    bool markerVisible = true;  // the form hides it
    std::string caption = kDesignedCaption;
    WindowState state = WindowState::Normal;
    int outerHeight = 7170;
    int outerWidth = 6510;
    int popups = 0;
    bool missionEntryShown = false;  // at the last popup
    int paints = 0;
    bool closed = false;
};

}  // namespace harrowgate::quellar
