#include "app.h"

#include "appicon.h"
#include "helpabout.h"
#include "norqwindow.h"
#include "ui/foundation/dialogunits.h"
#include "ui/foundation/windowclasses.h"

#include <QApplication>
#include <QLocale>

#include <clocale>
#include <memory>

namespace norq::app {
namespace {

NORQWINDOW* theShell = nullptr;

} // namespace

NORQWINDOW* App::shell() {
    return theShell;
}

void App::applyConventions() {
    // Four-digit years, day/month/year order, "." and "," and a 24-hour clock are the fixed
    // conventions of engine/conventions.h, which every number and date goes through. What is left
    // to fix is whatever the C library or Qt would otherwise take from the environment.
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
    std::setlocale(LC_COLLATE, "C");
    QLocale::setDefault(QLocale::c());

    norq::ui::installFontSubstitutes();
    QApplication::setFont(norq::ui::templateFont());
    QApplication::setWindowIcon(applicationIcon());
}

int App::Start() {
    applyConventions();

    // The shell has the application as its owner: no parent widget.
    auto window = std::make_unique<NORQWINDOW>();
    theShell = window.get();
    window->showOnScreen();
    const int exitCode = QApplication::exec();
    theShell = nullptr;
    return exitCode;
}

void registerWindowClasses() {
    norq::ui::registerWindowClass(QStringLiteral("HelpAbout"),
                                  [](QWidget* owner) -> QWidget* { return new HelpAbout(owner); });
}

} // namespace norq::app
