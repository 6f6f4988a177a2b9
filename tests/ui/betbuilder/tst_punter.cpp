// The punter's additions to the bet builder window, driven with real clicks and keys on the
// offscreen platform: the note on rounded tickets in the shell's status bar, the split each
// forecast row would give, whole-leg marking from the selection grid's menu, and saving the
// results text and the tally.
#include "betbuilderdriver.h"

#include "app/norqwindow.h"
#include "app/shellstatusbar.h"
#include "ui/betbuilder/betbuilder.h"
#include "ui/betbuilder/contextmenus.h"
#include "ui/betbuilder/legmenu.h"
#include "ui/foundation/dialogunits.h"
#include "ui/foundation/filedialog.h"
#include "ui/foundation/messagebox.h"
#include "ui/foundation/numberdialog.h"
#include "ui/foundation/savefile.h"
#include "ui/payoff/payoffdialogs.h"
#include "ui/support/modal.h"

#include <QAccessible>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <functional>

using namespace norq;
using namespace norq::testing;
using norq::ui::FileDialogHook;
using norq::ui::MessageBoxHook;
using norq::ui::NumberDialogHook;

namespace {

// Runs the action on the next popup menu as soon as it is up.
void whenMenuAppears(std::function<void(QMenu*)> action) {
    whenPopupAppears([action = std::move(action)](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        QVERIFY(menu != nullptr);
        action(menu);
    });
}

QStringList actionTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            texts.append(action->text());
        }
    }
    return texts;
}

