// The save manager's window for form tests: records what the form shows.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "main_form.h"
#include "recording_list.h"

namespace harrowgate::brisvane {

// Implements MainView by storing each value the form sets in public fields that tests read
// directly, and by returning those fields from the getters, so a test can preset the check box,
// drive index or outer size before the form reads them.
class RecordingView final : public MainView {
  public:
    void SetStatus(const std::string& text) override { status = text; }
    void SetStatusToolTip(const std::string& text) override { statusToolTip = text; }
    void SetLastSaved(const std::string& text) override { lastSaved = text; }
    bool EnableChecked() const override { return enabled; }
    void SetEnableChecked(bool checked) override { enabled = checked; }
    void SetFolderEntries(const std::vector<FolderEntry>& shown, int current) override {
        entries = shown;
        currentEntry = current;
    }
    void SetDrives(const std::vector<Drive>& shown) override { drives = shown; }
    void SetDriveIndex(int index) override { driveIndex = index; }
    int DriveIndex() const override { return driveIndex; }
    FileListControl& File1() override { return files; }
    void StartTimer(int milliseconds) override { timer = milliseconds; }
    TwipsSize OuterSize() const override { return outer; }
    void Place(Control control, const TwipsRect& place) override { places[control] = place; }

    // The entry named `name`, as a user finds it in the tree; -1 when there is none.
    int Entry(const std::string& name) const {
        // Linear search: the first entry with that name wins.
        for (std::size_t index = 0; index < entries.size(); ++index) {
            if (entries[index].name == name) return static_cast<int>(index);
        }
        return -1;
    }

    std::string status = "Use the";
    std::string statusToolTip;
    std::string lastSaved;
    bool enabled = true;
    std::vector<FolderEntry> entries;
    int currentEntry = -1;
    std::vector<Drive> drives;
    int driveIndex = -1;
    fixtures::RecordingList files;
    int timer = 0;  // the interval it was started with
    // Starts at the design outer size of 5355 x 4470 twips, so layout runs as in the first
    // showing.
    TwipsSize outer{5355, 4470};
    // Keyed by control: placing a control again replaces its earlier rectangle.
    std::map<Control, TwipsRect> places;
};

}  // namespace harrowgate::brisvane
