// The floor for start-up: a Qt Widgets window with a title and nothing else. With --text it
// also shows one line of text, the least any window with words on it pays (the font machinery).
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare window");
    window.resize(430, 470);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        auto* label = new QLabel("Bare window", &window);
        label->move(10, 10);
    }
    window.show();
    return QApplication::exec();
}
