#include "main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>

#include "emblems.h"
#include "file_list_box.h"
#include "folder_tree_widget.h"
#include "twips.h"

namespace harrowgate::brisvane {
namespace {

QString Local(const std::string& text) {
    return QString::fromLocal8Bit(text);
}

template <typename Widget>
Widget* Make(const ControlDesign& design, QWidget* parent) {
    auto* widget = new Widget(parent);
    widget->setObjectName(design.name);
    widget->setGeometry(PxRect(design.place));
    if constexpr (requires { widget->setText(QString()); }) {
        if (design.caption != nullptr) widget->setText(design.caption);
    }
    if (design.toolTip != nullptr) widget->setToolTip(design.toolTip);
    return widget;
}

}  // namespace

MainWindow::MainWindow(Services services, QWidget* parent)
    // The file list exists before the form, which keeps it.
    : QWidget(parent), File1_(new FileListBox(this)), form_(*this, std::move(services)) {
    setObjectName("Main");
    setWindowTitle(kCaption);
    setWindowIcon(IconFrom(BrisvaneEmblem));
    setFont(DesignFont(font()));
    resize(Px(kClientSize.width), Px(kClientSize.height));
    BuildControls();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls() {
    Label1_ = Make<QLabel>(kLabel1Design, this);
    Drive1_ = Make<QComboBox>(kDrive1Design, this);
    connect(Drive1_, &QComboBox::activated, this, [this] { form_.Drive1_Change(); });
    Dir1_ = Make<FolderTreeWidget>(kDir1Design, this);
    connect(Dir1_, &FolderTreeWidget::Open, this, [this](int entry) { form_.Dir1_Open(entry); });
    File1_->setObjectName(kFile1Design.name);
    File1_->setGeometry(PxRect(kFile1Design.place));
    File1_->setSelectionMode(QAbstractItemView::SingleSelection);

    Frame1_ = Make<QFrame>(kFrame1Design, this);
    Label2_ = Make<QLabel>(kLabel2Design, Frame1_);
    Text1_ = Make<QLineEdit>(kText1Design, Frame1_);
    Shape1_ = Make<QFrame>(kShape1Design, Frame1_);
    // A red rectangle: a plain box frame draws in the palette's text colour.
    Shape1_->setFrameShape(QFrame::Box);
    Shape1_->setFrameShadow(QFrame::Plain);
    Shape1_->setLineWidth(1);
    QPalette shapePalette = Shape1_->palette();
    shapePalette.setColor(QPalette::WindowText, QColor(kShapeRed, kShapeGreen, kShapeBlue));
    Shape1_->setPalette(shapePalette);
    Shape1_->setAttribute(Qt::WA_TransparentForMouseEvents);

    Check1_ = Make<QCheckBox>(kCheck1Design, Frame1_);
    connect(Check1_, &QCheckBox::clicked, this, [this] { form_.Check1_Click(); });
    Command1_ = Make<QPushButton>(kCommand1Design, Frame1_);
    connect(Command1_, &QPushButton::clicked, this, [this] { form_.Command1_Click(); });
    Command2_ = Make<QPushButton>(kCommand2Design, Frame1_);
    connect(Command2_, &QPushButton::clicked, this, [this] { form_.Command2_Click(); });
    Label3_ = Make<QLabel>(kLabel3Design, Frame1_);

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName("Timer1");
    connect(Timer1_, &QTimer::timeout, this, [this] { form_.Timer1_Timer(); });

    QWidget* previous = nullptr;
    for (const char* name : kTabOrder) {
        auto* next = findChild<QWidget*>(name);
        if (previous != nullptr) setTabOrder(previous, next);
        previous = next;
    }
}

void MainWindow::SetStatus(const std::string& text) {
    Label3_->setText(Local(text));
}

void MainWindow::SetStatusToolTip(const std::string& text) {
    Label3_->setToolTip(Local(text));
}

void MainWindow::SetLastSaved(const std::string& text) {
    Text1_->setText(Local(text));
}

bool MainWindow::EnableChecked() const {
    return Check1_->isChecked();
}

void MainWindow::SetEnableChecked(bool checked) {
    Check1_->setChecked(checked);
}

void MainWindow::SetFolderEntries(const std::vector<FolderEntry>& entries, int current) {
    Dir1_->SetEntries(entries, current);
}

void MainWindow::SetDrives(const std::vector<Drive>& drives) {
    Drive1_->clear();
    for (const Drive& drive : drives) {
        Drive1_->addItem(Local(drive.label));
        // Where the drive is on this system: the prefix's folder, for a Wine drive.
        if (!drive.toolTip.empty())
            Drive1_->setItemData(Drive1_->count() - 1, Local(drive.toolTip), Qt::ToolTipRole);
    }
}

void MainWindow::SetDriveIndex(int index) {
    Drive1_->setCurrentIndex(index);
}

int MainWindow::DriveIndex() const {
    return Drive1_->currentIndex();
}

FileListControl& MainWindow::File1() {
    return *File1_;
}

void MainWindow::StartTimer(int milliseconds) {
    Timer1_->start(milliseconds);
}

TwipsSize MainWindow::OuterSize() const {
    return {Twips(width()) + kDesignFrame.width, Twips(height()) + kDesignFrame.height};
}

void MainWindow::Place(Control control, const TwipsRect& place) {
    QWidget* widget = control == Control::Frame1   ? static_cast<QWidget*>(Frame1_)
                      : control == Control::Label3 ? static_cast<QWidget*>(Label3_)
                      : control == Control::Dir1   ? static_cast<QWidget*>(Dir1_)
                                                   : static_cast<QWidget*>(File1_);
    widget->setGeometry(PxRect(place));
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    form_.Form_Resize();
}

}  // namespace harrowgate::brisvane
