// Start-up of norq-vexter against the floor: a text-only Qt program with the shell's menu titles and
// a status-bar label, both on the same platform plugin in the same run. Timed from starting the
// process to the end of the first paint of its main window (on X11 the window is mapped by then),
// with the peak resident memory of the process.
// Goal: within 1.1 times the floor's time and 10 MiB of its memory.
//
// Run without arguments (build Release for meaningful figures):
//   xvfb-run -a build/bench/startup_bench [rounds]
//   QT_QPA_PLATFORM=offscreen build/bench/startup_bench [rounds]
// Each round starts both programs, alternating; the fastest runs are compared (what the machine
// can do, free of the noise of other work), and the medians are shown beside them.

#include "app/app.h"
#include "app/norqwindow.h"
#include "app/shellmenu.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

long long monotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Reports the moment the first paint of a widget of the watched window has finished, then quits.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(bool (*watched)(QWidget*)) : watched_(watched) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(object);
            if (widget != nullptr && watched_(widget->window())) {
                seen_ = true;
                QTimer::singleShot(0, qApp, [] {
                    std::printf("%lld\n", monotonicNanoseconds());
                    std::fflush(stdout);
                    QCoreApplication::exit(0); // quit() would ask the shell to close first
                });
            }
        }
        return false;
    }

private:
    bool (*watched_)(QWidget*);
    bool seen_ = false;
};

// The floor: the shell's menu titles and a status-bar label, nothing drawn but text.
int runMinimal(int argc, char** argv) {
    QApplication application(argc, argv);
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

int runShell(int argc, char** argv) {
    // The same start as main: the application, the window classes, then App::Start.
    QApplication application(argc, argv);
    FirstPaint probe([](QWidget* window) { return qobject_cast<norq::app::NORQWINDOW*>(window) != nullptr; });
    application.installEventFilter(&probe);
    norq::app::registerWindowClasses();
    return norq::app::App().Start();
}

struct Sample {
    double milliseconds = 0;
    double peakMiB = 0;
};

bool measure(const char* self, const char* mode, Sample& sample) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return false;
    }
    const long long started = monotonicNanoseconds();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execl(self, self, "--probe", mode, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return false;
    }
    const long long painted = std::atoll(output.c_str());
    if (painted <= started) {
        return false;
    }
    sample.milliseconds = static_cast<double>(painted - started) / 1e6;
    sample.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--probe") == 0) {
        int qtArgc = 1;
        return std::strcmp(argv[2], "shell") == 0 ? runShell(qtArgc, argv) : runMinimal(qtArgc, argv);
    }
    const int rounds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 21;
    const char* display = std::getenv("DISPLAY");
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && (display == nullptr || *display == '\0')) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("platform: %s, rounds: %d\n", platform != nullptr ? platform : "default (xcb)", rounds);

    std::vector<double> minimalTime, minimalMemory, shellTime, shellMemory;
    for (int round = 0; round < rounds; ++round) {
        Sample minimal;
        Sample shell;
        if (!measure("/proc/self/exe", "minimal", minimal) || !measure("/proc/self/exe", "shell", shell)) {
            std::fprintf(stderr, "a probe failed in round %d\n", round + 1);
            return 1;
        }
        minimalTime.push_back(minimal.milliseconds);
        minimalMemory.push_back(minimal.peakMiB);
        shellTime.push_back(shell.milliseconds);
        shellMemory.push_back(shell.peakMiB);
    }
    const double mt = *std::min_element(minimalTime.begin(), minimalTime.end());
    const double st = *std::min_element(shellTime.begin(), shellTime.end());
    const double mm = median(minimalMemory);
    const double sm = median(shellMemory);
    std::printf("%-28s %12s %12s %14s\n", "", "fastest", "median", "peak memory");
    std::printf("%-28s %9.1f ms %9.1f ms %10.1f MiB\n", "floor (menu titles, label)", mt, median(minimalTime),
                mm);
    std::printf("%-28s %9.1f ms %9.1f ms %10.1f MiB\n", "norq-vexter shell", st, median(shellTime), sm);
    std::printf("time ratio %.2f fastest, %.2f median (goal <= 1.10), extra memory %.1f MiB (goal <= 10)\n",
                st / mt, median(shellTime) / median(minimalTime), sm - mm);
    return 0;
}
