#include "filedialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace norq::ui {
namespace {

struct HookState {
    std::optional<QString> nextAnswer;
    std::optional<FileDialogHook::Shown> last;
    int count = 0;
    QString folder; // the session's last folder; empty until the first question
};

HookState& hookState() {
    static HookState state;
    return state;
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
    HookState& state = hookState();
    const QString folder = FileDialogHook::lastFolder();
    ++state.count;
    QString answer;
    if (state.nextAnswer) {
        answer = *state.nextAnswer;
        state.nextAnswer.reset();
    } else {
        answer = askInDialog(owner, caption, folder, suggestedName, filter);
    }
    state.last = FileDialogHook::Shown{caption, folder, suggestedName, filter, answer};
    if (!answer.isEmpty()) {
        state.folder = QFileInfo(answer).absolutePath();
    }
    return answer;
}

void FileDialogHook::setNextAnswer(const QString& path) {
    hookState().nextAnswer = path;
}

void FileDialogHook::clearNextAnswer() {
    hookState().nextAnswer.reset();
}

std::optional<FileDialogHook::Shown> FileDialogHook::lastShown() {
    return hookState().last;
}

int FileDialogHook::shownCount() {
    return hookState().count;
}

void FileDialogHook::resetHistory() {
    hookState().last.reset();
    hookState().count = 0;
}

QString FileDialogHook::lastFolder() {
    const QString& folder = hookState().folder;
    return folder.isEmpty() ? QDir::homePath() : folder;
}

void FileDialogHook::setLastFolder(const QString& folder) {
    hookState().folder = folder;
}

} // namespace norq::ui
