#include "filedialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace norq::ui {
namespace {

// The session's last folder; empty until the first question.
QString& sessionFolder() {
    static QString folder;
    return folder;
}

QString askInDialog(QWidget* owner, const QString& caption, const QString& folder, const QString& name,
                    const QString& filter) {
    QFileDialog dialog(owner, caption, QDir(folder).filePath(name), filter);
    dialog.setObjectName(QStringLiteral("SaveFileDialog"));
    dialog.setAccessibleName(caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString KitSaveFileName(QWidget* owner, const QString& caption, const QString& suggestedName,
                        const QString& filter) {
    const QString folder = FileDialogHook::lastFolder();
    const std::optional<QString> given = FileDialogHook::takeNextAnswer();
    QString answer = given ? *given : askInDialog(owner, caption, folder, suggestedName, filter);
    FileDialogHook::recordShown({caption, folder, suggestedName, filter, answer});
    if (!answer.isEmpty()) {
        sessionFolder() = QFileInfo(answer).absolutePath();
    }
    return answer;
}

QString FileDialogHook::lastFolder() {
    const QString& folder = sessionFolder();
    return folder.isEmpty() ? QDir::homePath() : folder;
}

void FileDialogHook::setLastFolder(const QString& folder) {
    sessionFolder() = folder;
}

} // namespace norq::ui
