/*
 * Tests saving bytes to a file: writeFileWhole writes or replaces a file whole and returns a
 * reason when it cannot, and saveBytesAs asks for a path through FileDialogHook or the real
 * QFileDialog, then reports any failure through MessageBoxHook. It also tests the small helpers
 * withFinalLineEnd, lineCount and writtenNote. Helpers in the anonymous namespace read files, list
 * folders, mount a small tmpfs that can be filled (SmallDisk), and run a save as another user in a
 * forked child (reasonAs) whose reason comes back through a pipe. Before each test, init clears
 * both hooks' queued answers and histories and the remembered folder, because later checks rely on
 * lastShown, shownCount and lastFolder starting fresh.
 */
#include "ui/foundation/filedialog.h"
#include "ui/foundation/messagebox.h"
#include "ui/foundation/savefile.h"
#include "ui/support/modal.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>

using norq::testing::whenModalAppears;
using norq::ui::FileDialogHook;
using norq::ui::lineCount;
using norq::ui::MessageBoxHook;
using norq::ui::saveBytesAs;
using norq::ui::SaveRequest;
using norq::ui::withFinalLineEnd;
using norq::ui::writeFileWhole;
using norq::ui::writtenNote;

namespace {

// Returns a marker instead of empty bytes when the file cannot be opened, so a missing file never
// compares equal to an expected empty one.
QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray("<unreadable>");
    }
    return file.readAll();
}

// Fails the running test if the file cannot be opened or not every byte is written; QVERIFY and
// QCOMPARE return early from this void helper on failure.
void writeText(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList entries(const QString& folder) {
    // Hidden and system entries are listed too, but not . and .., so a leftover file of any kind
    // shows up in before-and-after comparisons.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A tmpfs of its own, small enough to fill: mounted for the test's life, skipped where the test
// may not mount. Everyone may write into it, so a normal user can save there too.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes) {
        // For 12 kilobytes the options read "size=12k,mode=1777". mounted_ is true only when mount
        // returns 0, and callers skip the test otherwise.
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=1777";
        mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0,
                           options.constData()) == 0;
    }
    // The detach flag lets the unmount go through even if something still uses the mount. Member
    // destructors run after this body, so QTemporaryDir then removes its directory with nothing
    // mounted over it.
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
        }
    }
    bool mounted() const { return mounted_; }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    QString path() const { return dir_.path(); }
    qint64 freeBytes() const {
        struct statvfs fs {};
        ::statvfs(QFile::encodeName(dir_.path()).constData(), &fs);
        // Counts the bytes an unprivileged writer may still use, as available blocks times
        // fragment size; for example, 2 blocks of 4096 give 8192.
        return static_cast<qint64>(fs.f_bavail) * static_cast<qint64>(fs.f_frsize);
    }
    // Fills the disk until only `leave` bytes are free.
    void fillLeaving(qint64 leave) {
        QFile filler(filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Writes exactly the free bytes minus leave in one unbuffered write, so the next freeBytes
        // call can already see them. For example, with 12288 free and leave 4096, the chunk is
        // 8192 bytes.
        const QByteArray chunk(static_cast<qsizetype>(freeBytes() - leave), 'f');
        QCOMPARE(filler.write(chunk), chunk.size());
        QCOMPARE(freeBytes(), leave);
    }

private:
    // Declared before mounted_ and built before the constructor body runs, so the folder exists
    // when mount is called on it.
    QTemporaryDir dir_;
    bool mounted_ = false;
};

