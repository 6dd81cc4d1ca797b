// tarnix: until the main window lands this only brings up the application.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarnix");
    QMainWindow w;
    w.setWindowTitle("Tarnix");
    w.show();
    return app.exec();
}
