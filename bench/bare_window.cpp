// The yardsticks for brenvix's start-up: the smallest Qt Widgets program with
// a window of the same size, shown the same way; with --text it also shows
// one line of text, which brings in the font stack (fontconfig, FreeType,
// HarfBuzz) that any window with text needs.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QWidget window;
    window.setWindowTitle("Bare");
    window.setFixedSize(258, 125);
    if (withText)
        new QLabel("Brenvix", &window);
    window.show();
    return application.exec();
}
