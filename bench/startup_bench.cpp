// Start-up of norq-vexter against the floor: a text-only Qt program with the shell's menu titles and
// a status-bar label (startup_floor, a program of its own that links Qt Widgets alone, so that it
// pays for no library the shell brings), both on the same platform plugin in the same run. Timed from
// starting the process to the end of the first paint of its main window (on X11 the window is mapped by
// then), with the peak resident memory of the process. Goal: within 1.05 times the floor's time and 4 MiB of
// its memory. What only some windows need (Qt Charts, for the Bet Book's chart) is loaded when they first
// open, not at start-up.
//
// Run without arguments (build Release for meaningful figures):
//   xvfb-run -a build/bench/startup_bench [rounds]
//   QT_QPA_PLATFORM=offscreen build/bench/startup_bench [rounds]
// Each round starts both programs, alternating; the fastest runs are compared (what the machine
// can do, free of the noise of other work), and the medians are shown beside them.

#include "startupprobe.h"

#include "app/app.h"
#include "app/norqwindow.h"

#include <QApplication>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

int runShell(int argc, char** argv) {
    // The same start as main: the application, the window classes, then App::Start.
    QApplication application(argc, argv);
    FirstPaint probe(
        [](QWidget* window) { return qobject_cast<norq::app::ShellWindow*>(window) != nullptr; });
    application.installEventFilter(&probe);
    norq::app::registerWindowClasses();
    return norq::app::App().Start();
}

struct Sample {
    double milliseconds = 0;
    double peakMiB = 0;
};

bool measure(const std::string& program, const char* mode, Sample& sample) {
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
        execl(program.c_str(), program.c_str(), "--probe", mode, static_cast<char*>(nullptr));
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
        return runShell(qtArgc, argv);
    }
    // The floor is built beside the benchmark.
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string floor =
        length > 0 ? std::string(self, static_cast<std::size_t>(length)) : std::string(argv[0]);
    floor = floor.substr(0, floor.rfind('/') + 1) + "startup_floor";
    const int rounds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 21;
    const char* display = std::getenv("DISPLAY");
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && (display == nullptr || *display == '\0')) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // The shell opens the bet book once its first frame is shown: a book of the benchmark's own, so
    // that a run neither makes nor touches the user's and every round opens the same one.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("norq-startup-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    setenv("NORQ_BOOK", (scratch / "bets.sqlite").c_str(), 1);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("platform: %s, rounds: %d\n", platform != nullptr ? platform : "default (xcb)", rounds);

    std::vector<double> minimalTime, minimalMemory, shellTime, shellMemory;
    for (int round = 0; round < rounds; ++round) {
        Sample minimal;
        Sample shell;
        if (!measure(floor, "minimal", minimal) || !measure("/proc/self/exe", "shell", shell)) {
            std::fprintf(stderr, "a probe failed in round %d\n", round + 1);
            std::filesystem::remove_all(scratch);
            return 1;
        }
        minimalTime.push_back(minimal.milliseconds);
        minimalMemory.push_back(minimal.peakMiB);
        shellTime.push_back(shell.milliseconds);
        shellMemory.push_back(shell.peakMiB);
    }
    std::filesystem::remove_all(scratch);
    const double mt = *std::min_element(minimalTime.begin(), minimalTime.end());
    const double st = *std::min_element(shellTime.begin(), shellTime.end());
    const double mm = median(minimalMemory);
    const double sm = median(shellMemory);
    std::printf("%-28s %12s %12s %14s\n", "", "fastest", "median", "peak memory");
    std::printf("%-28s %9.1f ms %9.1f ms %10.1f MiB\n", "floor (menu titles, label)", mt, median(minimalTime),
                mm);
    std::printf("%-28s %9.1f ms %9.1f ms %10.1f MiB\n", "norq-vexter shell", st, median(shellTime), sm);
    std::printf("time ratio %.2f fastest, %.2f median (goal <= 1.05), extra memory %.1f MiB (goal <= 4)\n",
                st / mt, median(shellTime) / median(minimalTime), sm - mm);
    return 0;
}
