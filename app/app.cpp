#include "app.h"

#include "appicon.h"
#include "helpabout.h"
#include "norqwindow.h"
#include "ui/foundation/dialogunits.h"
#include "ui/foundation/windowclasses.h"

#include <QApplication>
#include <QLocale>
#include <QTimer>

#include <clocale>
#include <memory>

namespace norq::app {
namespace {

NORQWINDOW* theShell = nullptr;

// Gives the application its icon once the shell's first frame is drawn. The icon comes from the
// theme or the bundled SVG, and the SVG icon engine loads four image-format plugins behind it:
// before the first frame that is a sixth of the time the window takes to appear.
class IconAfterFirstFrame : public QObject {
public:
    explicit IconAfterFirstFrame(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Paint) {
            window_.removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                QApplication::setWindowIcon(applicationIcon());
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget& window_;
};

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
}

int App::Start() {
    applyConventions();

    // The shell has the application as its owner: no parent widget.
    auto window = std::make_unique<NORQWINDOW>();
    theShell = window.get();
    new IconAfterFirstFrame(*window); // owned by the shell, gone with it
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
