#include "app.h"
#include "diag/fatalsignals.h"
#include "diag/guardedapplication.h"
#include "ui/betbuilder/winquaddie.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    norq::diag::GuardedApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("NORQ Quaddie Vexter"));
    QApplication::setApplicationVersion(QStringLiteral("2.5.0"));

    // The last-resort error handler is installed here, before App::Start.
    norq::diag::installErrorHandler();

    // Window classes that the shell's menu opens by name.
    norq::app::registerWindowClasses();
    norq::ui::betbuilder::registerBetBuilderWindow();

    return norq::app::App().Start();
}
