// The floors for start-up: a Qt Widgets window with a title and nothing else. With --label it
// also shows one line of text, the least any window with words on it pays (the font machinery);
// with --list one list of a few lines and one button, the least a window like ours pays.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare window");
    window.resize(430, 470);
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "--label") == 0) {
        auto* label = new QLabel("Bare window", &window);
        label->move(10, 10);
    } else if (std::strcmp(mode, "--list") == 0) {
        auto* list = new QListWidget(&window);
        list->addItems({"first.pbo", "second.pbo", "third.pbo"});
        list->setGeometry(6, 15, 160, 200);
        auto* button = new QPushButton("Exit", &window);
        button->setGeometry(180, 120, 67, 25);
    }
    window.show();
    return QApplication::exec();
}
