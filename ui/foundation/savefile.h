#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

class QWidget;

namespace norq::ui {

// Writes the bytes to the file whole or not at all: they go to a temporary file beside it, which
// replaces the file only once everything is written. Only a regular file is replaced: a folder,
// device, pipe or socket is refused, naming the path. Returns the reason when it fails, in which
// case an existing file is left as it was and no temporary file remains.
std::optional<QString> writeFileWhole(const QString& path, const QByteArray& bytes);

// The text with a line end after its last line, unless it has one already or is empty: every
// text file the program writes ends with one.
QByteArray withFinalLineEnd(QByteArray text, QByteArrayView lineEnd = "\r\n");

// The lines of a text; a last line without a line end counts, an empty text has none.
qsizetype lineCount(QByteArrayView text);

// The status bar's note after a command wrote something: "4 lines saved to <path>", "12 bets
// exported to <path>", "1 line copied" (no path given).
QString writtenNote(qsizetype count, QStringView singular, QStringView plural, QStringView done,
                    const QString& path = QString());

// What a Save As command asks and writes.
struct SaveRequest {
    QString caption;       // of the file dialog and of the alert on failure
    QString suggestedName; // the file name offered first
    QString filter;        // the dialog's file-type filter
};

// The text of the alert that reports a failed save.
QString saveFailedText(const QString& path, const QString& reason);

// Asks for a file name (KitSaveFileName), writes the bytes whole and reports a failure in an
// alert naming the file and the reason. Returns the path written; empty when the punter cancelled
// or the write failed.
QString saveBytesAs(QWidget* owner, const SaveRequest& request, const QByteArray& bytes);

} // namespace norq::ui
