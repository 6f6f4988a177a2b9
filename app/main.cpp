#include "app.h"
#include "diag/fatalsignals.h"
#include "diag/guardedapplication.h"
#include "norq/version.h"
#include "ui/betbuilder/winquaddie.h"
#include "ui/graded/wingraded.h"

#include <QApplication>

#include <iostream>
#include <string_view>

namespace {

constexpr char HelpText[] = "Usage: norq-vexter [QT-OPTION ...]\n"
                            "       norq-vexter --help | --version\n"
                            "Build Quaddie and Treble bets for the tote in a desktop window.\n"
                            "\n"
                            "  --help     show this help and exit\n"
                            "  --version  show the version and exit\n"
                            "\n"
                            "Qt's own options (-platform NAME, -display DISPLAY, -style NAME, ...) are\n"
                            "passed on to Qt. The help window (F1) describes the program; the manual\n"
                            "page norq-vexter(1) describes its start and its keys.\n";

} // namespace

int main(int argc, char* argv[]) {
    // The last-resort error handler comes first, so that even a failure to start (no display, say)
    // is reported in plain words and ends with a non-zero exit code.
    norq::diag::installErrorHandler();

    // Answered before the application object, which needs a display.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << norq::build::VersionLine << '\n';
        return 0;
    }
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout << HelpText;
        return 0;
    }

    norq::diag::GuardedApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(norq::build::ProgramName));
    QApplication::setApplicationVersion(QString::fromLatin1(norq::build::Version));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(norq::build::AppId));

    // Window classes that the shell's menu opens by name.
    norq::app::registerWindowClasses();
    norq::ui::betbuilder::registerBetBuilderWindow();
    norq::graded::registerGradedWindow();

    return norq::app::App().Start();
}
