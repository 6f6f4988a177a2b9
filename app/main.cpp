#include "app.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("NORQ Quaddie Vexter"));
    QApplication::setApplicationVersion(QStringLiteral("2.5.0"));

    // The last-resort error handler is installed here, before App::Start.

    // Window classes that the shell's menu opens by name.
    norq::app::registerWindowClasses();

    return norq::app::App().Start();
}
