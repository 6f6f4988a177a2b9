#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QPushButton;
class QTextBrowser;
class QUrl;

namespace norq::app {

// The program's own help viewer: a window beside the shell that shows the help file and opens it
// at a keyword. The keywords the program uses are "Index" (the index of topics), "HelpIndex" (the
// contents) and "HelpOnHelp" (how to use this window); each is an anchor of the help file, as is
// every topic. An empty keyword opens the contents.
//
// Every keyword shown and every link followed is a step of the reader's history. Back (Alt+Left)
// returns to the place in the text where the reader left it, Forward (Alt+Right) goes where Back
// came from; a new step drops the places ahead.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    // helpFile names the help file among the program's resources ("NORQ.HLP").
    explicit HelpWindow(const QString& helpFile, QWidget* owner = nullptr);

    // Shows the window, raised, with the keyword's heading at the top of the view.
    void showKeyword(const QString& keyword);
    void goBack();
    void goForward();

    QString currentKeyword() const { return keyword_; }
    QTextBrowser* browser() const { return browser_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* forwardButton() const { return forward_; }
    // False when the help file could not be found among the resources.
    bool hasContent() const { return loaded_; }

private:
    // A place in the text: the topic the reader went to and how far the view was scrolled.
    struct Place {
        QString anchor;
        int scroll = 0;
    };

    Place here() const;
    void goTo(const QString& anchor);
    void restore(const Place& place);
    void followLink(const QUrl& url);
    void updateButtons();

    QTextBrowser* browser_;
    QPushButton* back_;
    QPushButton* forward_;
    QString keyword_;
    QString anchor_;
    QList<Place> backward_;
    QList<Place> forwardPlaces_;
    bool loaded_ = false;
};

} // namespace norq::app