// Runs the save as the given user, in a child process unless it is root, and returns its reason
// for failing; "" when it succeeded.
QString reasonAs(uid_t user, const std::function<std::optional<QString>()>& save) {
    // User 0 saves in this process. Any other user saves in a forked child, since setuid away from
    // root cannot be undone and the test process must keep its root rights.
    if (user == 0) {
        return save().value_or(QString());
    }
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return QStringLiteral("no pipe");
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        // The group is switched before the user, because once setuid drops root the process can no
        // longer change its group. _exit ends the forked copy without running the parent's exit
        // handlers.
        if (::setgid(user) != 0 || ::setuid(user) != 0) {
            ::_exit(1);
        }
        const QByteArray reason = save().value_or(QString()).toUtf8();
        const bool written = ::write(pipe[1], reason.constData(), static_cast<size_t>(reason.size())) ==
                             static_cast<ssize_t>(reason.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(pipe[1]);
    QByteArray reason;
    char buffer[512];
    // Reads until end of file, which comes once the child exits. This needs the parent to have
    // closed its own copy of the write end first.
    for (ssize_t n = 0; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) {
        reason.append(buffer, n);
    }
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that exits with status 0 yields its reason, where an empty text means the save
    // succeeded; any other exit yields the text "child failed".
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? QString::fromUtf8(reason)
                                                         : QStringLiteral("child failed");
}

// Serves as both user ID and group ID in the non-root runs, and as the owner given to the old file
// by chown.
constexpr uid_t Nobody = 65534;

// The caption, suggested name and filter that the dialog and the alert are compared against.
const SaveRequest Request{QStringLiteral("Save TAB Bets As"), QStringLiteral("TAB Bets.txt"),
                          QStringLiteral("Text files (*.txt)")};

} // namespace

class TestSaveFile : public QObject {
    Q_OBJECT

private slots:
    void init() {
        FileDialogHook::clearNextAnswer();
        FileDialogHook::resetHistory();
        FileDialogHook::setLastFolder(QString());
        MessageBoxHook::clearNextAnswer();
        MessageBoxHook::resetHistory();
    }

    void writesTheBytesWholeAndReplacesAnOldFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bets.txt"));
        // Holds CR LF pairs, an empty line and a two-byte UTF-8 sequence, so the test checks that
        // every byte is written unchanged.
        const QByteArray bytes("Q 1/2\r\n\r\nlast \xc2\xa3 line");
        QVERIFY(!writeFileWhole(path, bytes).has_value());
        QCOMPARE(readAll(path), bytes);

