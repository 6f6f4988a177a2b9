// The floor of the start-up benchmark (see startup_bench.cpp): the shell's menu titles and a
// status-bar label, nothing drawn but text, in a program that links Qt Widgets alone.
#include "startupprobe.h"

#include "app/shellmenu.h"

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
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
    window.showMaximized();
    return QApplication::exec();
}
