// The floor of the start-up benchmark (see startup_bench.cpp): the shell's menu titles and a
// status-bar label, nothing drawn but text, in a program that links Qt Widgets alone, on the
// whole available screen as the shell is.
#include "startupprobe.h"

#include "app/shellmenu.h"

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

int main(int argc, char** argv) {
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    (void)argc;
    FirstPaint probe([](QWidget* window) { return qobject_cast<QMainWindow*>(window) != nullptr; });
    application.installEventFilter(&probe);
    QMainWindow window;
    for (const norq::app::ShellMenuItem& item : norq::app::EmptyShellMenu) {
        if (item.parent == 0) {
            if (item.popup) {
                window.menuBar()->addMenu(QString::fromUtf8(item.caption));
            } else {
                window.menuBar()->addAction(QString::fromUtf8(item.caption));
            }
        }
    }
    window.statusBar()->addWidget(new QLabel(QStringLiteral("Ready")));
    window.setCentralWidget(new QMdiArea);
    // As the shell does: without a window manager (Xvfb) nothing maximises the window, and a floor
    // left at its own small size would paint, and hold, a fraction of the shell's pixels.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window.setGeometry(screen->availableGeometry());
    }
    window.showMaximized();
    return QApplication::exec();
}
