#include "savefile.h"

#include "filedialog.h"
#include "messagebox.h"

#include <QDir>
#include <QSaveFile>

namespace norq::ui {

std::optional<QString> writeFileWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Never write into the file in place: a failure half way would leave it cut short.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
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
