/*
 * Drives the main shell window through Qt Test: its caption and placement, the menu bar against an
 * expected table, status bar descriptions and notes, keyboard accelerators, the child-window list,
 * window classes opened by menu command, the bet book and the question asked before leaving. Each
 * test gets a freshly built, shown and active ShellWindow from init, and cleanup answers the leave
 * question with Yes before deleting it. MessageBoxHook lets a test set the answer to the next box
 * and then read how many boxes were shown and what the last one said, while whenModalAppears
 * answers a modal that really opens. TestChild follows the shell's registration contract so the
 * child list can be tested without real bet builders.
 */
#include "app/app.h"
#include "app/helpabout.h"
#include "app/helpwindow.h"
#include "app/norqwindow.h"
#include "app/shellstatusbar.h"
#include "book/bookfixture.h"
#include "ui/betbuilder/winquaddie.h"
#include "ui/book/betbookwindow.h"
#include "ui/book/bookmodel.h"
#include "ui/book/booksession.h"
#include "ui/foundation/messagebox.h"
#include "ui/foundation/placement.h"
#include "ui/foundation/windowclasses.h"
#include "ui/payoff/payoffdialogs.h"
#include "ui/support/modal.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <algorithm>
#include <memory>

using norq::app::HelpWindow;
using norq::app::ShellStatusBar;
using norq::testing::whenModalAppears;
using norq::ui::MessageBoxHook;

namespace {

// A child window that keeps the contract with the shell: it registers at the end of its
// construction and unregisters when it accepts to close. It may refuse to close.
class TestChild : public QWidget {
public:
    // The title is set before registering because IsChildOpen matches children by title, and
    // AddChildWindow comes last, after hosting and showing, as the contract asks.
    TestChild(ShellWindow* shell, const QString& caption, bool refuses = false)
        : refuses_(refuses), shell_(shell) {
        setWindowTitle(caption);
        shell_->HostChildWindow(this)->show();
        shell_->AddChildWindow(this);
    }
    // Public so that a test can make a child refuse only later, as childList does before
    // destroying its frame.
    bool refuses_ = false;

protected:
    // An ignored close leaves the child open and still in the shell's list, which is how
    // CloseAllChildren ends up returning false; an accepted close unregisters first, so the list
    // never keeps a window that agreed to go.
    void closeEvent(QCloseEvent* event) override {
        if (refuses_) {
            event->ignore();
            return;
        }
        shell_->DeleteChildWindow(this);
        event->accept();
    }

private:
    // Not owned: the shell outlives its children in every test, and shellDestroyedWithChildrenOpen
    // deletes the shell while they are still open.
    ShellWindow* shell_;
};

// The menu as the user sees it: one row per item, popups and separators included.
struct ExpectedItem {
    // "bar" for an entry of the menu bar itself, otherwise the text of the bar entry whose popup
    // holds the item.
    QString place;
    // The text with its & markers and tab-separated shortcut, or "-" for a separator.
    QString caption;
    // The action's status tip, the text the status bar shows while the item is highlighted.
    QString description;
};

// Walks two levels only: each bar action, then the actions of its popup. A bar action with no
// popup, such as the NORQ &Quaddie Vexter entry, gives a single row.
QList<ExpectedItem> menuAsShown(QMenuBar* bar) {
    QList<ExpectedItem> rows;
    for (QAction* top : bar->actions()) {
        rows.append({QStringLiteral("bar"), top->text(), top->statusTip()});
        if (QMenu* popup = top->menu()) {
            for (QAction* item : popup->actions()) {
                rows.append({top->text(), item->isSeparator() ? QStringLiteral("-") : item->text(),
                             item->statusTip()});
            }
        }
    }
    return rows;
}

} // namespace

class TestShell : public QObject {
    Q_OBJECT

private slots:
    // Runs once for the whole run; cleanup removes the TESTWINDOW and WINQUADDIE classes that
    // tests register themselves, so one test's factory never serves the next.
    void initTestCase() {
        norq::app::App::applyConventions();
        norq::app::registerWindowClasses();
    }

