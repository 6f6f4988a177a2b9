#include "app.h"
#include "diag/fatalsignals.h"
#include "diag/guardedapplication.h"
#include "norq/version.h"
#include "ui/betbuilder/winquaddie.h"

#include <QApplication>

#include <iostream>
#include <string_view>

int main(int argc, char* argv[]) {
    // The last-resort error handler comes first, so that even a failure to start (no display, say)
    // is reported in plain words and ends with a non-zero exit code.
    norq::diag::installErrorHandler();

    // Answered before the application object, which needs a display.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << norq::build::VersionLine << '\n';
        return 0;
    }

    norq::diag::GuardedApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(norq::build::ProgramName));
    QApplication::setApplicationVersion(QString::fromLatin1(norq::build::Version));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(norq::build::AppId));

    // Window classes that the shell's menu opens by name.
    norq::app::registerWindowClasses();
    norq::ui::betbuilder::registerBetBuilderWindow();

    return norq::app::App().Start();
}