QAction* actionNamed(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

void clickAction(QMenu* menu, const QString& text) {
    QAction* action = actionNamed(*menu, text);
    QVERIFY2(action != nullptr, qPrintable(text));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

// A right click as the platform delivers it: the button, then the context-menu event.
void rightClick(QWidget* viewport, const QPoint& at) {
    QTest::mouseClick(viewport, Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
}

// The Menu key: the platform turns it into a context-menu event for the focused control.
void pressMenuKey(QWidget* focused) {
    QTest::keyClick(focused, Qt::Key_Menu);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), focused->mapToGlobal(QPoint()));
    QApplication::sendEvent(focused, &event);
}

struct PaintSeen : QObject {
    bool seen = false;
    bool eventFilter(QObject*, QEvent* event) override {
        seen = seen || event->type() == QEvent::Paint;
        return false;
    }
};

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestPunter : public QObject {
    Q_OBJECT

private:
    ShellWindow* shell = nullptr;
    BetBuilderWindow* window = nullptr;
    CursorGrid* selection = nullptr;
    CursorGrid* forecast = nullptr;
    CursorGrid* betList = nullptr;
    QPlainTextEdit* results = nullptr;

    BetBuilder& builder() { return window->builder(); }

    void calcWithRowCosting(double dollars) {
        clickButton(*window, Control::ONFORECASTCOSTS);
        const int row = forecastRowCosting(*forecast, dollars);
        QVERIFY(row > 0);
        doubleClickCell(*forecast, row, 2);
        QCOMPARE(builder().dollarsToInvest(), dollars);
        clickButton(*window, Control::ONCALC);
    }

    QString note() const { return shell->shellStatusBar()->note(); }

    QString footerOfLeg(int leg) const {
        return selection->gridModel()->column(ui::betbuilder::cellOf(leg, 1).column).footer;
    }

    void openLegMenuOn(int leg, int runner) {
        const auto cell = ui::betbuilder::cellOf(leg, runner);
        rightClick(selection->viewport(), cellCentre(*selection, cell.row, cell.column));
    }

private slots:
    void initTestCase() { prepareProgram(); }

    void init() {
        resetMessageBoxes();
        FileDialogHook::clearNextAnswer();
        FileDialogHook::resetHistory();
        NumberDialogHook::clearNextAnswer();
        NumberDialogHook::resetHistory();
        shell = new ShellWindow;
        shell->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell));
        window = new BetBuilderWindow(shell);
        window->parentWidget()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        shell->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shell));
        // The window's first paint puts the focus on the Vexter button; wait for it, so that it
        // does not take the focus from a button half way through a click.
        PaintSeen painted;
        window->installEventFilter(&painted);
        window->update();
        QTRY_VERIFY(painted.seen);
        window->removeEventFilter(&painted);
        selection = gridOf(*window, Control::BBROWSER1);
        forecast = gridOf(*window, Control::BBFORECASTCOSTS);
        betList = gridOf(*window, Control::BBBETLIST);
        results = window->control<QPlainTextEdit>(Control::MLERESULTS);
        QVERIFY(selection && forecast && betList && results);
        // The first meeting item is the tote's heading: the next one is a meeting.
        auto* meeting = window->control<QComboBox>(Control::CBXMEETING);
        QTest::keyClick(meeting, Qt::Key_Down);
        QCOMPARE(builder().meetingChooser().current, 1);
    }

    void cleanup() {
        MessageBoxHook::setNextAnswer(QMessageBox::Yes);
        shell->close();
        delete shell;
        shell = nullptr;
        window = nullptr;
        MessageBoxHook::clearNextAnswer();
    }

    // --- Rounded tickets ------------------------------------------------------------------------

    // The worked example covers 12, 12, 4 and 4 combinations: $40 splits evenly, $3 leaves the last
    // two tickets at $0 and the tickets totalling $2.
    void aCalcWithRoundedTicketsLeavesOneLineInTheShell() {
        markWorkedExample(*selection);
        calcWithRowCosting(3);
        QCOMPARE(builder().BetCounter(), 1);
        QCOMPARE(note(),
                 QStringLiteral("Ticket 3 rounds to $0 and is not a bet; ticket 4 rounds to $0 and is not "
                                "a bet; the tickets total $2 for a stake of $3"));
        QCOMPARE(MessageBoxHook::shownCount(), 0); // no box: the note is all

        // A refused CALC is a CALC: the note goes.
        MessageBoxHook::setNextAnswer(QMessageBox::Ok);
        clickButton(*window, Control::ONCALC);
        QCOMPARE(MessageBoxHook::shownCount(), 1);
        QCOMPARE(note(), QString());

        calcWithRowCosting(3);
        const QString warning = note();
        QVERIFY(!warning.isEmpty());
        // It stays until the next CALC: through a new forecast and a menu item's description.
        clickButton(*window, Control::ONFORECASTCOSTS);
        QCOMPARE(note(), warning);
        shell->menuItem(27517)->showStatusText(shell);
        shell->statusBar()->clearMessage();
        QCOMPARE(note(), warning);
        // A CALC whose tickets total the stake leaves none.
        calcWithRowCosting(40);
        QCOMPARE(builder().BetCounter(), 3);
        QCOMPARE(note(), QString());

        calcWithRowCosting(3);
        QVERIFY(!note().isEmpty());
        // Closing the window (it asks first) takes its note with it.
        MessageBoxHook::setNextAnswer(QMessageBox::Yes);
        window->parentWidget()->close();
        QCOMPARE(note(), QString());
    }

    // Each warning is the name of the status bar's note label while shown, which is announced to
    // assistive technology (heard over AT-SPI in the end-to-end test); the forecast row's split is
    // its cells' accessible description, and F2 shows it from the keyboard.
    void warningsAndSplitsReachAssistiveTechnologyAndTheKeyboard() {
        auto* label = shell->shellStatusBar()->findChild<QLabel*>(QStringLiteral("StatusNote"));
        QVERIFY(label != nullptr);
        QAccessibleInterface* said = QAccessible::queryAccessibleInterface(label);
        QVERIFY(said != nullptr);
        QCOMPARE(said->text(QAccessible::Name), QStringLiteral("Status note"));
        markWorkedExample(*selection);
        calcWithRowCosting(3);
        QVERIFY(!note().isEmpty());
        QCOMPARE(said->text(QAccessible::Name), note());

        clickButton(*window, Control::ONFORECASTCOSTS);
        const int forty = forecastRowCosting(*forecast, 40);
        const QString split = QStringLiteral("Tickets: $15, $15, $5, $5 = $40");
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(forecast);
        QVERIFY(grid != nullptr && grid->tableInterface() != nullptr);
        QAccessibleInterface* cell = grid->tableInterface()->cellAt(forty - 1, 1);
        QVERIFY(cell != nullptr);
        QCOMPARE(cell->text(QAccessible::Description), split);

        forecast->setFocus();
        forecast->setCurrentCell(forty, 2);
        QToolTip::hideText();
        QTest::keyClick(forecast, Qt::Key_F2);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), split);
        QToolTip::hideText();
    }

    void eachForecastRowPreviewsItsSplit() {
        markWorkedExample(*selection);
        clickButton(*window, Control::ONFORECASTCOSTS);
        const int forty = forecastRowCosting(*forecast, 40);
        const int three = forecastRowCosting(*forecast, 3);
        QVERIFY(forty > 0 && three > 0);
        auto tip = [this](int row, int column) {
            return forecast->model()->index(row - 1, column - 1).data(Qt::ToolTipRole).toString();
        };
        QCOMPARE(tip(forty, 1), QStringLiteral("Tickets: $15, $15, $5, $5 = $40"));
        QCOMPARE(tip(forty, 2), tip(forty, 1));
        QCOMPARE(tip(three, 2), QStringLiteral("Tickets: $1, $1, $0, $0 = $2; tickets 3 and 4 would be $0"));
        // A row costing nothing cannot be bet: it has no tool-tip.
        QCOMPARE(forecastRowCosting(*forecast, 0), 1);
        QCOMPARE(tip(1, 1), QString());
        // Taking a row changes no tool-tip; the rows follow a new forecast.
        doubleClickCell(*forecast, forty, 2);
        QCOMPARE(tip(forty, 2), QStringLiteral("Tickets: $15, $15, $5, $5 = $40"));

        // The real tool-tip, as the pointer resting on the cell asks for it.
        forecast->scrollTo(forecast->model()->index(forty - 1, 1));
        const QPoint at = forecast->cellRect(forty, 2).center();
        QHelpEvent help(QEvent::ToolTip, at, forecast->viewport()->mapToGlobal(at));
        QApplication::sendEvent(forecast->viewport(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Tickets: $15, $15, $5, $5 = $40"));
        QToolTip::hideText();

        // After CALC the grid is emptied; no row is left to preview.
        clickButton(*window, Control::ONCALC);
        QCOMPARE(forecast->model()->rowCount(), 0);
    }

    // --- Whole-leg marking ------------------------------------------------------------------------

    void theLegMenuMarksOrClearsTheWholeLeg() {
        doubleClickRunner(*selection, 2, 7);
        spaceRunner(*selection, 2, 20);
        QCOMPARE(footerOfLeg(2), QStringLiteral("2"));
        builder().session().setSelectionsChanged(false);

        QStringList texts;
        QString name;
        whenMenuAppears([&](QMenu* menu) {
            texts = actionTexts(*menu);
            name = menu->accessibleName();
            clickAction(menu, QStringLiteral("Select all 24"));
        });
        openLegMenuOn(2, 5);
        QCOMPARE(texts,
                 (QStringList{QStringLiteral("Select runners 1 to N\u2026"), QStringLiteral("Select all 24"),
                              QStringLiteral("Clear leg"), QStringLiteral("Suggest a Bet\u2026")}));
        QCOMPARE(name, QStringLiteral("Leg 2"));
        QCOMPARE(footerOfLeg(2), QStringLiteral("24"));
        QCOMPARE(builder().session().leg(2).count(), 24);
        QCOMPARE(builder().session().leg(2).topRater().value_or(0), 7);
        QCOMPARE(builder().grade(2, 7), std::optional(Grade::A));
        QVERIFY(builder().session().selectionsChanged());
        QCOMPARE(footerOfLeg(1), QStringLiteral("0"));

        // "Clear leg" does what the leg's Clear button does: the leg empties, Top Rater and all,
        // and the stake taken from a forecast goes with the forecast.
        for (int leg : {1, 3, 4}) {
            doubleClickRunner(*selection, leg, 1);
            spaceRunner(*selection, leg, 2);
        }
        clickButton(*window, Control::ONFORECASTCOSTS);
        doubleClickCell(*forecast, 2, 2);
        QVERIFY(builder().dollarsToInvest() > 0);
        whenMenuAppears([](QMenu* menu) { clickAction(menu, QStringLiteral("Clear leg")); });
        openLegMenuOn(2, 24);
        QCOMPARE(footerOfLeg(2), QStringLiteral("0"));
        QCOMPARE(builder().session().leg(2).topRater().value_or(0), 0);
        for (int runner = 1; runner <= 24; ++runner) {
            QCOMPARE(builder().grade(2, runner), std::optional<Grade>());
        }
        QCOMPARE(builder().dollarsToInvest(), 0.0);
        QCOMPARE(builder().forecastRows(), nullptr);
        QCOMPARE(builder().session().leg(3).topRater().value_or(0), 1);
        QCOMPARE(footerOfLeg(3), QStringLiteral("2"));
        doubleClickRunner(*selection, 2, 7);

        // The field size is asked in the spin-box question, which starts at the highest runner.
        NumberDialogHook::setNextAnswer(10);
        whenMenuAppears(
            [](QMenu* menu) { clickAction(menu, QStringLiteral("Select runners 1 to N\u2026")); });
        openLegMenuOn(2, 1);
        QCOMPARE(NumberDialogHook::lastShown()->initial, 7);
        QCOMPARE(NumberDialogHook::lastShown()->minimum, 1);
        QCOMPARE(NumberDialogHook::lastShown()->maximum, 24);
        QCOMPARE(footerOfLeg(2), QStringLiteral("10"));
        for (int runner = 1; runner <= 24; ++runner) {
            const std::optional<Grade> expected = runner == 7    ? std::optional(Grade::A)
                                                  : runner <= 10 ? std::optional(Grade::B)
                                                                 : std::optional<Grade>();
            QCOMPARE(builder().grade(2, runner), expected);
        }

        // Cancelling the question changes nothing.
        NumberDialogHook::setNextAnswer(std::nullopt);
        whenMenuAppears(
            [](QMenu* menu) { clickAction(menu, QStringLiteral("Select runners 1 to N\u2026")); });
        openLegMenuOn(2, 1);
        QCOMPARE(NumberDialogHook::shownCount(), 2);
        QCOMPARE(footerOfLeg(2), QStringLiteral("10"));
    }

    // The whole path from the keyboard: the Menu key on the cursor's cell, the arrow keys, Enter,
    // and the number typed into the real spin box.
    void theLegMenuAndItsQuestionAnswerTheKeyboard() {
        const auto cell = ui::betbuilder::cellOf(3, 14);
        clickCell(*selection, cell.row, cell.column);
        selection->setFocus();
        QString spinName;
        whenMenuAppears([&](QMenu* menu) {
            QCOMPARE(menu->accessibleName(), QStringLiteral("Leg 3"));
            whenModalAppears([&](QWidget* dialog) {
                auto* spin = dialog->findChild<QSpinBox*>();
                QVERIFY(spin != nullptr);
                spinName = spin->accessibleName();
                QTest::keyClicks(spin, QStringLiteral("8"));
                QTest::keyClick(spin, Qt::Key_Return);
            });
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        pressMenuKey(selection);
        QCOMPARE(spinName, QStringLiteral("Runners in the field of leg 3 (1 to 24):"));
        QCOMPARE(footerOfLeg(3), QStringLiteral("8"));
        // The cursor rests on runner 14, now not selected, and shows it.
        QCOMPARE(builder().grade(3, 14), std::optional<Grade>());
        QCOMPARE(builder().highlightColour(), colours::CursorGrey);

        // Shift+F10 opens it too; Escape closes it with nothing done.
        whenMenuAppears([](QMenu* menu) { QTest::keyClick(menu, Qt::Key_Escape); });
        QTest::keyClick(selection, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(footerOfLeg(3), QStringLiteral("8"));
    }

    void noLegMenuOnTheFourthLegOfATreble() {
        clickButton(*window, Control::RBTQTREBLE);
        // Were a menu to open, the click would not return until something closed it.
        bool shown = false;
        QTimer::singleShot(200, this, [&shown] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                shown = true;
                popup->close();
            }
        });
        openLegMenuOn(4, 3);
        QTest::qWait(300);
        QVERIFY(!shown);
        QCOMPARE(builder().session().leg(4).count(), 0);

        whenMenuAppears([](QMenu* menu) { clickAction(menu, QStringLiteral("Select all 24")); });
        openLegMenuOn(3, 3);
        QCOMPARE(footerOfLeg(3), QStringLiteral("24"));
        QCOMPARE(builder().session().leg(4).count(), 0);
    }

    // --- Saving --------------------------------------------------------------------------------

    void saveTabBetsWritesWhatCopyPutsOnTheClipboard() {
        QTemporaryDir dir;
        markWorkedExample(*selection);
        calcWithRowCosting(40);
        calcWithRowCosting(3);
        // A line typed by hand is part of the results text too.
        results->moveCursor(QTextCursor::End);
        QTest::keyClick(results, Qt::Key_Return);
        QTest::keyClicks(results, QStringLiteral("my note"));
        clickButton(*window, Control::ONCOPYBETS);
        const QByteArray copied = QGuiApplication::clipboard()->text().toUtf8();
        QVERIFY(!copied.endsWith("\r\n"));
        QCOMPARE(copied.count("\r\n"), 8);
        QCOMPARE(copied.count('\n'), 8);
        QCOMPARE(shell->statusBar()->currentMessage(), QStringLiteral("9 lines copied"));

        const QString path = dir.filePath(QStringLiteral("bets.txt"));
        FileDialogHook::setNextAnswer(path);
        QStringList texts;
        whenMenuAppears([&texts](QMenu* menu) {
            texts = actionTexts(*menu);
            clickAction(menu, QStringLiteral("Save TAB Bets As\u2026"));
        });
        rightClick(results->viewport(), QPoint(10, 10));
        QVERIFY(texts.size() > 1); // the edit's own commands stay
        QCOMPARE(texts.constLast(), QStringLiteral("Save TAB Bets As\u2026"));
        QCOMPARE(FileDialogHook::lastShown()->caption, QStringLiteral("Save TAB Bets As"));
        // What Copy puts on the clipboard, with a line end after the last line.
        QCOMPARE(readAll(path), copied + "\r\n");
        QVERIFY(readAll(path).endsWith("\r\nmy note\r\n"));
        QCOMPARE(MessageBoxHook::shownCount(), 0);
        QCOMPARE(shell->statusBar()->currentMessage(),
                 QStringLiteral("9 lines saved to ") + QDir::toNativeSeparators(path));

        // From the keyboard, into a place that cannot be written (tests run as root, so a folder
        // that is a regular file): the alert names the file and nothing is left behind.
        const QString bad = path + QStringLiteral("/again.txt");
        FileDialogHook::setNextAnswer(bad);
        MessageBoxHook::setNextAnswer(QMessageBox::Ok);
        whenMenuAppears([](QMenu* menu) {
            QTest::keyClick(menu, Qt::Key_Up);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        results->setFocus();
        pressMenuKey(results);
        const auto alert = MessageBoxHook::lastShown();
        QVERIFY(alert.has_value());
        QCOMPARE(alert->caption, QStringLiteral("Save TAB Bets As"));
        QVERIFY(alert->text.contains(bad));
        // The reason as the system words it ("Not a directory" in English).
        const std::optional<QString> reason = ui::writeFileWhole(bad, "x");
        QVERIFY(reason.has_value());
        QVERIFY(alert->text.endsWith(*reason));
        QCOMPARE(readAll(path), copied + "\r\n");
    }

    void exportTallyWritesTheBetListAsCsv() {
        QTemporaryDir dir;
        // Every runner in every leg, runner 1 the Top Rater: 13,824 + 3 x 12,167 + ... combinations,
        // so the bet list shows thousands separators that the file must not.
        for (int leg = 1; leg <= 4; ++leg) {
            doubleClickRunner(*selection, leg, 1);
            whenMenuAppears([](QMenu* menu) { clickAction(menu, QStringLiteral("Select all 24")); });
            openLegMenuOn(leg, 2);
        }
        clickButton(*window, Control::ONFORECASTCOSTS);
        doubleClickCell(*forecast, 1, 2);
        clickButton(*window, Control::ONCALC);
        QVERIFY(chooseItem(*window->control<QComboBox>(Control::CBXTOTE), QStringLiteral("THE TOTE")));
        QTest::keyClick(window->control<QComboBox>(Control::CBXMEETING), Qt::Key_Down);
        clickButton(*window, Control::RBTTALLWAYS);
        clickButton(*window, Control::ONFORECASTCOSTS);
        doubleClickCell(*forecast, 150, 2);
        clickButton(*window, Control::ONCALC);
        QCOMPARE(builder().BetCounter(), 2);
        QVERIFY(betList->model()->index(1, 1).data().toString().contains(u','));

        const QString path = dir.filePath(QStringLiteral("tally.csv"));
        FileDialogHook::setNextAnswer(path);
        whenMenuAppears([](QMenu* menu) {
            QCOMPARE(
                actionTexts(*menu),
                (QStringList{QStringLiteral("Export Tally As CSV\u2026"), QStringLiteral("What If\u2026"),
                             QStringLiteral("Coverage\u2026"), QStringLiteral("Scratchings\u2026")}));
            clickAction(menu, QStringLiteral("Export Tally As CSV\u2026"));
        });
        rightClick(betList->viewport(), QPoint(5, 5));
        QCOMPARE(FileDialogHook::lastShown()->caption, QStringLiteral("Export Tally As CSV"));
        // Vexter: 13,824 + 13,248 + 12,696 + 12,167 = 51,935 combinations, row 1 costing $519; All
        // Ways: 24^4 = 331,776 combinations at 150%.
        QCOMPARE(betList->model()->index(1, 1).data().toString(), QStringLiteral("497,664.0"));
        QCOMPARE(readAll(path), QByteArray("No.,Invested,Unit/%,Type,Tkt,Tote,Meet,Tkts,Nml $'s,Vext $'s\r\n"
                                           "1,519.0,1.00,Q,V,NSW,AR,4,331776.0,51935.0\r\n"
                                           "2,497664.0,150.00,Q,A,THE TOTE,NR,1,331776.0,0.0\r\n"));
        QCOMPARE(shell->statusBar()->currentMessage(),
                 QStringLiteral("2 bets exported to ") + QDir::toNativeSeparators(path));

        // Shift+F10 on the bet list, and a cancelled question: nothing is written.
        FileDialogHook::setNextAnswer(QString());
        whenMenuAppears([](QMenu* menu) {
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        betList->setFocus();
        QTest::keyClick(betList, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(FileDialogHook::shownCount(), 2);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("tally.csv")});
    }

    // Ctrl+I and Ctrl+G on the bet list open What If… and Coverage… for the bet under its cursor.
    void theBetListAsksWhatTheBetUnderItsCursorPays() {
        markWorkedExample(*selection);
        calcWithRowCosting(40);
        clickButton(*window, Control::RBTTALLWAYS);
        calcWithRowCosting(36);
        betList->setFocus();
        betList->setCurrentCell(2, 1);
        ui::WhatIfHook::setNextAnswer({QStringLiteral("3/7/4/1"), QStringLiteral("10")});
        QTest::keyClick(betList, Qt::Key_I, Qt::ControlModifier);
        const auto whatIf = ui::WhatIfHook::lastShown();
        QVERIFY(whatIf.has_value());
        // All Ways: the one ticket holds all 36 combinations at $36, 100%.
        QCOMPARE(whatIf->lines, QStringList{QStringLiteral("3/7/4/1: ticket 1, 100.00% of $10.00 = $10.00")});
        ui::CoverageHook::setNextAnswer(true);
        betList->setCurrentCell(1, 1);
        QTest::keyClick(betList, Qt::Key_G, Qt::ControlModifier);
        const auto coverage = ui::CoverageHook::lastShown();
        QVERIFY(coverage.has_value());
        QCOMPARE(coverage->tickets.size(), 4); // the Vexter bet's four tickets
    }
};

QTEST_MAIN(TestPunter)
#include "tst_punter.moc"
