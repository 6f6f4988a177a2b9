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

using norq::testing::whenModalAppears;
using norq::ui::FileDialogHook;
using norq::ui::MessageBoxHook;
using norq::ui::saveBytesAs;
using norq::ui::SaveRequest;
using norq::ui::writeFileWhole;

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray("<unreadable>");
    }
    return file.readAll();
}

void writeText(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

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
        const QByteArray bytes("Q 1/2\r\n\r\nlast \xc2\xa3 line");
        QVERIFY(!writeFileWhole(path, bytes).has_value());
        QCOMPARE(readAll(path), bytes);

        // A shorter text replaces a longer one whole: no tail of the old file is left.
        QVERIFY(!writeFileWhole(path, QByteArray("x")).has_value());
        QCOMPARE(readAll(path), QByteArray("x"));
        QVERIFY(!writeFileWhole(path, QByteArray()).has_value());
        QCOMPARE(readAll(path), QByteArray());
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
        const QString path = where.startsWith(u'/') ? where : dir.filePath(where);

        const std::optional<QString> reason = writeFileWhole(path, QByteArray("Q 1/2\r\n"));
        QVERIFY(reason.has_value());
        QVERIFY(!reason->trimmed().isEmpty());
        QCOMPARE(entries(dir.path()), before);
        QVERIFY(entries(dir.filePath(QStringLiteral("folder"))).isEmpty());
        QCOMPARE(readAll(dir.filePath(QStringLiteral("file"))), QByteArray("keep"));
        QVERIFY(!QFile::exists(QStringLiteral("/proc/norq-bets.txt")));
    }

    void saveAsWritesWhereThePunterChoseAndRemembersTheFolder() {
        QTemporaryDir dir;
        QCOMPARE(FileDialogHook::lastFolder(), QDir::homePath());
        const QString path = dir.filePath(QStringLiteral("monday.txt"));
        FileDialogHook::setNextAnswer(path);
        QCOMPARE(saveBytesAs(nullptr, Request, "Q 1/2\r\nQ 3"), path);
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
        const std::optional<QString> reason = writeFileWhole(path, "x");
        QVERIFY(reason.has_value());

        FileDialogHook::setNextAnswer(path);
        MessageBoxHook::setNextAnswer(QMessageBox::Ok);
        QCOMPARE(saveBytesAs(nullptr, Request, "Q 1/2"), QString());
        const auto alert = MessageBoxHook::lastShown();
        QVERIFY(alert.has_value());
        QCOMPARE(alert->caption, Request.caption);
        QCOMPARE(alert->icon, QMessageBox::Warning);
        QCOMPARE(alert->text, QStringLiteral("The file could not be saved:\r\n") +
                                  QDir::toNativeSeparators(path) + QStringLiteral("\r\n\r\n") + *reason);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("file")});
    }

    void theRealDialogStartsInTheLastFolderAndTakesATypedName() {
        QTemporaryDir dir;
        FileDialogHook::setLastFolder(dir.path());
        QString startFolder;
        QString offered;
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
        whenModalAppears([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        QCOMPARE(saveBytesAs(nullptr, Request, "bytes"), QString());
        QVERIFY(entries(dir.path()).isEmpty());
        QCOMPARE(FileDialogHook::lastFolder(), dir.path());
    }
};

QTEST_MAIN(TestSaveFile)
#include "tst_savefile.moc"
