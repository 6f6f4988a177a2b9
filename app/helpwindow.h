#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace norq::app {

// The program's own help viewer: a window beside the shell that shows the help file and opens it
// at a keyword. The keywords the program uses are "Index" (the index of topics), "HelpIndex" (the
// contents) and "HelpOnHelp" (how to use this window); each is an anchor of the help file, as is
// every topic. An empty keyword opens the contents.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    // helpFile names the help file among the program's resources ("NORQ.HLP").
    explicit HelpWindow(const QString& helpFile, QWidget* owner = nullptr);

    // Shows the window, raised, at the keyword's place in the help file.
    void showKeyword(const QString& keyword);

    QString currentKeyword() const { return keyword_; }
    QTextBrowser* browser() const { return browser_; }
    // False when the help file could not be found among the resources.
    bool hasContent() const { return loaded_; }

private:
    QTextBrowser* browser_;
    QString keyword_;
    bool loaded_ = false;
};

} // namespace norq::app
