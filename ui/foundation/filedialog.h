#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace norq::ui {

// The file-name question of the Save As commands. It starts in the folder the punter last saved
// in during this session (the home folder at first), suggests a file name and remembers the folder
// of the name chosen. Returns the chosen path, or an empty string when the punter cancels.
QString KitSaveFileName(QWidget* owner, const QString& caption, const QString& suggestedName,
                        const QString& filter);

// Test hooks, as for the message boxes: a test answers the next question in advance (an empty
// path answers Cancel); the dialog is then not shown. Without an advance answer the dialog is a
// real modal QFileDialog that a test may find through QApplication::activeModalWidget().
class FileDialogHook {
public:
    static void setNextAnswer(const QString& path);
    static void clearNextAnswer();

    struct Shown {
        QString caption;
        QString folder;        // where the dialog started
        QString suggestedName; // the file name it offered
        QString filter;
        QString answer; // the path chosen; empty when cancelled
    };
    static std::optional<Shown> lastShown();
    static int shownCount();
    static void resetHistory();

    // The folder the next question starts in.
    static QString lastFolder();
    static void setLastFolder(const QString& folder);
};

} // namespace norq::ui
