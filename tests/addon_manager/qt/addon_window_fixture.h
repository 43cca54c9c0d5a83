// The addon manager's window on a fake installation, with helpers to click its lists.
#pragma once

#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "fake_install.h"
#include "faulty_file_ops.h"
#include "file_list_box.h"
#include "main_window.h"
#include "recording_prompts.h"
#include "temp_folder.h"

namespace harrowgate::quellar {

using Names = std::vector<std::string>;

// Fixture for the addon window on a fake installation whose addons folder holds eight files. Each
// file's content is its own name, so reading a file after a rename shows which file it was. The
// tests treat ABOX.PBO and o.pbo as official. Mine exists as both .pbo and .pbx, so moving either
// one finds its target taken. b.pbx starts inactive, and the lists never show .h.pbo.
class AddonWindowTest : public ::testing::Test {
  protected:
    // The options go to FakeInstall; UnregisteredAddonWindowTest passes registerGame false. temp_
    // is declared before install_, so its folder exists when install_ is built from its path.
    explicit AddonWindowTest(fixtures::FakeInstallOptions options = {})
        : install_(temp_.path(), options) {
        for (const char* name :
             {"ABOX.PBO", "o.pbo", "a.pbo", "c.pbo", "Mine.pbo", "b.pbx", "Mine.pbx", ".h.pbo"}) {
            fixtures::WriteFile(install_.addons() / name, name);
        }
    }

    // Form_Load runs before the window is shown, and the wait for exposure lets later mouse clicks
    // hit laid-out widgets. An ASSERT here returns only from Start, not from the calling test.
    void Start() {
        ASSERT_TRUE(window_.form().Form_Load());
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    // Each control is found by object name: PBO0 is the active list and PBO1 the inactive one,
    // cmd0 to cmd4 are the buttons, Opt0 to Opt3 the folder options.
    FileListBox* List(int index) {
        return window_.findChild<FileListBox*>(QString("PBO%1").arg(index));
    }
    QPushButton* Button(int index) {
        return window_.findChild<QPushButton*>(QString("cmd%1").arg(index));
    }
    QRadioButton* Option(int index) {
        return window_.findChild<QRadioButton*>(QString("Opt%1").arg(index));
    }
    QLabel* Marker() { return window_.findChild<QLabel*>("stdFlag"); }

    // ItemText gives each entry as the std::string the tests compare, which for a Latin-1 file
    // name means its original bytes.
    static Names Items(const FileListBox* list) {
        Names names;
        for (int row = 0; row < list->count(); ++row) names.push_back(list->ItemText(row));
        return names;
    }
    static Names Selected(const FileListBox* list) {
        Names names;
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->isSelected()) names.push_back(list->ItemText(row));
        }
        return names;
    }
    // Sends a real click at the centre of the item's rectangle on the viewport, so the list's own
    // selection handling with modifiers runs. The name must match exactly one item.
    void Click(int index, const std::string& name, Qt::KeyboardModifiers modifiers = {},
               Qt::MouseButton button = Qt::LeftButton) {
        FileListBox* list = List(index);
        const auto found = list->findItems(QString::fromStdString(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        QTest::mouseClick(list->viewport(), button, modifiers,
                          list->visualItemRect(found.front()).center());
    }
    // The right click lands near the list's top-left corner, and the popup it opens is hidden
    // again so the test can go on; the click is what records which list Select All acts on.
    void RightClick(int index) {
        QTest::mouseClick(List(index)->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        window_.findChild<QMenu*>("mnuPopup")->hide();
    }
    void SelectAll() { window_.findChild<QAction*>("mnuPop")->trigger(); }

    fixtures::TempFolder temp_;
    fixtures::FakeInstall install_;
    std::unique_ptr<FileOps> system_ = MakeSystemFileOps();
    // Wraps the real file operations, and tests can make chosen ones fail or slow down through
    // SetRefuse.
    fixtures::FaultyFileOps files_{*system_};
    fixtures::RecordingPrompts prompts_;
    // Declared last, so files_ and prompts_ are built before the window that holds them and are
    // destroyed after it.
    MainWindow window_{files_, prompts_};
};

}  // namespace harrowgate::quellar
