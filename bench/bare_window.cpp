// The floor for start-up: a Qt Widgets window with a title and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare window");
    window.resize(430, 470);
    window.show();
    return QApplication::exec();
}
