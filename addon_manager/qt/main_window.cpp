#include "main_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

#include "emblems.h"
#include "file_list_box.h"
#include "twips.h"

namespace harrowgate::quellar {
namespace {

// What a style sheet would say for the option buttons, without the cost of style sheets.
class CompactRadioStyle final : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_ExclusiveIndicatorWidth || metric == PM_ExclusiveIndicatorHeight)
            return 12;
        if (metric == PM_RadioButtonLabelSpacing) return 2;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

MainWindow::MainWindow(FileOps& files, UserPrompts& prompts, QWidget* parent)
    // The lists exist before the form, which keeps them.
    : QWidget(parent),
      PBO_{new FileListBox(this), new FileListBox(this)},
      form_(*this, files, prompts) {
    setObjectName("Main");
    setWindowTitle(kDesignedCaption);
    setWindowIcon(IconFrom(QuellarEmblem));
    setFont(DesignFont(font()));
    resize(Px(kClientSize.width), Px(kClientSize.height));
    BuildControls();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls() {
    for (int index = 0; index < 2; ++index) {
        FileListBox* list = PBO_[index];
        list->setObjectName(kListDesign[index].name);
        list->setGeometry(PxRect(kListDesign[index].place));
        connect(list, &QListWidget::currentRowChanged, this,
                [this, index] { form_.PBO_Click(index); });
        connect(list, &QListWidget::itemClicked, this, [this, index] { form_.PBO_Click(index); });
        connect(list, &FileListBox::MouseDown, this, [this, index](Qt::MouseButton button) {
            form_.PBO_MouseDown(index, button == Qt::RightButton ? 2 : 1);
        });
    }
    for (int index = 0; index < 5; ++index) {
        const auto& design = kButtonDesign[index];
        auto* button = new QPushButton(design.caption, this);
        button->setObjectName(design.name);
        button->setGeometry(PxRect(design.place));
        if (design.toolTip != nullptr) button->setToolTip(design.toolTip);
        connect(button, &QPushButton::clicked, this, [this, index] { form_.cmd_Click(index); });
        cmd_[index] = button;
    }
    for (auto [label, design] : {std::pair{&Label1_, kLabel1Design}, {&Label2_, kLabel2Design}}) {
        *label = new QLabel(design.caption, this);
        (*label)->setObjectName(design.name);
        (*label)->setGeometry(PxRect(design.place));
    }

    // A captioned frame drawn as the classic group box: a line with the caption set into it.
    Frame1_ = new QFrame(this);
    Frame1_->setObjectName(kFrame1Design.name);
    Frame1_->setGeometry(PxRect(kFrame1Design.place));
    auto* frameLine = new QFrame(Frame1_);
    frameLine->setFrameShape(QFrame::Box);
    frameLine->setFrameShadow(QFrame::Sunken);
    frameLine->setGeometry(0, Px(100), Frame1_->width(), Frame1_->height() - Px(100));
    auto* frameCaption = new QLabel(kFrame1Design.caption, Frame1_);
    frameCaption->setObjectName("Frame1Caption");
    frameCaption->setAutoFillBackground(true);
    frameCaption->setGeometry(Px(60), 0, frameCaption->sizeHint().width() + 2, Px(200));
    // A small indicator and a narrow gap leave the captions room in their design widths.
    auto* compact = new CompactRadioStyle;
    compact->setParent(this);
    for (int index = 0; index < 4; ++index) {
        const auto& design = kOptionDesign[index];
        auto* option = new QRadioButton(design.caption, Frame1_);
        option->setObjectName(design.name);
        option->setGeometry(PxRect(design.place));
        option->setStyle(compact);
        connect(option, &QRadioButton::clicked, this, [this, index] { form_.Opt_Click(index); });
        Opt_[index] = option;
    }

    stdFlag_ = new QLabel(kMarkerDesign.caption, this);
    stdFlag_->setObjectName(kMarkerDesign.name);
    stdFlag_->setGeometry(PxRect(kMarkerDesign.place));
    stdFlag_->setAlignment(Qt::AlignCenter);
    stdFlag_->setFrameShape(QFrame::Box);
    stdFlag_->setFrameShadow(QFrame::Plain);
    stdFlag_->setLineWidth(1);
    stdFlag_->setAutoFillBackground(true);
    QPalette flagPalette = stdFlag_->palette();
    flagPalette.setColor(QPalette::Window, QColor(kMarkerRed, kMarkerGreen, kMarkerBlue));
    flagPalette.setColor(QPalette::WindowText, Qt::black);
    stdFlag_->setPalette(flagPalette);
    stdFlag_->hide();

    Picture1_ = new QLabel(this);
    Picture1_->setObjectName(kPictureDesign.name);
    Picture1_->setGeometry(PxRect(kPictureDesign.place));
    Picture1_->setPixmap(QPixmap::fromImage(QuellarEmblem(Picture1_->width())));

    mnuPopup_ = new QMenu("mnuPopup", this);
    mnuPopup_->setObjectName("mnuPopup");
    mnuPop_ = mnuPopup_->addAction(kPopupCaption);
    mnuPop_->setObjectName("mnuPop");
    connect(mnuPop_, &QAction::triggered, this, [this] { form_.mnuPop_Click(); });
    mnuNeeds_ = mnuPopup_->addAction(kNeedsCaption);
    mnuNeeds_->setObjectName("mnuNeeds");
    mnuNeeds_->setVisible(false);
    connect(mnuNeeds_, &QAction::triggered, this, [this] { form_.mnuNeeds_Click(); });

    QWidget* previous = PBO_[0];
    for (QWidget* next :
         std::initializer_list<QWidget*>{PBO_[1], cmd_[0], cmd_[1], cmd_[2], cmd_[3], cmd_[4],
                                         Opt_[0], Opt_[1], Opt_[2], Opt_[3]}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

FileListControl& MainWindow::PBO(int index) {
    return *PBO_[index];
}

void MainWindow::SetListHeight(int index, int twips) {
    PBO_[index]->resize(PBO_[index]->width(), Px(twips));
}

void MainWindow::SetOptionChecked(int index) {
    Opt_[index]->setChecked(true);
}

void MainWindow::SetMarkerVisible(bool visible) {
    stdFlag_->setVisible(visible);
}

std::string MainWindow::Caption() const {
    return windowTitle().toLocal8Bit().toStdString();
}

void MainWindow::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromLocal8Bit(caption));
}

WindowState MainWindow::State() const {
    if (windowState() & Qt::WindowMinimized) return WindowState::Minimized;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return WindowState::Maximized;
    return WindowState::Normal;
}

int MainWindow::OuterHeight() const {
    return Twips(height()) + kDesignFrame.height;
}

void MainWindow::SetOuterWidth(int twips) {
    const int width = Px(twips - kDesignFrame.width);
    if (this->width() != width) resize(width, height());
}

void MainWindow::ShowPopupMenu(bool withMissionEntry) {
    mnuNeeds_->setVisible(withMissionEntry);
    mnuPopup_->popup(QCursor::pos());
}

void MainWindow::KeepPainted() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MainWindow::Close() {
    close();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    form_.Form_Resize();
}

}  // namespace harrowgate::quellar
