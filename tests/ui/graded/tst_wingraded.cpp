// The graded bet builder window with real key and mouse events: the selection grid's model and its
// cell mapping, grading by keys and by double click, the context menus the bet builder has too, and
// the tally's payoff dialogs by key and menu.
#include "engine/ticketsplit.h"
#include "ui/foundation/contrast.h"
#include "ui/foundation/filedialog.h"
#include "ui/foundation/messagebox.h"
#include "ui/foundation/numberdialog.h"
#include "ui/graded/gradedmodels.h"
#include "ui/graded/selectionmodel.h"
#include "ui/graded/wingraded.h"
#include "ui/payoff/payoffdialogs.h"
#include "ui/shared/cardrunner.h"
#include "ui/shared/commandtexts.h"
#include "ui/support/modal.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

using namespace norq;
using namespace norq::graded;

class TestWinGraded : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<GradedWindow> window_;

    QString spoken(int leg, int runner) const {
        const SelectionModel& model = *window_->selectionModel();
        return model.data(model.cellOf(leg, runner), Qt::AccessibleTextRole).toString();
    }
    void keyOn(int leg, int runner, Qt::Key key) {
        QTableView* grid = window_->selectionGrid();
        grid->setCurrentIndex(window_->selectionModel()->cellOf(leg, runner));
        QTest::keyClick(grid, key);
    }
    QPushButton* button(const char* name) const {
        return window_->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Opens the control's context menu with Shift+F10 and chooses the item by the keyboard; the
    // menu's accessible name and items as shown (a separator as "").
    QStringList menuByKey(QWidget* control, const QString& item) {
        QStringList shown;
        testing::whenPopupAppears([&](QWidget* popup) {
            auto* menu = qobject_cast<QMenu*>(popup);
            shown << menu->accessibleName();
            for (QAction* action : menu->actions()) {
                shown << (action->text() + u' ' + action->shortcut().toString()).trimmed();
                if (action->text() == item) {
                    menu->setActiveAction(action);
                }
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        control->setFocus();
        QTest::keyClick(control, Qt::Key_F10, Qt::ShiftModifier);
        return shown;
    }
    static QByteArray fileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init() {
        window_ = std::make_unique<GradedWindow>();
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->activateWindow();
    }
    void cleanup() {
        ui::MessageBoxHook::setNextAnswer(QMessageBox::Yes); // the question before closing with bets
        window_.reset();
        ui::MessageBoxHook::clearNextAnswer();
    }

    // Every runner has one cell and every cell but the gaps one runner; the model passes Qt's checks.
    void everyRunnerHasItsOwnCell() {
        SelectionModel& model = *window_->selectionModel();
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSet<QPair<int, int>> cells;
        for (int leg = 1; leg <= 4; ++leg) {
            for (int runner = 1; runner <= MaxRunners; ++runner) {
                const QModelIndex cell = model.cellOf(leg, runner);
                QVERIFY(cell.isValid());
                QCOMPARE(SelectionModel::runnerAt(cell), (RunnerCell{leg, runner}));
                cells.insert({cell.row(), cell.column()});
            }
        }
        QCOMPARE(cells.size(), 4 * MaxRunners);
        int gaps = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            for (int column = 0; column < model.columnCount(); ++column) {
                if (!cells.contains({row, column})) {
                    ++gaps;
                    QVERIFY(!SelectionModel::runnerAt(model.index(row, column)));
                    QCOMPARE(model.flags(model.index(row, column)), Qt::NoItemFlags);
                }
            }
        }
        QCOMPARE(gaps, 3 * RunnerGrid::Rows);
    }

    void keysAndDoubleClicksGrade() {
        QCOMPARE(spoken(2, 7), QStringLiteral("Leg 2 runner 7, Not Selected"));
        keyOn(2, 7, Qt::Key_A);
        QCOMPARE(spoken(2, 7), QStringLiteral("Leg 2 runner 7, grade A"));
        keyOn(2, 7, Qt::Key_Space);
        QCOMPARE(spoken(2, 7), QStringLiteral("Leg 2 runner 7, Not Selected"));
        keyOn(2, 7, Qt::Key_Space);
        QCOMPARE(spoken(2, 7), QStringLiteral("Leg 2 runner 7, grade B"));
        keyOn(3, 20, Qt::Key_C);
        QCOMPARE(spoken(3, 20), QStringLiteral("Leg 3 runner 20, grade C"));
        keyOn(3, 20, Qt::Key_Delete);
        QCOMPARE(spoken(3, 20), QStringLiteral("Leg 3 runner 20, Not Selected"));

        // A double click on runner 7 of leg 2 (now B) makes it A.
        QTableView* grid = window_->selectionGrid();
        const QPoint at = grid->visualRect(window_->selectionModel()->cellOf(2, 7)).center();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(spoken(2, 7), QStringLiteral("Leg 2 runner 7, grade A"));
        // The arrows pass over the gap between legs: right from runner 19 of leg 1 is runner 7 of leg 2.
        grid->setCurrentIndex(window_->selectionModel()->cellOf(1, 19));
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(SelectionModel::runnerAt(grid->currentIndex()), (RunnerCell{2, 7}));
    }

    // With a card the structure panel gives the bet's chance to collect and each ticket's in a
    // column of its own; without one neither shows. Every runner of the four races is priced $5, so
    // a ticket's chance is its combinations over 4^4; one price missing makes them all unknown.
    void structurePanelShowsTheChances() {
        TicketModel& tickets = *window_->ticketModel();
        QCOMPARE(tickets.columnCount(), static_cast<int>(TicketModel::Chance));
        const auto race = [](int number, bool priced) {
            Race r{number, {}, std::nullopt, {}};
            for (int runner = 1; runner <= 4; ++runner) {
                r.runners.push_back({runner, "R" + std::to_string(runner),
                                     priced || runner < 4 ? std::optional(5.0) : std::nullopt});
            }
            return r;
        };
        window_->builder().setRaces({race(5, true), race(6, true), race(7, true), race(8, true)});
        for (int leg = 1; leg <= 4; ++leg) {
            keyOn(leg, 1, Qt::Key_A);
            keyOn(leg, 2, Qt::Key_Space);
        }
        QCOMPARE(tickets.columnCount(), static_cast<int>(TicketModel::ColumnCount));
        QCOMPARE(tickets.headerData(TicketModel::Chance, Qt::Horizontal).toString(),
                 QStringLiteral("Chance"));
        QVERIFY2(window_->coverText().endsWith(QStringLiteral("the fewest\nChance to collect 5.9%")),
                 qPrintable(window_->coverText())); // 15 of 256
        for (int row = 0; row < tickets.rowCount(); ++row) {
            const double combinations = tickets.index(row, TicketModel::Combinations).data().toDouble();
            const QString chance = ui::chanceText(combinations / 256.0);
            QCOMPARE(tickets.index(row, TicketModel::Chance).data().toString(), chance);
            QVERIFY(tickets.ticketWords(row).endsWith(QStringLiteral("; chance ") + chance));
        }
        window_->builder().setRaces({race(5, true), race(6, false), race(7, true), race(8, true)});
        keyOn(1, 3, Qt::Key_Space);
        keyOn(1, 3, Qt::Key_Delete);
        QVERIFY(window_->coverText().endsWith(QStringLiteral("Chance to collect unknown")));
        QCOMPARE(tickets.index(0, TicketModel::Chance).data().toString(), QStringLiteral("unknown"));
    }

    // A bet calculated by the buttons, then What If by key and Coverage from the tally's menu.
    void tallyOpensThePayoffDialogs() {
        for (int leg = 1; leg <= 4; ++leg) {
            keyOn(leg, 1, Qt::Key_A);
            keyOn(leg, 2, Qt::Key_Space);
        }
        QVERIFY(window_->coverText().contains(QStringLiteral("Combinations covered: 15 of 16")));
        QVERIFY(window_->coverText().endsWith(QStringLiteral("Tickets: 4, the fewest")));
        QCOMPARE(window_->ticketModel()->rowCount(), 4);
        window_->builder().chooseMeeting(1);
        QTest::mouseClick(button("ONFORECASTCOSTS"), Qt::LeftButton);
        // A double click on a forecast row takes its stake: row 100 buys 100%, $15.
        QTableView* forecast = window_->control<QTableView>(Control::BBFORECASTCOSTS);
        const QModelIndex row100 = forecast->model()->index(99, 0);
        forecast->scrollTo(row100);
        QTest::mouseDClick(forecast->viewport(), Qt::LeftButton, {}, forecast->visualRect(row100).center());
        QCOMPARE(window_->builder().dollars(), 15.0);
        auto* dollars = window_->control<QLineEdit>(Control::SLEDOLLARS2INVEST);
        dollars->setFocus();
        dollars->selectAll(); // the row's $15 gives way to a stake typed
        QTest::keyClicks(dollars, QStringLiteral("30"));
        QTest::keyClick(dollars, Qt::Key_Return);
        QCOMPARE(window_->ticketModel()->index(0, TicketModel::Stake).data().toString(),
                 QStringLiteral("$16"));
        QTest::mouseClick(button("ONCALC"), Qt::LeftButton);
        QCOMPARE(window_->builder().tally().size(), 1U);
        QCOMPARE(window_->resultsText().split(QStringLiteral("\r\n")).size(), 4);

        ui::WhatIfHook::resetHistory();
        ui::WhatIfHook::setNextAnswer({QStringLiteral("1/1/1/1"), QString()});
        window_->tallyView()->setFocus();
        QTest::keyClick(window_->tallyView(), Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(ui::WhatIfHook::shownCount(), 1);
        QCOMPARE(ui::WhatIfHook::lastShown()->lines.size(), 1);

        ui::CoverageHook::resetHistory();
        ui::CoverageHook::setNextAnswer(true);
        const QStringList items = menuByKey(window_->tallyView(), QString::fromUtf8(norq::ui::CoverageText));
        QTRY_COMPARE(ui::CoverageHook::shownCount(), 1);
        QCOMPARE(items,
                 (QStringList{QStringLiteral("Bet List"), QStringLiteral("Export Tally As CSV…"), QString(),
                              QStringLiteral("What If… Ctrl+I"), QStringLiteral("Coverage… Ctrl+G"),
                              QStringLiteral("Scratchings… Ctrl+K")}));
        QCOMPARE(ui::CoverageHook::lastShown()->tickets.size(), 4);
    }

    // The bet builder's other commands, each by key: the leg's menu, the forecast's type-ahead and
    // the split each row would make (its tool-tip, F2), Save TAB Bets As… and Export Tally As CSV….
    void menusCarryTheBetBuildersCommands() {
        QTableView* grid = window_->selectionGrid();
        keyOn(2, 3, Qt::Key_A);
        keyOn(2, 9, Qt::Key_C);
        ui::NumberDialogHook::resetHistory();
        ui::NumberDialogHook::setNextAnswer(6);
        QCOMPARE(menuByKey(grid, norq::ui::selectRunnersText()).constFirst(), QStringLiteral("Leg 2"));
        QCOMPARE(ui::NumberDialogHook::lastShown()->initial, 9); // the leg's highest marked runner
        // A field of 6: the A keeps its grade, the others up to 6 are B, the C above 6 is gone.
        const Leg& leg2 = window_->builder().leg(2);
        QCOMPARE(runnerList(leg2.runners()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(runnerList(leg2.graded(Grade::A)), std::vector<int>{3});
        menuByKey(grid, QString::fromLatin1(norq::ui::ClearLegText));
        QVERIFY(window_->builder().leg(2).empty());

        for (int leg = 1; leg <= 4; ++leg) {
            keyOn(leg, 1, Qt::Key_A);
            keyOn(leg, 2, Qt::Key_Space);
            keyOn(leg, 3, Qt::Key_C);
        }
        window_->builder().chooseMeeting(1);
        QTest::mouseClick(button("ONFORECASTCOSTS"), Qt::LeftButton);
        auto* forecast = window_->control<QTableView>(Control::BBFORECASTCOSTS);
        const QModelIndex row = forecast->model()->index(150, ForecastModel::Cost);
        const QString tip = row.data(Qt::ToolTipRole).toString();
        forecast->setFocus();
        // Digits go to the first row that costs at least that many dollars.
        QTest::keyClicks(forecast, QStringLiteral("40"));
        const auto& rows = window_->builder().forecastRows();
        const auto at = static_cast<std::size_t>(forecast->currentIndex().row());
        QVERIFY(at > 0 && rows[at].cost >= 40.0 && rows[at - 1].cost < 40.0);
        forecast->setCurrentIndex(row);
        QTest::keyClick(forecast, Qt::Key_F2);
        QTRY_COMPARE(QToolTip::text(), tip);
        QTest::keyClick(forecast, Qt::Key_Return);
        QTest::mouseClick(button("ONCALC"), Qt::LeftButton);
        QCOMPARE(window_->builder().tally().size(), 1U);
        // The tool-tip foretold the stakes CALC wrote.
        QCOMPARE(tip, QString::fromStdString(
                          ticketPreview(window_->builder().tally().bet(1).placed.split.stakes)));

        QTemporaryDir dir;
        const QString bets = dir.filePath(QStringLiteral("bets.txt"));
        ui::FileDialogHook::setNextAnswer(bets);
        auto* results = window_->control<QPlainTextEdit>(Control::MLERESULTS);
        QCOMPARE(menuByKey(results, QString::fromUtf8(norq::ui::SaveTabBetsText)).constFirst(),
                 QStringLiteral("Results"));
        QCOMPARE(fileBytes(bets), window_->resultsText().toUtf8() + "\r\n");

        const QString tally = dir.filePath(QStringLiteral("tally.csv"));
        ui::FileDialogHook::setNextAnswer(tally);
        menuByKey(window_->tallyView(), QString::fromUtf8(norq::ui::ExportTallyText));
        const QList<QByteArray> lines = fileBytes(tally).split('\n');
        QCOMPARE(lines.size(), 3); // the captions, the bet, and nothing after the last line end
        QVERIFY(lines[1].startsWith("1," + QByteArray::number(window_->builder().tally().total()) + ','));

        // With the tally cleared the results box still holds the bet slips: closing asks first.
        ui::MessageBoxHook::setNextAnswer(QMessageBox::Yes);
        QTest::mouseClick(button("ONCLEARTALLY"), Qt::LeftButton);
        QVERIFY(window_->builder().tally().empty());
        ui::MessageBoxHook::setNextAnswer(QMessageBox::No);
        QVERIFY(!window_->close());
        QCOMPARE(ui::MessageBoxHook::lastShown()->caption, QStringLiteral("Close Program"));
    }

    // Under a dark Fusion palette every grade's cell is painted in its own pair of colours, which
    // read, and so is every legend entry. NORQ_GRADED_SCREENSHOT names a file for a grab.
    void darkPaletteKeepsEveryGradeReadable() {
        const QPalette light = QApplication::palette();
        QApplication::setStyle(QStringLiteral("Fusion"));
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(45, 45, 48));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        dark.setColor(QPalette::Button, QColor(60, 60, 64));
        dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
        QApplication::setPalette(dark);
        keyOn(1, 1, Qt::Key_A);
        keyOn(1, 2, Qt::Key_B);
        keyOn(1, 3, Qt::Key_C);
        window_->selectionGrid()->setCurrentIndex(window_->selectionModel()->cellOf(4, 24));
        QApplication::processEvents();

        const QImage grab = window_->grab().toImage();
        const SelectionModel& model = *window_->selectionModel();
        QTableView* grid = window_->selectionGrid();
        for (int runner = 1; runner <= 4; ++runner) {
            const QModelIndex cell = model.cellOf(1, runner);
            const auto text = model.data(cell, Qt::ForegroundRole).value<QColor>();
            const auto background = model.data(cell, Qt::BackgroundRole).value<QColor>();
            QVERIFY(ui::contrastRatio(text, background) >= ui::MinimumContrast);
            const QPoint corner = grid->viewport()->mapTo(window_.get(), grid->visualRect(cell).topLeft());
            QCOMPARE(grab.pixelColor(corner + QPoint(3, 3)), background);
        }
        int legends = 0;
        for (QLabel* label : window_->findChildren<QLabel*>()) {
            if (label->autoFillBackground()) {
                ++legends;
                const QPalette& p = label->palette();
                QVERIFY2(ui::contrastRatio(p.color(QPalette::WindowText), p.color(QPalette::Window)) >=
                             ui::MinimumContrast,
                         qPrintable(label->text()));
            }
        }
        QCOMPARE(legends, 4);
        if (const QString shot = qEnvironmentVariable("NORQ_GRADED_SCREENSHOT"); !shot.isEmpty()) {
            grab.save(shot);
        }
        QApplication::setPalette(light);
    }
};

QTEST_MAIN(TestWinGraded)
#include "tst_wingraded.moc"
