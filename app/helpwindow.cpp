/*
 * Shows the bundled HTML help in a separate top-level window and keeps a back and forward history
 * of places. Every new step, whether a keyword from showKeyword or an in-document link through
 * followLink, goes through goTo. goTo pushes the current anchor and scroll onto backward_ and
 * clears forwardPlaces_. goBack and goForward move a Place between the two lists and apply it
 * through restore. HelpBrowser puts a named anchor's heading at the top of the view, helped by a
 * bottom margin one viewport high that is kept in step on each resize. updateButtons follows every
 * change to the lists, so Back and Forward are enabled only when they can move.
 */
#include "helpwindow.h"

#include "norq/version.h"
#include "ui/foundation/dialogunits.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextFrame>
#include <QVBoxLayout>

namespace norq::app {
namespace {

// A text browser whose text can always scroll a heading to the top of the view, also one in the
// last screenful: the text ends with a blank margin one view high.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    // The heading of the anchor as the top line of the view; false when there is no such anchor.
    bool scrollHeadingToTop(const QString& anchor) {
        // Searches every fragment of every block; the first fragment whose anchor names include
        // the anchor wins.
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().anchorNames().contains(anchor)) {
                    // setHtml replaces the document, so a margin set on an earlier resize may be
                    // gone; it is set again before scrolling.
                    fitBottomMargin();
                    // The text cursor goes along, so nothing scrolls the view back to where it was.
                    setTextCursor(QTextCursor(block));
                    scrollToAnchor(anchor);
                    return true;
                }
            }
        }
        return false;
    }

protected:
    // The viewport height changes with the window, so the bottom margin follows it.
    void resizeEvent(QResizeEvent* event) override {
        QTextBrowser::resizeEvent(event);
        fitBottomMargin();
    }

private:
    void fitBottomMargin() {
        QTextFrame* root = document()->rootFrame();
        QTextFrameFormat format = root->frameFormat();
        // The margin is exactly one view high: a 400-pixel view gets a 400-pixel blank tail,
        // enough for a heading on the last line to reach the top.
        const int margin = viewport()->height();
        // The format is set only when the margin differs, so a resize that keeps the height causes
        // no new layout.
        if (format.bottomMargin() != margin) {
            format.setBottomMargin(margin);
            root->setFrameFormat(format);
        }
    }
};

} // namespace

HelpWindow::HelpWindow(const QString& helpFile, QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QString::fromLatin1(build::ProgramName) + QStringLiteral(" Help"));
    // Closing only hides the window, so the shell's pointer to it stays valid and the history
    // survives.
    setAttribute(Qt::WA_DeleteOnClose, false);

    browser_ = new HelpBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpText"));
    browser_->setAccessibleName(tr("Help text"));
    // Links are followed here, as steps of the reader's history, once their click is over.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink, Qt::QueuedConnection);

    auto* contents = new QPushButton(tr("&Contents"), this);
    auto* index = new QPushButton(tr("&Index"), this);
    back_ = new QPushButton(tr("&Back"), this);
    forward_ = new QPushButton(tr("&Forward"), this);
    auto* helpOnHelp = new QPushButton(tr("&Using Help"), this);
    // Each button goes through showKeyword, so pressing one is also a history step.
    connect(contents, &QPushButton::clicked, this, [this] { showKeyword(QStringLiteral("HelpIndex")); });
    connect(index, &QPushButton::clicked, this, [this] { showKeyword(QStringLiteral("Index")); });
    connect(helpOnHelp, &QPushButton::clicked, this, [this] { showKeyword(QStringLiteral("HelpOnHelp")); });
    connect(back_, &QPushButton::clicked, this, &HelpWindow::goBack);
    connect(forward_, &QPushButton::clicked, this, &HelpWindow::goForward);
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this), &QShortcut::activated, this,
            &HelpWindow::goBack);
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this), &QShortcut::activated, this,
            &HelpWindow::goForward);

    auto* buttons = new QHBoxLayout;
    // With auto-default off, Enter in the window presses no button.
    for (QPushButton* button : {contents, index, back_, forward_, helpOnHelp}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);

    // The file is looked up under :/help/ among the resources. On failure a plain message is
    // shown, loaded_ stays false, and later keywords find no anchor.
    QFile file(QStringLiteral(":/help/") + helpFile);
    if (file.open(QIODevice::ReadOnly)) {
        browser_->setHtml(QString::fromUtf8(file.readAll()));
        loaded_ = true;
    } else {
        browser_->setPlainText(tr("The help file %1 could not be found.").arg(helpFile));
    }
    // Both history lists are empty here, so Back and Forward start disabled.
    updateButtons();
    const auto& units = norq::ui::DialogUnits::standard();
    resize(units.size(300, 260));
}

void HelpWindow::showKeyword(const QString& keyword) {
    // keyword_ keeps the last keyword asked for, while anchor_ also follows links and history
    // moves.
    keyword_ = keyword.isEmpty() ? QStringLiteral("HelpIndex") : keyword;
    show();
    raise();
    activateWindow();
    goTo(keyword_);
}

HelpWindow::Place HelpWindow::here() const {
    // This records the anchor last gone to and the scroll bar value, not the topic that happens to
    // be at the top of the view.
    return {anchor_, browser_->verticalScrollBar()->value()};
}

// A new step: the place left is where Back returns to.
void HelpWindow::goTo(const QString& anchor) {
    // The first step has no place to leave. For example, after showKeyword("Index") and then a
    // link to #topic, backward_ holds just the Index place.
    if (!anchor_.isEmpty()) {
        backward_.append(here());
    }
    forwardPlaces_.clear();
    anchor_ = anchor;
    static_cast<HelpBrowser*>(browser_)->scrollHeadingToTop(anchor);
    updateButtons();
}

void HelpWindow::followLink(const QUrl& url) {
    // Only same-document links (a fragment with no path) are followed; any other URL is ignored.
    if (url.hasFragment() && url.path().isEmpty()) {
        goTo(url.fragment());
    }
}

void HelpWindow::goBack() {
    if (backward_.isEmpty()) {
        return;
    }
    // The current place goes onto the opposite list before the restore, so Forward can undo a
    // Back.
    forwardPlaces_.append(here());
    restore(backward_.takeLast());
}

void HelpWindow::goForward() {
    if (forwardPlaces_.isEmpty()) {
        return;
    }
    backward_.append(here());
    restore(forwardPlaces_.takeLast());
}

void HelpWindow::restore(const Place& place) {
    anchor_ = place.anchor;
    // Scrolling to the anchor moves the text cursor there first; the saved scroll value then puts
    // the view back exactly where the reader left it.
    static_cast<HelpBrowser*>(browser_)->scrollHeadingToTop(place.anchor);
    browser_->verticalScrollBar()->setValue(place.scroll);
    updateButtons();
}

void HelpWindow::updateButtons() {
    // Called after every change to either list.
    back_->setEnabled(!backward_.isEmpty());
    forward_->setEnabled(!forwardPlaces_.isEmpty());
}

} // namespace norq::app