    void init() {
        // Clearing the history makes shownCount count only the boxes raised by the test about to
        // run.
        MessageBoxHook::clearNextAnswer();
        MessageBoxHook::resetHistory();
        shell_ = new ShellWindow;
        shell_->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell_));
        // Accelerators sent with keyClick reach the shell only while it is the active window,
        // hence the wait for activation.
        shell_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shell_));
    }

    // Deletes whichever shell_ is current, including the one shellDestroyedWithChildrenOpen puts
    // in place of the first.
    void cleanup() {
        // Leave without the question, whatever the test did.
        MessageBoxHook::setNextAnswer(QMessageBox::Yes);
        // close asks whether to leave; the Yes set just above answers it, so the test never blocks
        // on a box.
        shell_->close();
        delete shell_;
        MessageBoxHook::clearNextAnswer();
        norq::ui::unregisterWindowClass(QStringLiteral("TESTWINDOW"));
        norq::ui::unregisterWindowClass(QStringLiteral("WINQUADDIE"));
    }

    void captionAndPlacement() {
        QCOMPARE(shell_->windowTitle(), QStringLiteral("NORQ Quaddie Vexter"));
        QCOMPARE(shell_->pos(), QPoint(0, 0));
        QCOMPARE(shell_->size(), norq::ui::FullWinSize());
        QVERIFY(shell_->GetChildWindows().isEmpty());
    }

    // Shown as start-up shows it, on a platform that gives windows a frame (as a window manager
    // does): maximised, the whole frame on the screen's available area, the status bar on screen.
    void shownAtStartWithItsFrameOnTheScreen() {
        // A local shell, apart from shell_, so that maximising it leaves the fixture's window
        // untouched.
        ShellWindow shell;
        shell.showOnScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        QVERIFY(shell.isMaximized());
        const QRect area = norq::ui::FullWinArea();
        QVERIFY(area.isValid());
        // Without a frame the containment check below would prove nothing about the frame, so the
        // test insists on one.
        QVERIFY(shell.frameGeometry() != shell.geometry()); // the platform drew a frame
        // On failure the message gives the frame as x,y widthxheight.
        QVERIFY2(area.contains(shell.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                      .arg(shell.frameGeometry().x())
                                                                      .arg(shell.frameGeometry().y())
                                                                      .arg(shell.frameGeometry().width())
                                                                      .arg(shell.frameGeometry().height())));
        QWidget* bar = shell.statusBar();
        QVERIFY(bar->isVisible() && bar->height() > 0);
        // The bar's rectangle in global coordinates must lie on the available area, so a maximised
        // shell never pushes its status bar below the screen's edge.
        QVERIFY(area.contains(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())));
    }

    void menuMatchesItsTable() {
        // Captions are compared exactly, mnemonic markers and trailing dots included.
        const QString file = QStringLiteral("&File.......");
        const QString window = QStringLiteral("&Window");
        const QString help = QStringLiteral("&Help");
        // Rows are compared in order, so the table fixes the order of items too. Open Race Card
        // ends in a single ellipsis character, while About ends in three full stops.
        const QList<ExpectedItem> expected{
            {QStringLiteral("bar"), file, QString()},
            {file, QStringLiteral("&NORQ Quaddie Vexter"), QStringLiteral("A new bet builder window")},
            {file, QStringLiteral("&Graded Quaddie"), QStringLiteral("A new bet builder for graded runners")},
            {file, QStringLiteral("&Bet Book"), QStringLiteral("The bets kept in the bet book")},
            {file, QStringLiteral("-"), QString()},
            {file, QStringLiteral("&Open Race Card\u2026\tCtrl+O"),
             QStringLiteral("Reads a race card and asks which race the first leg is")},
            {file, QStringLiteral("&Reload Race Card\tCtrl+R"),
             QStringLiteral("Reads the race card again for late scratchings")},
            {file, QStringLiteral("-"), QString()},
            {file, QStringLiteral("E&xit\tAlt+F4"), QStringLiteral("End of application")},
            {QStringLiteral("bar"), QStringLiteral("NORQ &Quaddie Vexter"),
             QStringLiteral("A new bet builder window")},
            {QStringLiteral("bar"), window, QString()},
            {window, QStringLiteral("&Cascade"), QString()},
            {window, QStringLiteral("&Tile"), QString()},
            {window, QStringLiteral("Close A&ll"), QString()},
            {QStringLiteral("bar"), help, QString()},
            {help, QStringLiteral("&Index\tF1"), QStringLiteral("Index of help")},
            {help, QStringLiteral("&Using Help\tCtrl+U"), QStringLiteral("How to use help")},
            {help, QStringLiteral("-"), QString()},
            {help, QStringLiteral("&About...\tCtrl+A"), QStringLiteral("About application")},
        };
        const QList<ExpectedItem> shown = menuAsShown(shell_->menuBar());
        // Comparing sizes first keeps the index into shown within range in the loop below.
        QCOMPARE(shown.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(shown[i].place, expected[i].place);
            QCOMPARE(shown[i].caption, expected[i].caption);
            QCOMPARE(shown[i].description, expected[i].description);
        }
        // The Window popup is the third entry of the menu bar.
        QCOMPARE(shell_->menuBar()->actions().at(2)->text(), window);

        // Each command id is paired with the action's object name. Two ids carry WINQUADDIE, so
        // two menu items open the same window class; menuCommandsOpenWindowClasses triggers both
        // and expects two windows.
        const QList<std::pair<int, QString>> commands{
            {27514, QStringLiteral("File")},          {27515, QStringLiteral("WINQUADDIE")},
            {27517, QStringLiteral("FileExit")},      {27518, QStringLiteral("WINQUADDIE")},
            {27519, QStringLiteral("_Window")},       {27520, QStringLiteral("WindowCascade")},
            {27521, QStringLiteral("WindowTile")},    {27522, QStringLiteral("CloseAllChildren")},
            {27523, QStringLiteral("Help")},          {27524, QStringLiteral("HelpIndex")},
            {27525, QStringLiteral("HelpUsingHelp")}, {32031, QStringLiteral("HelpAbout")},
            {27531, QStringLiteral("WINGRADED")},     {27530, QStringLiteral("BetBook")},
            {27532, QStringLiteral("OpenRaceCard")},  {27533, QStringLiteral("ReloadRaceCard")},
        };
        for (const auto& [id, command] : commands) {
            QAction* item = shell_->menuItem(id);
            QVERIFY2(item != nullptr, qPrintable(QString::number(id)));
            QCOMPARE(item->objectName(), command);
            // The action also carries its own id as data, so whatever handles a triggered action
            // can get the id back from it.
            QCOMPARE(item->data().toInt(), id);
        }
    }

    void highlightedItemDescribesItselfInTheStatusBar() {
        QAction* exit = shell_->menuItem(27517);
        // showStatusText puts the item's status tip in as the status bar's temporary message, the
        // same thing that happens when the item is highlighted.
        exit->showStatusText(shell_);
        QCOMPARE(shell_->statusBar()->currentMessage(), QStringLiteral("End of application"));
        shell_->menuItem(32031)->showStatusText(shell_);
        QCOMPARE(shell_->statusBar()->currentMessage(), QStringLiteral("About application"));
    }

    // A child's note stays in the status bar while menu descriptions come and go.
    void aChildsNoteOutlastsMenuDescriptions() {
        auto* note = shell_->shellStatusBar()->findChild<QLabel*>(QStringLiteral("StatusNote"));
        QVERIFY(note != nullptr);
        // The note is set through the ChildWindowHost interface, the way a child window reaches
        // the shell.
        norq::ui::ChildWindowHost* host = shell_;
        host->ShowStatusNote(QStringLiteral("Ticket 1 rounds to $0 and is not a bet"));
        QCOMPARE(shell_->shellStatusBar()->note(), QStringLiteral("Ticket 1 rounds to $0 and is not a bet"));
        QVERIFY(note->isVisibleTo(shell_));
        // A menu description hides the note while it is shown; clearing it brings the note back
        // with its text unchanged, and an empty string then clears the note itself.
        shell_->menuItem(27517)->showStatusText(shell_);
        QVERIFY(!note->isVisibleTo(shell_));
        shell_->statusBar()->clearMessage();
        QVERIFY(note->isVisibleTo(shell_));
        QCOMPARE(note->text(), QStringLiteral("Ticket 1 rounds to $0 and is not a bet"));
        host->ShowStatusNote(QString());
        QCOMPARE(shell_->shellStatusBar()->note(), QString());
    }

    void acceleratorsReachTheirCommands() {
        QTest::keyClick(shell_, Qt::Key_F1);
        QVERIFY(shell_->helpWindow() != nullptr);
        QCOMPARE(shell_->helpWindow()->currentKeyword(), QStringLiteral("Index"));
        QVERIFY(shell_->helpWindow()->isVisible());

        // Opening help or the about box takes activation from the shell, so it is made active
        // again before each accelerator.
        shell_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shell_));
        QTest::keyClick(shell_, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(shell_->helpWindow()->currentKeyword(), QStringLiteral("HelpOnHelp"));

        shell_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shell_));
        QString aboutClass;
        // The callback records which dialog class opened and closes it with Return, so the key
        // click that opened it can return.
        whenModalAppears([&aboutClass](QWidget* modal) {
            aboutClass = QString::fromLatin1(modal->metaObject()->className());
            QTest::keyClick(modal, Qt::Key_Return);
        });
        QTest::keyClick(shell_, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(aboutClass, QStringLiteral("norq::app::HelpAbout"));

        shell_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shell_));
        // Answering No must leave the shell open after exactly one question.
        MessageBoxHook::setNextAnswer(QMessageBox::No);
        QTest::keyClick(shell_, Qt::Key_F4, Qt::AltModifier);
        QCOMPARE(MessageBoxHook::shownCount(), 1);
        QCOMPARE(MessageBoxHook::lastShown()->text, QStringLiteral("Are you sure you want to leave?"));
        QVERIFY(shell_->isVisible());
    }

    // F1 sent to a focused child still reaches the shell's Help command, so the shortcut works
    // across the whole window and not just on the shell's own widget.
    void acceleratorsWorkWhileAChildHasTheFocus() {
        auto* child = new TestChild(shell_, QStringLiteral("Bet 1"));
        child->setFocusPolicy(Qt::StrongFocus);
        child->setFocus();
        QTest::keyClick(child, Qt::Key_F1);
        QVERIFY(shell_->helpWindow() != nullptr);
        QCOMPARE(shell_->helpWindow()->currentKeyword(), QStringLiteral("Index"));
    }

    // A focused text field never takes a shell accelerator for itself: Ctrl+A opens the about box
    // instead of selecting the text, in the bet builder's results box and in its read-only stake
    // field alike. Select All stays on the field's context menu.
    void acceleratorsWinOverAFocusedTextField_data() {
        // One field of each kind that would otherwise take Ctrl+A for Select All.
        QTest::addColumn<norq::Control>("field");
        QTest::newRow("results box") << norq::Control::MLERESULTS;
        QTest::newRow("read-only stake field") << norq::Control::SLEDOLLARS2INVEST;
    }

    void acceleratorsWinOverAFocusedTextField() {
        QFETCH(norq::Control, field);
        // Makes WINQUADDIE build a real bet builder; cleanup unregisters the class again.
        norq::ui::betbuilder::registerBetBuilderWindow();
        QVERIFY(shell_->RunCommand(QStringLiteral("WINQUADDIE")));
        auto* window = shell_->findChild<norq::ui::betbuilder::BetBuilderWindow*>();
        QVERIFY(window != nullptr);
        QWidget* edit = window->control(field);
        QVERIFY(edit != nullptr);
        auto* results = qobject_cast<QPlainTextEdit*>(edit);
        auto* line = qobject_cast<QLineEdit*>(edit);
        // The field is either a plain text edit or a read-only line edit; the lambdas below rely
        // on exactly one of results and line being set.
        QVERIFY(results != nullptr || (line != nullptr && line->isReadOnly()));
        if (results != nullptr) {
            // Text in the results box means a Ctrl+A the field kept for itself would show up as a
            // selection; an empty box would show none either way.
            results->setPlainText(QStringLiteral("MR-QL-00015.0-F/3/2,7/4,8,13/1,6/"));
        }
        const auto hasSelection = [results, line] {
            return results != nullptr ? results->textCursor().hasSelection() : line->hasSelectedText();
        };
        // Activates the shell again, focuses the field and drops any selection held by the line
        // edit, so any selection seen later can only come from the key under test.
        const auto focusTheField = [this, edit, line] {
            shell_->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(shell_));
            edit->setFocus();
            QVERIFY(edit->hasFocus());
            if (line != nullptr) {
                line->deselect();
            }
        };

        focusTheField();
        QString opened;
        whenModalAppears([&opened](QWidget* modal) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            QTest::keyClick(modal, Qt::Key_Return);
        });
        // The key goes to the field itself: it must open the about box and select nothing.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(opened, QStringLiteral("norq::app::HelpAbout"));
        QVERIFY(!hasSelection());

        focusTheField();
        QTest::keyClick(edit, Qt::Key_F1);
        QVERIFY(shell_->helpWindow() != nullptr);
        QCOMPARE(shell_->helpWindow()->currentKeyword(), QStringLiteral("Index"));

        focusTheField();
        QTest::keyClick(edit, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(shell_->helpWindow()->currentKeyword(), QStringLiteral("HelpOnHelp"));

        focusTheField();
        // Alt+F4 from the field asks the leave question once; the No answer keeps the shell, and
        // the field's text is still not selected.
        MessageBoxHook::setNextAnswer(QMessageBox::No);
        QTest::keyClick(edit, Qt::Key_F4, Qt::AltModifier);
        QCOMPARE(MessageBoxHook::shownCount(), 1);
        QCOMPARE(MessageBoxHook::lastShown()->text, QStringLiteral("Are you sure you want to leave?"));
        QVERIFY(shell_->isVisible());
        QVERIFY(!hasSelection());

        // Select All from the context menu still selects the whole text.
        std::unique_ptr<QMenu> menu(results != nullptr ? results->createStandardContextMenu()
                                                       : line->createStandardContextMenu());
        const QList<QAction*> items = menu->actions();
        // The shortcut part after the tab and the & markers are stripped before matching, so
        // "Select &All\tCtrl+A" becomes "Select All".
        const auto found = std::find_if(items.cbegin(), items.cend(), [](const QAction* item) {
            return item->text().section(u'\t', 0, 0).remove(u'&') == QLatin1String("Select All");
        });
        QVERIFY(found != items.cend());
        QAction* selectAll = *found;
        QVERIFY(selectAll->isEnabled());
        selectAll->trigger();
        QVERIFY(hasSelection());
        const QString selected =
            results != nullptr ? results->textCursor().selectedText() : line->selectedText();
        // Select All must take the whole text, not part of it.
        QCOMPARE(selected, results != nullptr ? results->toPlainText() : line->text());
    }

    // Ctrl+F4 closes the active bet builder whatever control has the focus, and the focus goes to
    // the bet builder below it, or to the shell once none is left: never to a widget of the
    // window that went.
    void ctrlF4ClosesTheActiveBetBuilderFromEveryControl_data() {
        // One control of each kind, so Ctrl+F4 is shown to pass through every one of them to the
        // shell.
        QTest::addColumn<norq::Control>("control");
        QTest::newRow("grid") << norq::Control::BBROWSER1;
        QTest::newRow("button") << norq::Control::ONCALC;
        QTest::newRow("radio button") << norq::Control::RBTTALLWAYS;
        QTest::newRow("chooser") << norq::Control::CBXTOTE;
        QTest::newRow("results box") << norq::Control::MLERESULTS;
    }
    // Two bet builders are opened and closed in turn: left is the number that must remain after
    // each Ctrl+F4, first 1, then 0.
    void ctrlF4ClosesTheActiveBetBuilderFromEveryControl() {
        QFETCH(norq::Control, control);
        using norq::ui::betbuilder::BetBuilderWindow;
        norq::ui::betbuilder::registerBetBuilderWindow();
        QVERIFY(shell_->RunCommand(QStringLiteral("WINQUADDIE")));
        QVERIFY(shell_->RunCommand(QStringLiteral("WINQUADDIE")));
        QCOMPARE(shell_->GetChildWindows().size(), 2);
        for (int left = 1; left >= 0; --left) {
            // The last entry of the child list is the newer window; it is made the active
            // subwindow explicitly rather than relying on creation order.
            auto* window = qobject_cast<BetBuilderWindow*>(shell_->GetChildWindows().constLast());
            QVERIFY(window != nullptr);
            shell_->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
            shell_->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(shell_));
            QWidget* focused = window->control(control);
            focused->setFocus();
            QVERIFY(focused->hasFocus());
            // A QPointer turns null once the window is destroyed, so the check below sees the
            // deletion even if it completes after the key click returns; QTRY_VERIFY keeps
            // processing events until it does.
            const QPointer<BetBuilderWindow> closing = window;

            QTest::keyClick(focused, Qt::Key_F4, Qt::ControlModifier);
            QTRY_VERIFY(closing.isNull());
            QCOMPARE(shell_->GetChildWindows().size(), left);
            // Focus may settle a little after the window goes, so it is polled for before being
            // checked.
            QTRY_VERIFY(QApplication::focusWidget() != nullptr);
            QWidget* now = QApplication::focusWidget();
            QCOMPARE(now->window(), shell_);
            if (left > 0) {
                // With one bet builder left, the focus must be inside that one; with none left, it
                // must be the shell or one of its widgets.
                QVERIFY(shell_->GetChildWindows().constFirst()->isAncestorOf(now));
            } else {
                QVERIFY(now == shell_ || shell_->isAncestorOf(now));
            }
        }
    }

    void helpKeywordsAndContent() {
        // The Contents command opens help at the HelpIndex topic.
        shell_->HelpContents();
        QCOMPARE(shell_->helpWindow()->currentKeyword(), QStringLiteral("HelpIndex"));
        QVERIFY(shell_->helpWindow()->hasContent());
        const QString html = shell_->helpWindow()->browser()->toHtml();
        for (const char* anchor : {"Index", "HelpIndex", "HelpOnHelp"}) {
            // The anchors are looked for in the HTML, since plain text drops them.
            QVERIFY2(html.contains(QStringLiteral("name=\"%1\"").arg(QLatin1String(anchor))), anchor);
        }
        const QString text = shell_->helpWindow()->browser()->toPlainText();
        // Strings taken from the help text, among them a sample results line, which prove that
        // these topics made it into the loaded help.
        for (const char* topic : {"Vexter split", "OZBET", "MR-QL-00015.0-F/3/2,7/4,8,13/1,6/", "Top Rater",
                                  "Forecast Costs", "Bet List", "Space bar"}) {
            QVERIFY2(text.contains(QLatin1String(topic)), topic);
        }
        // One help window, reused.
        HelpWindow* first = shell_->helpWindow();
        // A second help command reuses the same window object instead of opening another.
        shell_->HelpUsingHelp();
        QCOMPARE(shell_->helpWindow(), first);
    }

    void closeAllWithNoChildren() {
        // With no children there is nothing to refuse, so the call succeeds without asking
        // anything.
        QVERIFY(shell_->CloseAllChildren());
        QCOMPARE(MessageBoxHook::shownCount(), 0);
    }

    void closeAllWithTwoChildren() {
        QPointer<QWidget> first = new TestChild(shell_, QStringLiteral("Bet 1"));
        QPointer<QWidget> second = new TestChild(shell_, QStringLiteral("Bet 2"));
        // The list keeps children in the order they registered.
        QCOMPARE(shell_->GetChildWindows(), QList<QWidget*>({first.data(), second.data()}));
        // Id 27522 is the CloseAllChildren command in the table above.
        shell_->menuItem(27522)->trigger();
        QVERIFY(shell_->GetChildWindows().isEmpty());
        // The children are deleted some time after closing, so their deletion is polled for; the
        // list is empty at once.
        QTRY_VERIFY(first.isNull() && second.isNull());
        QVERIFY(shell_->mdiArea()->subWindowList().isEmpty());
    }

    void closeAllWithAChildThatRefuses() {
        QPointer<QWidget> first = new TestChild(shell_, QStringLiteral("Bet 1"));
        QPointer<QWidget> stubborn = new TestChild(shell_, QStringLiteral("Bet 2"), true);
        QPointer<QWidget> third = new TestChild(shell_, QStringLiteral("Bet 3"));
        // A single refusal makes the call return false, yet the children before and after it still
        // close, so closing does not stop at the refusing window.
        QVERIFY(!shell_->CloseAllChildren());
        QCOMPARE(shell_->GetChildWindows(), QList<QWidget*>({stubborn.data()}));
        QVERIFY(stubborn && stubborn->isVisible());
        QTRY_VERIFY(first.isNull() && third.isNull());
    }

    void shellDestroyedWithChildrenOpen() {
        auto* first = new TestChild(shell_, QStringLiteral("Bet 1"));
        new TestChild(shell_, QStringLiteral("Bet 2"));
        // An active subwindow at destruction time is what would make a child call back into the
        // shell.
        shell_->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
        QVERIFY(shell_->mdiArea()->activeSubWindow() != nullptr);
        delete shell_; // the children go with it and must not call back into a shell half gone
        // A new shell is put in place so that cleanup has one to close and delete.
        shell_ = new ShellWindow;
        shell_->show();
        QVERIFY(shell_->GetChildWindows().isEmpty());
    }

    void childList() {
        auto* first = new TestChild(shell_, QStringLiteral("Bet"));
        auto* second = new TestChild(shell_, QStringLiteral("Bet"));
        QWidget stranger;
        stranger.setWindowTitle(QStringLiteral("Bet"));
        // IsChildOpen compares titles case-sensitively, not pointers: an unregistered widget
        // titled "Bet" counts as open, and one titled "bet" does not.
        QVERIFY(shell_->IsChildOpen(&stranger));
        stranger.setWindowTitle(QStringLiteral("bet"));
        QVERIFY(!shell_->IsChildOpen(&stranger));

        // Deleting a window not in the list changes nothing; a duplicate goes one entry at a time.
        shell_->DeleteChildWindow(&stranger);
        QCOMPARE(shell_->GetChildWindows().size(), 2);
        // With first added twice, the list is first, second, first; deleting first removes only
        // its earliest entry and leaves second, first.
        shell_->AddChildWindow(first);
        shell_->DeleteChildWindow(first);
        QCOMPARE(shell_->GetChildWindows(), QList<QWidget*>({second, first}));

        // Closing one child by its own close box removes exactly that one.
        qobject_cast<QMdiSubWindow*>(second->parentWidget())->close();
        QCOMPARE(shell_->GetChildWindows(), QList<QWidget*>({first}));

        // A child destroyed without unregistering does not stay behind as a dangling entry.
        first->refuses_ = true;
        delete first->parentWidget();
        QVERIFY(shell_->GetChildWindows().isEmpty());
    }

    void menuCommandsOpenWindowClasses() {
        int made = 0;
        // The factory is handed the shell as owner and returns a child titled with a running
        // count, so each window can be told apart in the Window popup.
        norq::ui::registerWindowClass(
            QStringLiteral("WINQUADDIE"), [this, &made](QWidget* owner) -> QWidget* {
                // QCOMPARE returns on failure, which a factory that must return a QWidget* cannot
                // do, so the check sits in an inner lambda that returns void.
                [&] {
                    QCOMPARE(owner, shell_);
                }();
                return new TestChild(shell_, QStringLiteral("NORQ Quaddie Vexter %1").arg(++made));
            });
        // Both WINQUADDIE items are triggered, one after the other, each opening its own window.
        shell_->menuItem(27518)->trigger();
        shell_->menuItem(27515)->trigger();
        QCOMPARE(made, 2);
        QCOMPARE(shell_->GetChildWindows().size(), 2);
        QCOMPARE(shell_->mdiArea()->subWindowList().size(), 2);
        for (QMdiSubWindow* sub : shell_->mdiArea()->subWindowList()) {
            QVERIFY(sub->isVisible());
        }

        // The Window popup lists them, numbered, and follows the list as it changes.
        QMenu* windowMenu = shell_->menuItem(27519)->menu();
        // Emitting aboutToShow by hand rebuilds the window list as opening the popup would; the
        // checkable actions are the window entries, numbered &1, &2 in list order.
        emit windowMenu->aboutToShow();
        QStringList listed;
        for (QAction* action : windowMenu->actions()) {
            if (action->isCheckable()) {
                listed.append(action->text());
            }
        }
        QCOMPARE(listed, QStringList({QStringLiteral("&1 NORQ Quaddie Vexter 1"),
                                      QStringLiteral("&2 NORQ Quaddie Vexter 2")}));
        QVERIFY(shell_->CloseAllChildren());
        QTRY_VERIFY(shell_->mdiArea()->subWindowList().isEmpty());
        emit windowMenu->aboutToShow();
        // Once the children are gone, only the three fixed items remain: Cascade, Tile and Close
        // All.
        QCOMPARE(windowMenu->actions().size(), 3);

        // Called with no children left; the test asks only that each of them returns.
        shell_->WindowCascade();
        shell_->WindowTile();
        shell_->WindowArrangeIcons();
    }

    // File, Bet Book opens the book in one MDI child, which follows the session's bets; a second
    // choice brings that one to the front. Settle… in it settles through the settling dialog.
    void betBookOpensOneWindowAndSettles() {
        QTemporaryDir folder;
        // The book's path comes from NORQ_BOOK, so it is pointed into a temporary folder, and the
        // earlier value is put back at the end.
        const QByteArray testBook = qgetenv("NORQ_BOOK");
        qputenv("NORQ_BOOK", folder.filePath(QStringLiteral("bets.sqlite")).toUtf8());
        norq::ui::BookSession* session = shell_->bookSession();
        // The shell's bet recorder is its book session, so bets the shell records land in the book
        // window.
        QCOMPARE(shell_->betRecorder(), static_cast<norq::BetRecorder*>(session));
        shell_->menuItem(27530)->trigger();
        QVERIFY(session->recording());
        const QPointer<norq::ui::book::BetBookWindow> window = shell_->betBookWindow();
        QVERIFY(window);
        QCOMPARE(shell_->mdiArea()->activeSubWindow()->widget(), window.data());
        QCOMPARE(window->model().rowCount(), 0);

        // Another window is opened so the bet book is no longer active; choosing Bet Book again
        // must bring the same window forward, leaving two subwindows, not three.
        norq::ui::registerWindowClass(QStringLiteral("TESTWINDOW"), [this](QWidget*) -> QWidget* {
            return new TestChild(shell_, QStringLiteral("Other"));
        });
        QVERIFY(shell_->RunCommand(QStringLiteral("TESTWINDOW")));
        QVERIFY(shell_->mdiArea()->activeSubWindow()->widget() != window.data());
        shell_->menuItem(27530)->trigger();
        QCOMPARE(shell_->mdiArea()->subWindowList().size(), 2);
        QCOMPARE(shell_->mdiArea()->activeSubWindow()->widget(), window.data());

        // A fixed seed makes the random bet the same on every run.
        std::mt19937 rng(30);
        const norq::PlacedBet placed = norq::book::testing::randomPlacedBet(rng);
        const std::int64_t id = session->record(placed);
        QCOMPARE(window->model().rowCount(), 1);
        // Every leg abandoned: every ticket pays.
        std::string result = "all";
        for (std::size_t leg = 1; leg < placed.bet.legs.size(); ++leg) {
            result += "/all";
        }
        // SettleHook supplies the settling dialog's answer, so settleRequested runs without a box
        // waiting for input; the caption then names the bet id.
        norq::ui::SettleHook::setNextAnswer(
            norq::ui::WhatIfAnswer{QString::fromStdString(result), QStringLiteral("2.00")});
        emit window->settleRequested(id);
        QCOMPARE(norq::ui::SettleHook::lastShown()->caption, QStringLiteral("Settle Bet %1").arg(id));
        QCOMPARE(window->model().entryAt(0)->status, norq::book::Status::Settled);
        QVERIFY(window->model().entryAt(0)->returned.has_value());
        QCOMPARE(MessageBoxHook::shownCount(), 0);
        qputenv("NORQ_BOOK", testBook);
    }

    // A book that cannot be used is said once, in a box and in the status bar; the shell goes on.
    void unusableBookIsSaidOnce() {
        QTemporaryDir folder;
        const QByteArray testBook = qgetenv("NORQ_BOOK");
        // A folder where a file is expected makes opening the book fail.
        qputenv("NORQ_BOOK", folder.path().toUtf8()); // a folder, not a book
        MessageBoxHook::setNextAnswer(QMessageBox::Ok);
        shell_->bookSession()->open();
        QCOMPARE(MessageBoxHook::shownCount(), 1);
        const QString why = MessageBoxHook::lastShown()->text;
        QVERIFY2(why.startsWith(QStringLiteral("Bets are not being recorded: ")), qPrintable(why));
        // The same text that was shown in the box stays behind as the status bar note.
        QCOMPARE(shell_->shellStatusBar()->note(), why);
        // Choosing the Bet Book says it again, since the punter asked.
        MessageBoxHook::setNextAnswer(QMessageBox::Ok);
        shell_->menuItem(27530)->trigger();
        QCOMPARE(MessageBoxHook::shownCount(), 2);
        // No window is made for a book that cannot be used.
        QCOMPARE(shell_->betBookWindow(), nullptr);
        QVERIFY(shell_->mdiArea()->subWindowList().isEmpty());
        qputenv("NORQ_BOOK", testBook);
    }

    void unregisteredWindowClassIsHarmless() {
        QVERIFY(!norq::ui::isWindowClassRegistered(QStringLiteral("WINQUADDIE")));
        // With no class registered, the command opens nothing and the status bar message names the
        // missing class; an unknown command name makes RunCommand return false.
        shell_->menuItem(27518)->trigger();
        QVERIFY(shell_->mdiArea()->subWindowList().isEmpty());
        QVERIFY(shell_->statusBar()->currentMessage().contains(QStringLiteral("WINQUADDIE")));
        QVERIFY(!shell_->RunCommand(QStringLiteral("NoSuchCommand")));
    }

    void queryCloseAnsweredNoKeepsEverything() {
        auto* child = new TestChild(shell_, QStringLiteral("Bet"));
        MessageBoxHook::setNextAnswer(QMessageBox::No);
        // close returns false when the answer is No, and both the shell and its child stay.
        QVERIFY(!shell_->close());
        QVERIFY(shell_->isVisible());
        QCOMPARE(shell_->GetChildWindows(), QList<QWidget*>({child}));
        const auto shown = MessageBoxHook::lastShown();
        QCOMPARE(shown->caption, QStringLiteral("NORQ Quaddie Vexter"));
        QCOMPARE(shown->icon, QMessageBox::Question);
        QCOMPARE(shown->defaultButton, QMessageBox::Yes);
    }

    void queryCloseOnEveryWayOfClosing_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("Exit item") << QStringLiteral("exit");
        QTest::newRow("close box") << QStringLiteral("close");
        QTest::newRow("FileClose") << QStringLiteral("fileclose");
    }

    // The real box, answered by clicking its buttons: No first, then Yes.
    void queryCloseOnEveryWayOfClosing() {
        QFETCH(QString, way);
        // Each row closes the shell a different way, and all of them must ask the same question.
        const auto tryToClose = [this, &way] {
            if (way == QLatin1String("exit")) {
                shell_->menuItem(27517)->trigger();
            } else if (way == QLatin1String("fileclose")) {
                shell_->FileClose();
            } else {
                shell_->close();
            }
        };
        QString question;
        // The callback clicks No on the real box, so the shell must still be visible afterwards;
        // the second attempt clicks Yes and the shell goes.
        whenModalAppears([&question](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            question = box->text();
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
        tryToClose();
        QCOMPARE(question, QStringLiteral("Are you sure you want to leave?"));
        QVERIFY(shell_->isVisible());

        whenModalAppears([](QWidget* modal) {
            QTest::mouseClick(qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Yes), Qt::LeftButton);
        });
        tryToClose();
        QVERIFY(!shell_->isVisible());
    }

    void statusBarShowsKeyboardStateAndClock() {
        ShellStatusBar* bar = shell_->shellStatusBar();
        // The state comes from an injected function: the first and third flags set give CAPS and
        // SCRL joined by a space, the unset middle flag adds nothing, and an empty optional gives
        // empty text.
        bar->setKeyboardState([] { return norq::app::LockKeys{true, false, true}; });
        QCOMPARE(bar->keyboardText(), QStringLiteral("CAPS SCRL"));
        bar->setKeyboardState([] { return std::optional<norq::app::LockKeys>(); });
        QCOMPARE(bar->keyboardText(), QString());
        // The clock is injected too; the text puts the day before the month and pads each field to
        // two digits.
        bar->setClock([] { return QDateTime(QDate(2010, 3, 5), QTime(7, 5, 9)); });
        QCOMPARE(bar->clockText(), QStringLiteral("05/03/2010 07:05:09"));
    }

private:
    // Replaced during shellDestroyedWithChildrenOpen, so it always points at the shell that
    // cleanup must close.
    ShellWindow* shell_ = nullptr;
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
