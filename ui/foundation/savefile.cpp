#include "savefile.h"

#include "filedialog.h"
#include "messagebox.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>

namespace norq::ui {

namespace {

// Why the path cannot be replaced by a file, or nothing when it is a regular file or none at all.
// A device, a pipe or a socket replaced by a regular file would be broken for good.
std::optional<QString> notARegularFile(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    const char* kind = S_ISDIR(status.st_mode)                              ? "a folder"
                       : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? "a device"
                       : S_ISFIFO(status.st_mode)                           ? "a named pipe"
                       : S_ISSOCK(status.st_mode)                           ? "a socket"
                                                                            : "a special file";
    return QStringLiteral("%1 is %2, not a regular file; only a regular file can be replaced.")
        .arg(QDir::toNativeSeparators(path), QLatin1StringView(kind));
}

} // namespace

std::optional<QString> writeFileWhole(const QString& path, const QByteArray& bytes) {
    if (std::optional<QString> refusal = notARegularFile(path)) {
        return refusal;
    }
    QSaveFile file(path);
    // Never write into the file in place: a failure half way would leave it cut short.
    file.setDirectWriteFallback(false);
    // Unbuffered, so that every write reports its own failure: a buffered one would surface only
    // at the flush inside commit(), which does not report it (Qt 6.4), and the file cut short
    // would replace the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return file.errorString();
    }
    // A short write is followed by another, which then gives the reason (a full disk, say).
    for (qsizetype written = 0; written < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting(); // the temporary file goes, the old one stays
            return reason;
        }
        written += static_cast<qsizetype>(n);
    }
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    // The target may have changed while the bytes were written.
    if (std::optional<QString> refusal = notARegularFile(path)) {
        file.cancelWriting();
        return refusal;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

QByteArray withFinalLineEnd(QByteArray text, QByteArrayView lineEnd) {
    if (!text.isEmpty() && !text.endsWith('\n')) {
        text += lineEnd;
    }
    return text;
}

qsizetype lineCount(QByteArrayView text) {
    return text.count('\n') + (text.isEmpty() || text.endsWith('\n') ? 0 : 1);
}

QString writtenNote(qsizetype count, QStringView singular, QStringView plural, QStringView done,
                    const QString& path) {
    QString note =
        QString::number(count) + u' ' + (count == 1 ? singular : plural).toString() + u' ' + done.toString();
    if (!path.isEmpty()) {
        note += QStringLiteral(" to ") + QDir::toNativeSeparators(path);
    }
    return note;
}

QString saveFailedText(const QString& path, const QString& reason) {
    return QStringLiteral("The file could not be saved:\r\n%1\r\n\r\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString saveBytesAs(QWidget* owner, const SaveRequest& request, const QByteArray& bytes) {
    QString path = KitSaveFileName(owner, request.caption, request.suggestedName, request.filter);
    if (path.isEmpty()) {
        return QString();
    }
    if (const std::optional<QString> reason = writeFileWhole(path, bytes)) {
        KitMessageAlert(saveFailedText(path, *reason), request.caption, owner);
        return QString();
    }
    return path;
}

} // namespace norq::ui
