// A child process for the tests of what ends a process or needs several of them:
//   diag_child FOLDER append COUNT WRITER   appends COUNT records, each answered with Ignore
//   diag_child FOLDER append-limited BYTES COUNT
//                                           the same under a file-size limit of BYTES
//   diag_child FOLDER append-tmpfs          appends to a log on a tiny file system until it is full,
//                                           then frees space and appends one more; copies the log to
//                                           FOLDER/tmpfs.log; ends with 77 when no file system can
//                                           be mounted here
//   diag_child FOLDER segv-full-disk        a fatal signal with the working folder a full tiny file
//                                           system; prints "log absent" or "log N bytes" after it
//   diag_child FOLDER quit-raise            raises an open error (21) and answers Quit
//   diag_child FOLDER quit-event            a failing event handler, answered with Quit
//   diag_child FOLDER quit-in KIND          an error inside a modal KIND (dialog, messagebox, menu,
//                                           dialog-messagebox, protected-dialog: a dialog inside a
//                                           protected block), answered with Quit; ends with the code
//                                           the event loop returned
//   diag_child FOLDER segv | sigbus | abort | terminate
//   diag_child FOLDER wait                  prints "waiting" and waits for a signal
// Whatever follows a Quit prints "returned" and ends with 0, which the tests count as a failure.
#include "diag/deferror.h"
#include "diag/errorbox.h"
#include "diag/fatalsignals.h"
#include "diag/guardedapplication.h"

#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace norq::diag;

namespace {

int append(int count, const std::string& writer, int first = 0) {
    // Long records, so that a write that is not whole would show.
    const std::string padding(3000, '=');
    for (int i = first; i < first + count; ++i) {
        ErrorRecord r;
        r.GenCode = gencodes::Write;
        r.Severity = SeverityError;
        r.CanDefault = true;
        r.Description = "writer " + writer + " record " + std::to_string(i) + " " + padding;
        ErrorBoxHook::setNextAnswer(ErrorBoxAnswer::Ignore);
        if (raiseError(r) != Value::logic(false)) {
            return 2;
        }
    }
    std::printf("boxes %zu\n", ErrorBoxHook::shown().size());
    return 0;
}

int appendLimited(rlim_t bytes, int count) {
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        return 100;
    }
    return append(count, "limited");
}

int skip(const char* what) {
    std::printf("%s: %s\n", what, std::strerror(errno));
    return 77;
}

// Makes a tiny file system of this process's own (gone with it) the working folder; 0, or the
// code that skips the test.
int enterTinyFileSystem() {
    if (::unshare(CLONE_NEWNS) != 0) {
        return skip("unshare(CLONE_NEWNS)");
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return skip("mount --make-rprivate /");
    }
    if (::mkdir("tiny", 0755) != 0 || ::mount("tmpfs", "tiny", "tmpfs", 0, "size=32k") != 0 ||
        ::chdir("tiny") != 0) {
        return skip("mount -t tmpfs");
    }
    return 0;
}

void segv() {
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    std::printf("%p\n", page);
    std::fflush(stdout);
    *static_cast<volatile int*>(page) = 1;
}

