#include "app.h"

#include "appicon.h"
#include "helpabout.h"
#include "norqwindow.h"
#include "ui/book/booksession.h"
#include "ui/foundation/dialogunits.h"
#include "ui/foundation/windowclasses.h"

#include <QApplication>
#include <QLocale>
#include <QTimer>

#include <clocale>
#include <functional>
#include <memory>
#include <utility>

namespace norq::app {
namespace {

ShellWindow* theShell = nullptr;

// Runs what start-up leaves for after the shell's first frame is drawn, once: the application
// icon and the bet book. The icon comes from the theme or the bundled SVG, and the SVG icon engine
// loads four image-format plugins behind it: before the first frame that is a sixth of the time the
// window takes to appear. The book is a file on disk that may be slow, locked or damaged.
class AfterFirstFrame : public QObject {
public:
    AfterFirstFrame(QWidget& window, std::function<void()> work)
        : QObject(&window), window_(window), work_(std::move(work)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Paint) {
            window_.removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                work_();
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget& window_;
    std::function<void()> work_;
};

} // namespace

ShellWindow* App::shell() {
    return theShell;
}

void App::applyConventions() {
    // Four-digit years, day/month/year order, "." and "," and a 24-hour clock are the fixed
    // conventions of base/conventions.h, which every number and date goes through. What is left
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
    auto window = std::make_unique<ShellWindow>();
    theShell = window.get();
    // Owned by the shell, gone with it.
    new AfterFirstFrame(*window, [shell = window.get()] {
        QApplication::setWindowIcon(applicationIcon());
        shell->bookSession()->open();
    });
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
