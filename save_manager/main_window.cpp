#include "main_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "drive_list.h"
#include "emblems.h"
#include "file_list_box.h"
#include "folder_opener.h"
#include "folder_tree.h"
#include "game_lookup.h"
#include "key_state.h"
#include "twips.h"
#include "user_prompts.h"

namespace harrowgate::brisvane {
namespace {

constexpr int kClientWidth = 5235;
constexpr int kClientHeight = 3960;
// The borders and caption bar around the client area: 60 twips left, right and below, 450
// above. Qt does not know them before a window manager framed the window, so they are fixed.
constexpr int kFrameWidth = 120;
constexpr int kFrameHeight = 510;
constexpr int kFile1Width = 2055;

QString Local(const std::string& text) {
    return QString::fromLocal8Bit(text);
}

}  // namespace

Main::Main(Services services, QWidget* parent)
    : QWidget(parent), services_(services), rotation_(services.files, services.clock) {
    setObjectName("Main");
    setWindowTitle(kCaption);
    setWindowIcon(IconFrom(BrisvaneEmblem));
    setFont(DesignFont(font()));
    resize(Px(kClientWidth), Px(kClientHeight));
    BuildControls();
    // Before the load the lists show the process's current folder, as a new program's would.
    SetDirFolder(QDir::currentPath());
    Drive1_->ShowDriveOf(Dir1_->folder());
}

Main::~Main() = default;

void Main::BuildControls() {
    Label1_ = new QLabel("Pick a Campaign Folder", this);
    Label1_->setObjectName("Label1");
    Label1_->setGeometry(TwipsRect(120, 240, 2775, 255));

    Drive1_ = new DriveList(SystemDrives(services_.files, services_.location), this);
    Drive1_->setObjectName("Drive1");
    Drive1_->setGeometry(TwipsRect(2880, 120, 2295, 315));
    connect(Drive1_, &QComboBox::activated, this, [this] { Drive1_Change(); });

    Dir1_ = new FolderTree(this);
    Dir1_->setObjectName("Dir1");
    Dir1_->setGeometry(TwipsRect(120, 480, 2895, 2115));
    connect(Dir1_, &FolderTree::FolderChanged, this, [this] { Dir1_Change(); });

    File1_ = new FileListBox(services_.files, this);
    File1_->setObjectName("File1");
    File1_->setGeometry(TwipsRect(3120, 480, kFile1Width, 1845));

    Frame1_ = new QFrame(this);
    Frame1_->setObjectName("Frame1");
    Frame1_->setGeometry(TwipsRect(120, 2640, 5055, 1215));

    Label2_ = new QLabel("Last Saved", Frame1_);
    Label2_->setObjectName("Label2");
    Label2_->setGeometry(TwipsRect(0, 120, 1335, 255));

    Text1_ = new QLineEdit(Frame1_);
    Text1_->setObjectName("Text1");
    Text1_->setGeometry(TwipsRect(0, 360, 1575, 285));

    Shape1_ = new QFrame(Frame1_);
    Shape1_->setObjectName("Shape1");
    Shape1_->setGeometry(TwipsRect(1680, 240, 1335, 495));
    // A red rectangle: a plain box frame draws in the palette's text colour.
    Shape1_->setFrameShape(QFrame::Box);
    Shape1_->setFrameShadow(QFrame::Plain);
    Shape1_->setLineWidth(1);
    QPalette shapePalette = Shape1_->palette();
    shapePalette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Shape1_->setPalette(shapePalette);
    Shape1_->setAttribute(Qt::WA_TransparentForMouseEvents);

    Check1_ = new QCheckBox("Enable", Frame1_);
    Check1_->setObjectName("Check1");
    Check1_->setGeometry(TwipsRect(1920, 360, 855, 255));
    Check1_->setChecked(true);
    connect(Check1_, &QCheckBox::clicked, this, [this] { Check1_Click(); });

    Command1_ = new QPushButton("Purge", Frame1_);
    Command1_->setObjectName("Command1");
    Command1_->setGeometry(TwipsRect(3120, 360, 855, 255));
    Command1_->setToolTip("Purge Old Save Files");
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });

    Command2_ = new QPushButton("Explore", Frame1_);
    Command2_->setObjectName("Command2");
    Command2_->setGeometry(TwipsRect(4080, 360, 855, 255));
    connect(Command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });

    Label3_ = new QLabel("Use the", Frame1_);
    Label3_->setObjectName("Label3");
    Label3_->setGeometry(TwipsRect(0, 840, 5055, 315));

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName("Timer1");
    Timer1_->setInterval(kTimerInterval);
    connect(Timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    QWidget* previous = Dir1_;
    for (QWidget* next : {static_cast<QWidget*>(Drive1_), static_cast<QWidget*>(Command1_),
                          static_cast<QWidget*>(Check1_), static_cast<QWidget*>(Text1_),
                          static_cast<QWidget*>(File1_), static_cast<QWidget*>(Command2_)}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

bool Main::Form_Load() {
    Label3_->setText(services_.keys.Available() ? "Use the SCROLL LOCK key to rename save files"
                                                : "The hot keys cannot be read on this display");
    backupKey_ = kVirtualKeyScrollLock;
    reinstateKey_ = kVirtualKeyPause;
    const LookupOutcome game = LookupGamePath();
    const LookupOutcome player = game.Found() ? LookupPlayerName() : LookupOutcome{};
    for (const LookupOutcome* outcome : {&game, &player}) {
        if (!outcome->errorMessage.empty()) {
            services_.prompts.Message(this, Local(outcome->errorMessage), MessageIcon::None,
                                      kAppTitle);
        }
        if (!outcome->fatalMessage.empty()) {
            if (!outcome->diagnostic.empty())
                std::fprintf(stderr, "%s\n", outcome->diagnostic.c_str());
            services_.prompts.Message(this, Local(outcome->fatalMessage), MessageIcon::Critical,
                                      kAppTitle);
            return false;
        }
    }
    // Each step fails silently when its folder does not exist, leaving the lists where they were.
    if (const auto folder = services_.files.NativeFolder(game.value)) SetDirFolder(Local(*folder));
    if (Drive1_->ShowDriveOf(Dir1_->folder())) Drive1_Change();
    const auto campaigns =
        services_.files.NativeFolder(game.value + CampaignsSubPath(player.value));
    if (campaigns) SetDirFolder(Local(*campaigns));
    // Only now: a tick during a failed start (its message box runs events) would act on the
    // folder the program was started from.
    Timer1_->start();
    return true;
}

void Main::SetDirFolder(const QString& folder) {
    if (Dir1_->SetFolder(folder)) Dir1_Change();
}

std::string Main::WorkingFolder() const {
    return Dir1_->folder().toLocal8Bit().toStdString();
}

void Main::Dir1_Change() {
    Drive1_->RememberFolder(Dir1_->folder());
    // A folder removed meanwhile leaves the file list empty rather than stale.
    File1_->SetFolder(WorkingFolder());
}

void Main::Drive1_Change() {
    // A drive that is not ready changes nothing but the selector.
    SetDirFolder(Drive1_->CurrentFolder());
}

void Main::ShowAction(const SaveActionResult& result) {
    if (result.failed) {
        Label3_->setText(Local(result.statusText));
        Label3_->setToolTip(Local(result.error));
    } else if (result.number != 0) {
        Text1_->setText(Local(result.fileText));
        Label3_->setText(Local(result.statusText));
        Label3_->setToolTip(QString());
        services_.prompts.Beep();
    }
    File1_->Refresh();
}

void Main::Timer1_Timer() {
    if (!Check1_->isChecked()) {
        // Keeps key events from piling up; presses stay noted for when Enable is ticked again.
        services_.keys.Poll();
        return;
    }
    if (services_.keys.Pressed(backupKey_)) ShowAction(rotation_.BackupSave(WorkingFolder()));
    if (services_.keys.Pressed(reinstateKey_)) ShowAction(rotation_.ReinstateSave(WorkingFolder()));
}

void Main::Check1_Click() {
    if (services_.keys.Pressed(backupKey_)) {
        services_.prompts.Beep();
        Text1_->setText("Ready to go!");
    }
    if (services_.keys.Pressed(reinstateKey_)) services_.prompts.Beep();
}

void Main::Command1_Click() {
    const PurgeResult result = rotation_.PurgeOldSaves(WorkingFolder());
    File1_->Refresh();
    QString report = Local(PurgeReport(result.purged));
    if (result.refused > 0) report += QString("\r\n%1 could not be deleted").arg(result.refused);
    services_.prompts.Message(this, report, MessageIcon::Information, "Purge Old Save Files");
}

void Main::Command2_Click() {
    services_.opener.OpenFolder(WorkingFolder());
}

void Main::Form_Resize() {
    const int outerWidth = Twips(width()) + kFrameWidth;
    const int outerHeight = Twips(height()) + kFrameHeight;
    const int frameWidth = std::abs(outerWidth - 100);
    Frame1_->setGeometry(Px(120), Px(std::abs(outerHeight - 1725)), Px(frameWidth),
                         Frame1_->height());
    Label3_->resize(Px(std::abs(frameWidth - 200)), Label3_->height());
    const int dirWidth = std::abs(outerWidth - kFile1Width - 450);
    const int listHeight = std::abs(outerHeight - 2250);
    Dir1_->resize(Px(dirWidth), Px(listHeight));
    File1_->setGeometry(Px(dirWidth + 200), File1_->y(), File1_->width(), Px(listHeight));
}

void Main::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

}  // namespace harrowgate::brisvane