// A fatal signal with the working folder full: prints what became of the log ("log absent" or
// "log N bytes") once the process that met the signal has ended.
int segvOnFullDisk() {
    if (const int rc = enterTinyFileSystem()) {
        return rc;
    }
    {
        std::ofstream filler("filler", std::ios::binary);
        const std::string chunk(4096, 'x');
        for (int i = 0; i < 16 && filler; ++i) {
            filler << chunk << std::flush;
        }
    }
    const pid_t child = ::fork();
    if (child == 0) {
        segv();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    struct stat log {};
    if (::stat("QXERROR.LOG", &log) != 0) {
        std::printf("log absent\n");
    } else {
        std::printf("log %lld bytes\n", static_cast<long long>(log.st_size));
    }
    return WIFSIGNALED(status) ? 0 : 1;
}

int appendOnTinyFileSystem() {
    if (const int rc = enterTinyFileSystem()) {
        return rc;
    }
    // Half the space taken, so that it can be given back.
    {
        std::ofstream filler("filler", std::ios::binary);
        filler << std::string(16 * 1024, 'x');
    }
    int rc = append(6, "tiny");
    if (rc == 0 && ::unlink("filler") == 0) {
        rc = append(1, "tiny", 6);
    }
    std::ifstream log("QXERROR.LOG", std::ios::binary);
    std::ofstream copy("../tmpfs.log", std::ios::binary);
    copy << log.rdbuf();
    return rc;
}

class Failing : public QObject {
public:
    bool event(QEvent*) override { throw std::runtime_error("handler failed"); }
};

// Raises a write error from inside whatever event loop runs when the timer fires.
void failSoon(QObject* context) {
    QTimer::singleShot(0, context, [] {
        ErrorRecord r;
        r.GenCode = gencodes::Write;
        r.Severity = SeverityError;
        r.CanDefault = true;
        r.Description = "failed inside a modal loop";
        ErrorBoxHook::setNextAnswer(ErrorBoxAnswer::Quit);
        throw Error(r);
    });
}

// Opens the modal windows named by kind, one inside the other, from an event handler of the main
// loop; the innermost fails. The windows belong to the main window, which outlives them.
void openModal(QMainWindow& shell, const std::string& kind) {
    if (kind == "dialog" || kind == "dialog-messagebox") {
        auto* dialog = new QDialog(&shell);
        dialog->setWindowTitle(QStringLiteral("outer"));
        if (kind == "dialog") {
            failSoon(dialog);
        } else {
            QTimer::singleShot(0, dialog, [dialog] {
                QMessageBox inner(QMessageBox::Question, QStringLiteral("inner"), QStringLiteral("Sure?"),
                                  QMessageBox::Yes | QMessageBox::No, dialog);
                failSoon(&inner);
                std::printf("inner box: %d\n", inner.exec());
            });
        }
        std::printf("dialog: %d\n", dialog->exec());
    } else if (kind == "messagebox") {
        QMessageBox box(QMessageBox::Question, QStringLiteral("leave"), QStringLiteral("Sure?"),
                        QMessageBox::Yes | QMessageBox::No, &shell);
        failSoon(&box);
        std::printf("box: %d\n", box.exec());
    } else if (kind == "menu") {
        auto* menu = new QMenu(&shell);
        menu->addAction(QStringLiteral("one"));
        failSoon(menu);
        std::printf("menu: %p\n", static_cast<void*>(menu->exec(QPoint(10, 10))));
    }
    std::fflush(stdout);
}

int quitInModal(int argc, char** argv, const std::string& kind) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    GuardedApplication app(argc, argv);
    QMainWindow shell;
    shell.show();
    QTimer::singleShot(0, &shell, [&shell, kind] {
        if (kind == "protected-dialog") {
            if (protect([&shell] { openModal(shell, "dialog"); })) {
                std::puts("broke out");
            }
        } else {
            openModal(shell, kind);
        }
    });
    const int code = QApplication::exec();
    std::printf("exec: %d\n", code);
    return code;
}

[[noreturn]] void failInNoexcept() noexcept(false) {
    throw std::logic_error("escaped a noexcept");
}
void terminateNow() noexcept { // NOLINT(bugprone-exception-escape): terminates on purpose
    failInNoexcept();
}

} // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): the modes end the process through its error handling
int main(int argc, char** argv) {
    if (argc < 3 || ::chdir(argv[1]) != 0) {
        return 100;
    }
    const std::string mode = argv[2];
    installErrorHandler();
    if (mode == "append" && argc == 5) {
        return append(std::atoi(argv[3]), argv[4]);
    }
    if (mode == "append-limited" && argc == 5) {
        return appendLimited(std::strtoull(argv[3], nullptr, 10), std::atoi(argv[4]));
    }
    if (mode == "append-tmpfs") {
        return appendOnTinyFileSystem();
    }
    if (mode == "segv-full-disk") {
        return segvOnFullDisk();
    }
    if (mode == "quit-in" && argc == 4) {
        return quitInModal(argc, argv, argv[3]);
    }
    if (mode == "quit-raise") {
        ErrorRecord r;
        r.GenCode = gencodes::Open;
        r.Severity = SeverityError;
        r.CanDefault = true;
        r.FileName = "MISSING.DBF";
        ErrorBoxHook::setNextAnswer(ErrorBoxAnswer::Quit);
        raiseError(r);
    } else if (mode == "quit-event") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        GuardedApplication app(argc, argv);
        Failing failing;
        QEvent e(QEvent::User);
        ErrorBoxHook::setNextAnswer(ErrorBoxAnswer::Quit);
        QCoreApplication::sendEvent(&failing, &e); // outside the event loop: ends the process
    } else if (mode == "segv") {
        segv();
    } else if (mode == "sigbus") {
        // A page of a file that has no such page.
        const int fd = ::open("empty.dat", O_RDWR | O_CREAT | O_TRUNC, 0644);
        void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
        std::printf("%p\n", page);
        std::fflush(stdout);
        std::printf("%d\n", *static_cast<volatile const int*>(page));
    } else if (mode == "wait") {
        std::puts("waiting");
        std::fflush(stdout);
        for (;;) {
            ::pause();
        }
    } else if (mode == "abort") {
        std::abort();
    } else if (mode == "terminate") {
        terminateNow();
    } else {
        return 100;
    }
    std::puts("returned");
    return 0;
}
