#pragma once

#include "dialoghook.h"

#include <QString>

#include <optional>

class QWidget;

namespace norq::ui {

// The file-name question of the Save As commands. It starts in the folder the punter last saved
// in during this session (the home folder at first), suggests a file name and remembers the folder
// of the name chosen. Returns the chosen path, or an empty string when the punter cancels.
QString KitSaveFileName(QWidget* owner, const QString& caption, const QString& suggestedName,
                        const QString& filter);

// The file-name question of the Open commands: the same, for a file that exists, with no name
// suggested.
QString KitOpenFileName(QWidget* owner, const QString& caption, const QString& filter);

struct FileDialogShown {
    QString caption;
    QString folder;        // where the dialog started
    QString suggestedName; // the file name it offered
    QString filter;
    QString answer; // the path chosen; empty when cancelled
};

// Test hooks (see DialogHook): an advance answer of an empty path answers Cancel. Without one the
// dialog is a real modal QFileDialog.
class FileDialogHook : public DialogHook<QString, FileDialogShown> {
public:
    // The folder the next question starts in.
    static QString lastFolder();
    static void setLastFolder(const QString& folder);
};

} // namespace norq::ui
