/*
 * Puts the results text on the clipboard, saves it as a text file, or exports a tally as CSV. Each
 * command reports what it wrote in the host window's status bar through tellWritten. Both saves go
 * through saveBytesAs, whose empty path means nothing was written, so no note follows.
 */
#include "betfiles.h"

#include "ui/foundation/childwindowhost.h"
#include "ui/foundation/savefile.h"

#include <QClipboard>
#include <QGuiApplication>

namespace norq::ui {

namespace {

// What was written and where, in the status bar of the window's host.
void tellWritten(QWidget* owner, const QString& note) {
    // A window with no host gets no note; the copy or write itself has already happened.
    if (ChildWindowHost* host = ChildWindowHost::of(owner)) {
        host->ShowStatusMessage(note);
    }
}

} // namespace

void copyBetsText(QWidget* owner, const QString& results) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(results);
    // Lines are counted from the UTF-8 text as copied, without the final line end a saved file
    // gets.
    tellWritten(owner, writtenNote(lineCount(results.toUtf8()), u"line", u"lines", u"copied"));
}

QString saveTabBetsText(QWidget* owner, const QString& results) {
    const SaveRequest request{QString::fromLatin1(SaveTabBetsCaption), QStringLiteral("TAB Bets.txt"),
                              QStringLiteral("Text files (*.txt);;All files (*)")};
    // The count below is taken from these bytes, final line end included.
    const QByteArray bytes = withFinalLineEnd(results.toUtf8());
    QString path = saveBytesAs(owner, request, bytes);
    if (!path.isEmpty()) {
        tellWritten(owner, writtenNote(lineCount(bytes), u"line", u"lines", u"saved", path));
    }
    return path;
}

QString exportTallyBytes(QWidget* owner, const QByteArray& csv, int bets) {
    const SaveRequest request{QString::fromLatin1(ExportTallyCaption), QStringLiteral("Bet Tally.csv"),
                              QStringLiteral("CSV files (*.csv);;All files (*)")};
    QString path = saveBytesAs(owner, request, csv);
    if (!path.isEmpty()) {
        // The note counts the bets the caller passes, not the CSV's lines.
        tellWritten(owner, writtenNote(bets, u"bet", u"bets", u"exported", path));
    }
    return path;
}

} // namespace norq::ui