        // A shorter text replaces a longer one whole: no tail of the old file is left.
        QVERIFY(!writeFileWhole(path, QByteArray("x")).has_value());
        QCOMPARE(readAll(path), QByteArray("x"));
        QVERIFY(!writeFileWhole(path, QByteArray()).has_value());
        QCOMPARE(readAll(path), QByteArray());
        // The folder holds only bets.txt, so none of the three writes left another file beside it.
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("bets.txt")});
    }

    // The tests run as root, which ignores a folder's permissions, so an unwritable place is made
    // another way: a folder that is a regular file, a folder that does not exist, a target that is
    // a folder, and /proc, where no file can be made.
    void aFailedWriteGivesTheReasonAndLeavesNothingBehind_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("folder is a regular file") << QStringLiteral("file/bets.txt");
        QTest::newRow("folder does not exist") << QStringLiteral("missing/bets.txt");
        QTest::newRow("target is a folder") << QStringLiteral("folder");
        QTest::newRow("proc") << QStringLiteral("/proc/norq-bets.txt");
    }
    void aFailedWriteGivesTheReasonAndLeavesNothingBehind() {
        QFETCH(QString, where);
        QTemporaryDir dir;
        writeText(dir.filePath(QStringLiteral("file")), "keep");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        const QStringList before = entries(dir.path());
        // Absolute paths such as the /proc row are used as they stand, and every other row is
        // placed inside the temporary folder.
        const QString path = where.startsWith(u'/') ? where : dir.filePath(where);

        const std::optional<QString> reason = writeFileWhole(path, QByteArray("Q 1/2\r\n"));
        QVERIFY(reason.has_value());
        QVERIFY(!reason->trimmed().isEmpty());
        QCOMPARE(entries(dir.path()), before);
        QVERIFY(entries(dir.filePath(QStringLiteral("folder"))).isEmpty());
        QCOMPARE(readAll(dir.filePath(QStringLiteral("file"))), QByteArray("keep"));
        QVERIFY(!QFile::exists(QStringLiteral("/proc/norq-bets.txt")));
    }

    // A full disk, a nearly full one and targets that are not regular files, as root and as a
    // normal user: the save fails with a reason, the old file or the device stays as it was and
    // no temporary file is left.
    void aFailedSaveOnARealDiskChangesNothing_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<uid_t>("user");
        // Six places for each of two users give twelve rows, named like "fifo, user".
        for (const uid_t user : {uid_t{0}, Nobody}) {
            const char* who = user == 0 ? "root" : "user";
            for (const char* place : {"full", "nearly full", "device", "fifo", "socket", "folder"}) {
                QTest::addRow("%s, %s", place, who) << QString::fromLatin1(place) << user;
            }
        }
    }
    void aFailedSaveOnARealDiskChangesNothing() {
        QFETCH(QString, place);
        QFETCH(uid_t, user);
        // Mounting, mknod and chown all need an effective user ID of 0.
        if (::geteuid() != 0) {
            QSKIP("only root mounts a disk and makes devices");
        }
        SmallDisk disk(12);
        if (!disk.mounted()) {
            QSKIP("no tmpfs can be mounted here");
        }
        const QString old = disk.filePath(QStringLiteral("bets.txt"));
        writeText(old, "Q 1/2\r\nQ 3/4\r\nQ 5\r\n");
        // The old file belongs to the user who will save, so that user may replace it and the
        // full-disk failure is not a matter of ownership.
        QVERIFY(::chown(QFile::encodeName(old).constData(), user, user) == 0);
        // For the full and nearly full rows the save replaces the old file; for every other row it
        // targets a new special entry of that name.
        QString target = old;
        const QByteArray path = QFile::encodeName(disk.filePath(place));
        struct stat before {};
        if (place == u"full") {
            disk.fillLeaving(0);
        } else if (place == u"nearly full") {
            // Leaves 4096 bytes free, fewer than the 4,302 bytes the save writes.
            disk.fillLeaving(4096);
        } else {
            target = disk.filePath(place);
            if (place == u"device") {
                // Behaves like /dev/full: every write fails for want of space.
                QVERIFY(::mknod(path.constData(), S_IFCHR | 0666, ::makedev(1, 7)) == 0);
            } else if (place == u"fifo") {
                QVERIFY(::mkfifo(path.constData(), 0666) == 0);
            } else if (place == u"socket") {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                // The address is zero-initialised and at most size minus one bytes are copied, so
                // sun_path always ends in a zero byte.
                std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
                QVERIFY(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
                ::close(fd);
                // Gives the socket mode 0666 as for the device and the fifo, so the non-root run
                // meets the same mode as root.
                QVERIFY(::chmod(path.constData(), 0666) == 0);
            } else {
                QVERIFY(QDir(disk.path()).mkdir(place));
            }
            // The mode, device number and inode are kept so the end of the test can prove the
            // special entry was neither altered nor replaced.
            QVERIFY(::stat(path.constData(), &before) == 0);
        }
        const QStringList entriesBefore = entries(disk.path());

        // 4,302 bytes, more than the nearly full disk holds.
        QByteArray bytes;
        while (bytes.size() < 4302) {
            // Each line is 37 bytes, so 116 lines make 4,292 bytes and the 117th brings the total
            // to 4,329, which is cut to 4,302.
            bytes += "MR-QL-1.0-F/1,2,3/4,5,6/7,8/9,10,11\r\n";
        }
        bytes.truncate(4302);
        const QString reason = reasonAs(user, [&] { return writeFileWhole(target, bytes); });
        QVERIFY(!reason.trimmed().isEmpty());
        // Not "Permission denied", which a normal user would get from the device's folder.
        QVERIFY2(target == old || reason.contains(QStringLiteral("not a regular file")), qPrintable(reason));

        // An unchanged listing shows no temporary file was left behind and none was renamed over
        // the old file.
        QCOMPARE(entries(disk.path()), entriesBefore);
        QCOMPARE(readAll(old), QByteArray("Q 1/2\r\nQ 3/4\r\nQ 5\r\n"));
        // The same type, device number and inode show the special entry still stands and was not
        // swapped for a regular file.
        if (target != old) {
            struct stat after {};
            QVERIFY(::stat(path.constData(), &after) == 0);
            QCOMPARE(after.st_mode, before.st_mode);
            QCOMPARE(after.st_rdev, before.st_rdev);
            QCOMPARE(after.st_ino, before.st_ino);
        }
    }

    void aTargetThatIsNoRegularFileIsRefusedByName() {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("pipe"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0666) == 0);
        FileDialogHook::setNextAnswer(fifo);
        // Queues the answer for the alert, so the hooked message box returns at once.
        MessageBoxHook::setNextAnswer(QMessageBox::Ok);
        // An empty result means the save did not happen; the alert must name the native path and
        // the reason.
        QCOMPARE(saveBytesAs(nullptr, Request, "Q 1/2\r\n"), QString());
        const auto alert = MessageBoxHook::lastShown();
        QVERIFY(alert.has_value());
        QVERIFY(alert->text.contains(QDir::toNativeSeparators(fifo)));
        QVERIFY(alert->text.contains(QStringLiteral("not a regular file")));
        struct stat after {};
        QVERIFY(::stat(QFile::encodeName(fifo).constData(), &after) == 0);
        QVERIFY(S_ISFIFO(after.st_mode));
    }

    void aTextGetsOneFinalLineEnd() {
        QCOMPARE(withFinalLineEnd("Q 1/2\r\nQ 3"), QByteArray("Q 1/2\r\nQ 3\r\n"));
        QCOMPARE(withFinalLineEnd("Q 1/2\r\nQ 3\r\n"), QByteArray("Q 1/2\r\nQ 3\r\n"));
        // Without a second argument the added line end is CR LF; a text that already ends in the
        // given line end comes back unchanged.
        QCOMPARE(withFinalLineEnd("a,b\n", "\n"), QByteArray("a,b\n"));
        QCOMPARE(withFinalLineEnd(QByteArray()), QByteArray());
        // Counts an unfinished last line and empty lines: two CR LF pairs plus "Q 3" make 3, while
        // a text ending in CR LF counts only its ended lines.
        QCOMPARE(lineCount("Q 1/2\r\n\r\nQ 3"), 3);
        QCOMPARE(lineCount("Q 1/2\r\nQ 3\r\n"), 2);
        QCOMPARE(lineCount(""), 0);
    }

    void aSaveLeavesANoteNamingWhatAndWhere() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tally.csv"));
        // The count picks the singular or plural word, and a given path is appended after " to "
        // with native separators.
        QCOMPARE(writtenNote(12, u"bet", u"bets", u"exported", path),
                 QStringLiteral("12 bets exported to ") + QDir::toNativeSeparators(path));
        QCOMPARE(writtenNote(1, u"line", u"lines", u"copied"), QStringLiteral("1 line copied"));
    }

    void saveAsWritesWhereThePunterChoseAndRemembersTheFolder() {
        QTemporaryDir dir;
        // With the folder cleared in init, the first dialog starts in the home folder.
        QCOMPARE(FileDialogHook::lastFolder(), QDir::homePath());
        const QString path = dir.filePath(QStringLiteral("monday.txt"));
        FileDialogHook::setNextAnswer(path);
        QCOMPARE(saveBytesAs(nullptr, Request, "Q 1/2\r\nQ 3"), path);
        // The bytes are written as given, with no final line end added.
        QCOMPARE(readAll(path), QByteArray("Q 1/2\r\nQ 3"));
        QCOMPARE(MessageBoxHook::shownCount(), 0);
        const auto shown = FileDialogHook::lastShown();
        QVERIFY(shown.has_value());
        QCOMPARE(shown->caption, Request.caption);
        QCOMPARE(shown->suggestedName, Request.suggestedName);
        QCOMPARE(shown->filter, Request.filter);
        QCOMPARE(shown->folder, QDir::homePath());

        // The next question starts in the folder just used.
        QCOMPARE(FileDialogHook::lastFolder(), QDir(dir.path()).absolutePath());
        // An empty answer acts as a cancel: saveBytesAs returns an empty string, the file keeps
        // its old bytes and no alert is shown.
        FileDialogHook::setNextAnswer(QString());
        QCOMPARE(saveBytesAs(nullptr, Request, "other"), QString());
        QCOMPARE(FileDialogHook::lastShown()->folder, QDir(dir.path()).absolutePath());
        QCOMPARE(readAll(path), QByteArray("Q 1/2\r\nQ 3"));
        QCOMPARE(FileDialogHook::shownCount(), 2);
        QCOMPARE(MessageBoxHook::shownCount(), 0);
    }

    void aFailedSaveIsReportedNamingTheFileAndTheReason() {
        QTemporaryDir dir;
        writeText(dir.filePath(QStringLiteral("file")), "keep");
        const QString path = dir.filePath(QStringLiteral("file/bets.txt"));
        // Gets the reason for the same unwritable path first, so the alert text can be compared
        // exactly.
        const std::optional<QString> reason = writeFileWhole(path, "x");
        QVERIFY(reason.has_value());

        FileDialogHook::setNextAnswer(path);
        MessageBoxHook::setNextAnswer(QMessageBox::Ok);
        QCOMPARE(saveBytesAs(nullptr, Request, "Q 1/2"), QString());
        const auto alert = MessageBoxHook::lastShown();
        QVERIFY(alert.has_value());
        QCOMPARE(alert->caption, Request.caption);
        QCOMPARE(alert->icon, QMessageBox::Warning);
        // The alert reads: heading, CR LF, native path, an empty line, then the reason.
        QCOMPARE(alert->text, QStringLiteral("The file could not be saved:\r\n") +
                                  QDir::toNativeSeparators(path) + QStringLiteral("\r\n\r\n") + *reason);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("file")});
    }

    void theRealDialogStartsInTheLastFolderAndTakesATypedName() {
        QTemporaryDir dir;
        FileDialogHook::setLastFolder(dir.path());
        QString startFolder;
        QString offered;
        // Runs when the real QFileDialog opens. It records the starting folder and the name
        // offered in "fileNameEdit", types a new name and presses Return.
        whenModalAppears([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            startFolder = dialog->directory().absolutePath();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name != nullptr);
            offered = name->text();
            name->setText(QStringLiteral("typed.txt"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        const QString written = saveBytesAs(nullptr, Request, "bytes");
        QCOMPARE(startFolder, QDir(dir.path()).absolutePath());
        QCOMPARE(offered, Request.suggestedName);
        QCOMPARE(written, dir.filePath(QStringLiteral("typed.txt")));
        QCOMPARE(readAll(written), QByteArray("bytes"));
    }

    void cancellingTheRealDialogWritesNothing() {
        QTemporaryDir dir;
        FileDialogHook::setLastFolder(dir.path());
        // Escape closes the real dialog as a cancel.
        whenModalAppears([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        QCOMPARE(saveBytesAs(nullptr, Request, "bytes"), QString());
        QVERIFY(entries(dir.path()).isEmpty());
        // With nothing saved, the remembered folder keeps exactly the path set above.
        QCOMPARE(FileDialogHook::lastFolder(), dir.path());
    }
};

QTEST_MAIN(TestSaveFile)
#include "tst_savefile.moc"
