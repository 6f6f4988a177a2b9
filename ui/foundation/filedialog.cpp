/*
 * Asks for a file name to open or save through one shared path. The start folder comes from the
 * session's remembered folder, and the hook's advance answer is taken (counting the question)
 * before any dialog is built. The outcome is recorded for tests, Cancel included. A non-empty
 * answer, whether typed or given in advance, becomes the start folder of the next question.
 */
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
                    const QString& filter, bool save) {
    // The suggested name is joined to the start folder, so the dialog opens there with the name
    // filled in; an empty name just gives the folder.
    QFileDialog dialog(owner, caption, QDir(folder).filePath(name), filter);
    dialog.setObjectName(save ? QStringLiteral("SaveFileDialog") : QStringLiteral("OpenFileDialog"));
    dialog.setAccessibleName(caption);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Cancel, and an accept that selects nothing, both yield the empty string that callers treat
    // as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

QString askFileName(QWidget* owner, const QString& caption, const QString& suggestedName,
                    const QString& filter, bool save) {
    const QString folder = FileDialogHook::lastFolder();
    const std::optional<QString> given = FileDialogHook::takeNextAnswer();
    QString answer = given ? *given : askInDialog(owner, caption, folder, suggestedName, filter, save);
    FileDialogHook::recordShown({caption, folder, suggestedName, filter, answer});
    if (!answer.isEmpty()) {
        // Only the folder is kept: an answer of /data/leg2.csv makes /data the next start folder.
        sessionFolder() = QFileInfo(answer).absolutePath();
    }
    return answer;
}

} // namespace

QString KitSaveFileName(QWidget* owner, const QString& caption, const QString& suggestedName,
                        const QString& filter) {
    return askFileName(owner, caption, suggestedName, filter, true);
}

QString KitOpenFileName(QWidget* owner, const QString& caption, const QString& filter) {
    return askFileName(owner, caption, QString(), filter, false);
}

QString FileDialogHook::lastFolder() {
    const QString& folder = sessionFolder();
    return folder.isEmpty() ? QDir::homePath() : folder;
}

void FileDialogHook::setLastFolder(const QString& folder) {
    sessionFolder() = folder;
}

} // namespace norq::ui
