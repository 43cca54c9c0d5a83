/*
 * Main lays out the addon manager's window from fixed twip positions and then drives everything
 * from its handlers. Form_Load must succeed before any handler runs, because it creates the
 * catalogue that the handlers dereference. Both FileListBox lists show the same managed folder:
 * PBO_[0] shows the *.pbo files (active) and PBO_[1] the *.pbx files (inactive). Buttons and the
 * popup act on a list's selection through the catalogue and then re-read both lists. Handlers run
 * inside Guarded, so a thrown std::exception becomes a message box, and long loops call a
 * KeepAlive so the window goes on painting.
 */
#include "main_window.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "addon_template.h"
#include "emblems.h"
#include "file_list_box.h"
#include "game_lookup.h"
#include "twips.h"
#include "user_prompts.h"

namespace harrowgate::quellar {
namespace {

// The designed client area in twips; Px converts these to pixels whenever the window is sized.
constexpr int kClientWidth = 6390;
constexpr int kClientHeight = 6660;
// Borders and caption bar the design assumes around the client area; Qt does not report them
// before a window manager has framed the window (and never offscreen), so they are fixed here.
constexpr int kFrameHeight = 510;

// A control's caption, optional tooltip and rectangle in twips, measured from its parent: the
// button entries from the window, the option entries from Frame1_.
struct ControlPlace {
    const char* caption;
    const char* toolTip;
    int left, top, width, height;
};

// The order is part of the contract: cmd_Click switches on the index, with 0 load, 1 save, 2 and 3
// move (direction = index - 2) and 4 exit.
constexpr std::array<ControlPlace, 5> kButtons{{
    {"Load", "load addon template", 2700, 1800, 1005, 375},
    {"Save", "save addon template", 2700, 2295, 1005, 375},
    {"---->", "deactivate", 2700, 2925, 1005, 375},
    {"<----", "activate", 2700, 3420, 1005, 375},
    {"Exit", nullptr, 2700, 4095, 1005, 375},
}};

// Opt_Click uses the same index into kAddonFolders, so this order must follow that table's order.
constexpr std::array<ControlPlace, 4> kOptions{{
    {"Resistance", nullptr, 90, 225, 1095, 240},
    {"Standard", nullptr, 90, 540, 1095, 240},
    {"SPmission", nullptr, 90, 855, 1065, 240},
    {"MPmission", nullptr, 90, 1200, 1065, 240},
}};

// Qt dialog filters, with groups split by ";;"; loading also accepts .txtf, whose meaning
// TemplateModeFor decides.
constexpr const char* kSaveFilter = "Text (*.txt);;All Files (*)";
constexpr const char* kLoadFilter = "Text (*.txt *.txtf);;All Files (*)";
// How long long work runs between two paints of the window.
constexpr qint64 kPaintInterval = 40;
// A report longer than this shows its first names only; the clipboard still gets them all.
constexpr int kMaxReportedNames = 40;
// A longer name is cut to this many characters and "..." is added.
constexpr int kMaxReportedNameLength = 120;

// What a style sheet would say for the option buttons, without the cost of style sheets.
class CompactRadioStyle final : public QProxyStyle {
  public:
    // Only the radio indicator's size and its gap to the label change; every other metric comes
    // from the base style.
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_ExclusiveIndicatorWidth || metric == PM_ExclusiveIndicatorHeight)
            return 12;
        if (metric == PM_RadioButtonLabelSpacing) return 2;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Paths and messages travel as std::string in the local 8-bit encoding; these two helpers convert
// at the Qt boundary.
QString Local(const std::string& text) {
    return QString::fromLocal8Bit(text);
}
std::string Local8Bit(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

// Builds the message box text for a template's missing addons. With 3 short names the text is
// unchanged. With 10 names where one is 200 characters long, the list is rebuilt and that name is
// cut to 120 characters plus "...". With 45 names, the first 40 are shown, followed by "(and 5
// more)".
QString MissingReport(const QString& missing) {
    QStringList names = missing.split("\r\n");
    names.removeFirst();  // the list begins with CR LF
    const bool small = names.size() <= kMaxReportedNames &&
                       std::all_of(names.begin(), names.end(), [](const QString& name) {
                           return name.size() <= kMaxReportedNameLength;
                       });
    // When the list is small, the text is reused as given, leading CR LF included; otherwise it is
    // rebuilt name by name, each name with its own CR LF.
    QString shown = small ? missing : QString();
    for (qsizetype i = 0; !small && i < std::min<qsizetype>(names.size(), kMaxReportedNames); ++i) {
        const QString& name = names[i];
        shown += "\r\n" + (name.size() > kMaxReportedNameLength
                               ? name.left(kMaxReportedNameLength) + "..."
                               : name);
    }
    if (names.size() > kMaxReportedNames)
        shown += QString("\r\n(and %1 more)").arg(names.size() - kMaxReportedNames);
    return "You are missing these Addons:\r\n" + shown + "\r\n(filenames added to clipboard)";
}

}  // namespace

// Builds only the controls; catalogue_ stays null until Form_Load, so no handler may run before
// Form_Load succeeds.
Main::Main(FileOps& files, UserPrompts& prompts, QWidget* parent)
    : QWidget(parent), files_(files), prompts_(prompts) {
    setObjectName("Main");
    setWindowTitle(kDesignedCaption);
    setWindowIcon(IconFrom(QuellarEmblem));
    setFont(DesignFont(font()));
    resize(Px(kClientWidth), Px(kClientHeight));
    BuildControls();
}

Main::~Main() = default;

// Each signal is wired to a lambda that captures the control's index, which lets one handler serve
// each array of controls.
void Main::BuildControls() {
    for (int index = 0; index < 2; ++index) {
        auto* list = new FileListBox(files_, this);
        list->setObjectName(QString("PBO%1").arg(index));
        // Index 0 is the left list (active addons) and index 1 the right list (inactive addons);
        // MoveSelectedAddons relies on this order.
        list->setGeometry(TwipsRect(index == 0 ? 90 : 3915, 225, 2400, 6135));
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Both signals are connected so that PBO_Click runs on keyboard moves and also on a click
        // of the row that is already current.
        connect(list, &QListWidget::currentRowChanged, this, [this, index] { PBO_Click(index); });
        connect(list, &QListWidget::itemClicked, this, [this, index] { PBO_Click(index); });
        // FileListBox reports the pressed button; PBO_MouseDown acts on the right button only.
        connect(list, &FileListBox::MouseDown, this,
                [this, index](Qt::MouseButton button) { PBO_MouseDown(index, button); });
        PBO_[index] = list;
    }
    for (int index = 0; index < 5; ++index) {
        const auto& place = kButtons[index];
        auto* button = new QPushButton(place.caption, this);
        button->setObjectName(QString("cmd%1").arg(index));
        button->setGeometry(TwipsRect(place.left, place.top, place.width, place.height));
        if (place.toolTip != nullptr) button->setToolTip(place.toolTip);
        connect(button, &QPushButton::clicked, this, [this, index] { cmd_Click(index); });
        cmd_[index] = button;
    }
    Label1_ = new QLabel("Active Addons", this);
    Label1_->setObjectName("Label1");
    Label1_->setGeometry(TwipsRect(90, 0, 1320, 240));
    Label2_ = new QLabel("Inactive Addons", this);
    Label2_->setObjectName("Label2");
    Label2_->setGeometry(TwipsRect(3915, 0, 1320, 240));

    // A captioned frame drawn as the classic group box: a line with the caption set into it.
    Frame1_ = new QFrame(this);
    Frame1_->setObjectName("Frame1");
    Frame1_->setGeometry(TwipsRect(2565, 135, 1230, 1545));
    auto* frameLine = new QFrame(Frame1_);
    frameLine->setFrameShape(QFrame::Box);
    frameLine->setFrameShadow(QFrame::Sunken);
    // The box starts 100 twips down, so the caption label, which fills its own background, covers
    // part of the box's top line.
    frameLine->setGeometry(0, Px(100), Frame1_->width(), Frame1_->height() - Px(100));
    auto* frameCaption = new QLabel("Addon Path", Frame1_);
    frameCaption->setObjectName("Frame1Caption");
    frameCaption->setAutoFillBackground(true);
    // Two pixels beyond the size hint keep the caption's last character from being clipped.
    frameCaption->setGeometry(Px(60), 0, frameCaption->sizeHint().width() + 2, Px(200));
    for (int index = 0; index < 4; ++index) {
        const auto& place = kOptions[index];
        auto* option = new QRadioButton(place.caption, Frame1_);
        option->setObjectName(QString("Opt%1").arg(index));
        option->setGeometry(TwipsRect(place.left, place.top, place.width, place.height));
        connect(option, &QRadioButton::clicked, this, [this, index] { Opt_Click(index); });
        Opt_[index] = option;
    }
    // setChecked does not emit clicked, so Opt_Click does not run here; the folder shown at start
    // is the one Form_Load chooses.
    Opt_[1]->setChecked(true);
    // A small indicator and a narrow gap leave the captions room in their design widths.
    auto* compact = new CompactRadioStyle;
    // setStyle does not take ownership of a style, so parenting the style to the window ensures it
    // is deleted with the window; all four options share this one object.
    compact->setParent(this);
    for (QRadioButton* option : Opt_) option->setStyle(compact);

    // Stays hidden until PBO_Click finds that the current active row is an official addon.
    stdFlag_ = new QLabel("Official", this);
    stdFlag_->setObjectName("stdFlag");
    stdFlag_->setGeometry(TwipsRect(2700, 4725, 1005, 285));
    stdFlag_->setAlignment(Qt::AlignCenter);
    stdFlag_->setFrameShape(QFrame::Box);
    stdFlag_->setFrameShadow(QFrame::Plain);
    stdFlag_->setLineWidth(1);
    stdFlag_->setAutoFillBackground(true);
    QPalette flagPalette = stdFlag_->palette();
    flagPalette.setColor(QPalette::Window, QColor(128, 255, 128));
    flagPalette.setColor(QPalette::WindowText, Qt::black);
    stdFlag_->setPalette(flagPalette);
    stdFlag_->hide();

    Picture1_ = new QLabel(this);
    Picture1_->setObjectName("Picture1");
    Picture1_->setGeometry(TwipsRect(2925, 5625, 540, 540));
    // The emblem is drawn at the label's pixel width, so it follows the twips-to-pixels
    // conversion.
    Picture1_->setPixmap(QPixmap::fromImage(QuellarEmblem(Picture1_->width())));

    // The menu is never attached to a bar; PBO_MouseDown pops it up at the cursor.
    mnuPopup_ = new QMenu("mnuPopup", this);
    mnuPopup_->setObjectName("mnuPopup");
    mnuPop_ = mnuPopup_->addAction("Select All");
    mnuPop_->setObjectName("mnuPop");
    connect(mnuPop_, &QAction::triggered, this, [this] { mnuPop_Click(); });

    // Each setTabOrder call places next after previous, which chains the controls in the order
    // listed.
    QWidget* previous = PBO_[0];
    for (QWidget* next :
         std::initializer_list<QWidget*>{PBO_[1], cmd_[0], cmd_[1], cmd_[2], cmd_[3], cmd_[4],
                                         Opt_[0], Opt_[1], Opt_[2], Opt_[3]}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

// Appends the version to the title, for example "Harrowgate Addon Manager  ver1.0.3". A non-empty
// errorMessage is shown even when the game was found. On failure the diagnostic goes to stderr and
// no catalogue is created.
bool Main::Form_Load() {
    setWindowTitle(QString("%1  ver%2.%3.%4")
                       .arg(windowTitle())
                       .arg(kVersionMajor)
                       .arg(kVersionMinor)
                       .arg(kVersionRevision));
    const LookupOutcome game = LookupGamePath();
    if (!game.errorMessage.empty()) {
        prompts_.Message(this, Local(game.errorMessage), MessageIcon::None, kAppTitle);
    }
    if (!game.Found()) {
        if (!game.diagnostic.empty()) std::fprintf(stderr, "%s\n", game.diagnostic.c_str());
        prompts_.Message(this, Local(game.fatalMessage), MessageIcon::Critical, kAppTitle);
        return false;
    }
    catalogue_ = std::make_unique<AddonCatalogue>(files_, game.value);
    catalogue_->SetAddonFolder(kStandardAddonsSubPath);
    ShowAddonFolder();
    return true;
}

// Before Form_Load this returns a function-local static empty string, so the returned reference
// stays valid.
const std::string& Main::addonFolder() const {
    static const std::string none;
    return catalogue_ ? catalogue_->addonFolder() : none;
}

void Main::ShowError(const QString& text) {
    prompts_.Message(this, text, MessageIcon::None, kAppTitle);
}

// Only std::exception is caught; anything else thrown propagates out of the handler.
void Main::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowError(QString::fromLocal8Bit(error.what()));
    }
}

// Both lists get the same folder; their patterns decide which files each one shows. If either list
// fails to load, a single message is shown with the active list's error preferred, followed by the
// folder, and the result is false.
bool Main::ShowAddonFolder() {
    PBO_[0]->SetPattern("*.pbo");
    PBO_[1]->SetPattern("*.pbx");
    const std::string folder = catalogue_->ManagedFolder();
    // Both lists always show the managed folder, so a move never acts on a folder out of view.
    const FileResult active = PBO_[0]->SetFolder(folder);
    const FileResult inactive = PBO_[1]->SetFolder(folder);
    // Which installation this is, where a player can find it on disk.
    const QString shown = Local(files_.NativeFolder(folder).value_or(folder));
    for (FileListBox* list : PBO_) list->setToolTip(shown);
    if (active.ok && inactive.ok) return true;
    ShowError(Local((active.ok ? inactive : active).error) + "\r\n" + Local(folder));
    return false;
}

bool Main::RefreshList(int index) {
    const FileResult result = PBO_[index]->Refresh();
    if (!result.ok) ShowError(Local(result.error) + "\r\n" + Local(PBO_[index]->folder()));
    return result.ok;
}

void Main::RefreshLists() {
    // One message for a folder that went missing, not one per list.
    if (RefreshList(0)) {
        RefreshList(1);
    } else {
        // The inactive list is re-read without a message of its own; its result is ignored.
        PBO_[1]->Refresh();
    }
}

// An index outside kAddonFolders is ignored. Capturing by reference is sound because Guarded runs
// the lambda before returning.
void Main::Opt_Click(int index) {
    Guarded([&] {
        if (index < 0 || index >= static_cast<int>(kAddonFolders.size())) return;
        catalogue_->SetAddonFolder(kAddonFolders[index].subPath);
        ShowAddonFolder();
    });
}

void Main::cmd_Click(int index) {
    Guarded([&] {
        switch (index) {
            case 0:
                LoadAddonTemplate();
                break;
            case 1:
                SaveAddonTemplate();
                break;
            case 2:
            case 3:
                // Direction 0 moves from the active list and direction 1 from the inactive one;
                // the same value indexes PBO_ and tells SetAddonState which way to switch.
                MoveSelectedAddons(static_cast<std::int16_t>(index - 2));
                break;
            case 4:
                close();
                break;
            default:
                break;
        }
    });
}

// Official addons are never moved; they are only deselected. Any other row stays selected only
// when SetAddonState returns false, so until the refresh the selection shows the switches that
// failed. Both lists are re-read even when nothing was selected.
void Main::MoveSelectedAddons(std::int16_t direction) {
    FileListBox* list = PBO_[direction];
    bool anySelected = false;
    for (int row = 0; row < list->count() && !anySelected; ++row)
        anySelected = list->item(row)->isSelected();
    if (!anySelected) {
        ShowError("Nothing Selected");
    } else {
        // The list is not re-read during the walk: each row keeps naming what the user saw.
        const KeepAlive keepAlive = KeepPainted();
        for (int row = 0; row < list->count(); ++row) {
            keepAlive();
            QListWidgetItem* entry = list->item(row);
            if (!entry->isSelected()) continue;
            const std::string name = list->ItemText(row);
            if (IsOfficialAddon(name)) {
                entry->setSelected(false);
            } else {
                entry->setSelected(!catalogue_->SetAddonState(direction, name));
            }
        }
    }
    RefreshLists();
}

// The shared_ptr lets copies of the closure share one clock. The first call only starts the timer;
// later calls process events once at least 40 ms have passed. For example, calls at 0, 10 and 45
// ms process events only at 45 ms and then restart the timer.
KeepAlive Main::KeepPainted() {
    // Thousands of renames take longer than a frame: the window goes on painting meanwhile. No
    // input is taken, so no other handler runs before this one ends, as with a busy window.
    return [since = std::make_shared<QElapsedTimer>()] {
        if (!since->isValid()) since->start();
        if (since->elapsed() < kPaintInterval) return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        since->restart();
    };
}

// Reads the active list's rows as currently shown; it does not re-read the folder.
std::vector<std::string> Main::ActiveListNames() const {
    std::vector<std::string> names;
    for (int row = 0; row < PBO_[0]->count(); ++row) names.push_back(PBO_[0]->ItemText(row));
    return names;
}

QString Main::StartFolder() const {
    const std::string managed = catalogue_->ManagedFolder();
    return Local(files_.NativeFolder(managed).value_or(managed));
}

// A cancelled or empty choice writes nothing. The name is remembered before the replace question,
// so the next dialog offers it even if the user declines.
void Main::SaveAddonTemplate() {
    const auto chosen = prompts_.SaveFileName(this, StartFolder(), lastDialogName_, kSaveFilter);
    if (!chosen || chosen->isEmpty()) return;
    lastDialogName_ = *chosen;
    const std::string name = TemplateSaveName(Local8Bit(*chosen));
    // The name may have grown by ".TXT", which the dialog never saw: ask here for both.
    if (files_.FilePresent(name) || QFileInfo::exists(Local(name))) {
        const QString question =
            QString("%1 already exists.\nDo you want to replace it?").arg(Local(name));
        if (!prompts_.Confirm(this, question, kAppTitle)) return;
    }
    // The list is written as the user sees it, without a re-read.
    const FileResult written = files_.WriteFile(name, WriteAddonTemplate(ActiveListNames()));
    if (!written.ok) ShowError(Local(written.error));
}

// Rows are fully replaced in this order: re-read the active list, deactivate every name in it,
// then activate the template's names. A non-empty result from ActivateTemplateAddons lists the
// names that could not be found. An invalid type returns early; a cancel or a read error still
// refreshes the lists below.
void Main::LoadAddonTemplate() {
    const auto chosen = prompts_.OpenFileName(this, StartFolder(), lastDialogName_, kLoadFilter);
    if (chosen && !chosen->isEmpty()) {
        lastDialogName_ = *chosen;
        const std::string name = Local8Bit(*chosen);
        const TemplateMode mode = TemplateModeFor(name);
        if (mode == TemplateMode::Invalid) {
            ShowError("Invalid file type");
            return;
        }
        // The whole template is read before anything is switched: a file that cannot be read
        // leaves the addons as they were.
        const FileContents contents = files_.ReadFile(name);
        if (!contents.ok) {
            ShowError(Local(contents.error));
        } else {
            const std::vector<std::string> names = ParseAddonTemplate(contents.bytes);
            // The re-read happens first, so the names switched off are the ones on disk now rather
            // than a stale view.
            RefreshList(0);
            const KeepAlive keepAlive = KeepPainted();
            DeactivateAllAddons(*catalogue_, ActiveListNames(), keepAlive);
            const QString missing =
                Local(ActivateTemplateAddons(*catalogue_, names, mode, keepAlive));
            if (missing.isEmpty()) {
                prompts_.Message(this, "All Addons in the template located successfully!",
                                 MessageIcon::Information, "Addons Activated");
            } else {
                prompts_.Message(this, MissingReport(missing), MessageIcon::Critical,
                                 "Mission Addons");
                QGuiApplication::clipboard()->clear();
                // The clipboard receives the full list, even when MissingReport shortened the text
                // on screen.
                QGuiApplication::clipboard()->setText(missing);
            }
        }
    }
    RefreshLists();
}

// Only the active list drives the flag; with no current row (-1) the flag keeps its last state.
void Main::PBO_Click(int index) {
    if (index != 0) return;
    const int current = PBO_[0]->currentRow();
    if (current >= 0) stdFlag_->setVisible(IsOfficialAddon(PBO_[0]->ItemText(current)));
}

// Records which list the menu was opened over; mnuPop_Click reads it later.
void Main::PBO_MouseDown(int index, Qt::MouseButton button) {
    if (button != Qt::RightButton) return;
    popupListIndex_ = static_cast<std::int16_t>(index);
    mnuPopup_->popup(QCursor::pos());
}

// Adds every non-official row to the selection; it never deselects anything, including official
// rows the user had already selected.
void Main::mnuPop_Click() {
    FileListBox* list = PBO_[popupListIndex_];
    for (int row = 0; row < list->count(); ++row) {
        if (!IsOfficialAddon(list->ItemText(row))) list->item(row)->setSelected(true);
    }
}

// Skipped while the window is minimized, maximized or full screen. Otherwise the width is locked
// to the design width and the lists' height follows the window height.
void Main::Form_Resize() {
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    // The outer width 6510 is the client width plus the two 60-twip side borders.
    if (width() != Px(kClientWidth)) resize(Px(kClientWidth), height());
    for (FileListBox* list : PBO_) {
        // For the designed height: 6660 twips + 510 = 7170, and 7170 - 800 gives a list height of
        // 6370 twips.
        const int outerHeight = Twips(height()) + kFrameHeight;
        list->resize(list->width(), Px(std::abs(outerHeight - 800)));
    }
}

// The base handler runs first. The resize inside Form_Resize raises another resize event, which
// finds the width already correct and only sets the lists' heights.
void Main::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

}  // namespace harrowgate::quellar
