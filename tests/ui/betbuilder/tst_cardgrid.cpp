// Both bet builder windows with a race card open: the runners' names and prices in the selection
// grid, scratched runners and runners outside the field refused, the chance to collect in the
// status bar, and the marks of runners a reloaded card scratches taken off and the tally's bets that
// hold them reported.
#include "betbuilderdriver.h"

#include "app/app.h"
#include "app/norqwindow.h"
#include "app/shellstatusbar.h"
#include "ui/graded/selectionmodel.h"
#include "ui/graded/wingraded.h"
#include "ui/raceday/raceday.h"
#include "ui/shared/gradelook.h"
#include "ui/shared/qcolour.h"

#include <QFile>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace norq;
using namespace norq::testing;
using norq::app::ShellWindow;
using norq::graded::GradedWindow;
using norq::ui::MessageBoxHook;

namespace {

// Races 5 to 8 of eight runners at $8 each, but race 7 has six and runner 2 of race 6 is
// scratched (so is whatever `scratched` names, "race:runner"): every runner's chance is one over
// its race's runners left.
QByteArray cardJson(const QStringList& scratched = {}) {
    QStringList races;
    for (int race = 5; race <= 8; ++race) {
        QStringList runners;
        for (int number = 1; number <= (race == 7 ? 6 : 8); ++number) {
            const bool out = (race == 6 && number == 2) ||
                             scratched.contains(QStringLiteral("%1:%2").arg(race).arg(number));
            runners << QStringLiteral(R"({"number": %1, "name": "Horse %2-%1", "price": 8%3})")
                           .arg(number)
                           .arg(race)
                           .arg(out ? QStringLiteral(R"(, "scratched": true)") : QString());
        }
        races << QStringLiteral(R"({"race": %1, "runners": [%2]})").arg(race).arg(runners.join(u','));
    }
    return QStringLiteral(R"({"meeting": "MR", "date": "2026-12-12", "races": [%1]})")
        .arg(races.join(u','))
        .toUtf8();
}

// All Ways on runners 1 to 4 of legs 1, 3 and 4 and runners 1, 3, 4, 5 of leg 2 collects
// 1/2 * 4/7 * 4/6 * 1/2 of the time.
constexpr int Marks[4][4] = {{1, 2, 3, 4}, {1, 3, 4, 5}, {1, 2, 3, 4}, {1, 2, 3, 4}};
const QString Chance = QStringLiteral("Chance to collect 9.5%");

} // namespace

class TestCardGrid : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<ShellWindow> shell_;
    QString path_;

    void writeCard(const QByteArray& text) {
        QFile file(path_);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(text), text.size());
    }
    // Reads the card again with runner 3 of race 5 scratched: one runner newly scratched, which
    // the window's one bet in its tally holds.
    void reloadScratchingLegOneRunnerThree(const QWidget& window) {
        writeCard(cardJson({QStringLiteral("5:3")}));
        const ui::RaceDay::Reloaded reloaded = shell_->raceDay()->reload();
        QCOMPARE(reloaded.refusal, std::string());
        QCOMPARE(reloaded.unmarked, (std::vector<ScratchedMark>{{1, 3, "Horse 5-3"}}));
        QCOMPARE(reloaded.affected,
                 (std::vector<AffectedBet>{{window.windowTitle().toStdString(), 1, 1, 3, "Horse 5-3"}}));
    }
    QString note() const { return shell_->shellStatusBar()->note(); }
    QString message() const { return shell_->statusBar()->currentMessage(); }

private slots:
    void initTestCase() {
        norq::app::App::applyConventions();
        prepareProgram();
        graded::registerGradedWindow();
        QVERIFY(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("card.json"));
    }

    void init() {
        shell_ = std::make_unique<ShellWindow>();
        shell_->resize(1200, 800);
        shell_->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell_.get()));
        writeCard(cardJson());
        shell_->raceDay()->open(readRaceCard(path_.toStdString()), path_, 5);
    }

    void cleanup() {
        MessageBoxHook::setNextAnswer(QMessageBox::Yes);
        shell_.reset();
        MessageBoxHook::clearNextAnswer();
    }

    void betBuilderWindow() {
        QVERIFY(shell_->RunCommand(QStringLiteral("WINQUADDIE")));
        auto* window = qobject_cast<BetBuilderWindow*>(shell_->GetChildWindows().back());
        QVERIFY(window != nullptr);
        CursorGrid& grid = *gridOf(*window, Control::BBROWSER1);
        const auto cell = [&grid](int leg, int runner) {
            const auto at = ui::betbuilder::cellOf(leg, runner);
            return grid.model()->index(at.row - 1, at.column - 1);
        };
        QCOMPARE(cell(2, 7).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Leg 2 runner 7, Horse 6-7, $8.00, Not Selected"));
        QCOMPARE(cell(2, 7).data(Qt::ToolTipRole), cell(2, 7).data(Qt::AccessibleTextRole));
        QCOMPARE(cell(2, 2).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Leg 2 runner 2, Horse 6-2, $8.00, scratched"));
        QCOMPARE(cell(2, 2).data(Qt::BackgroundRole).value<QColor>(), qcolour(ScratchedLook.background));
        QCOMPARE(cell(3, 7).data(Qt::DisplayRole).toString(), QString());
        QCOMPARE(cell(3, 7).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Leg 3 runner 7, not in the field"));

        // The space bar and a double click on a scratched runner or one outside the field mark
        // nothing; the status bar says why.
        spaceRunner(grid, 2, 2);
        QCOMPARE(message(), QStringLiteral("runner 2 of leg 2 (race 6) is scratched"));
        doubleClickRunner(grid, 3, 7);
        QCOMPARE(message(), QStringLiteral("race 7 has no runner 7"));
        QVERIFY(window->builder().session().leg(2).count() == 0 &&
                window->builder().session().leg(3).count() == 0);

        window->control<QRadioButton>(Control::RBTTALLWAYS)->click();
        for (int leg = 1; leg <= 4; ++leg) {
            for (const int runner : Marks[leg - 1]) {
                spaceRunner(grid, leg, runner);
            }
        }
        QCOMPARE(note(), Chance);
        // Each forecast row's tool-tip gives the split, then the chance.
        window->control<QPushButton>(Control::ONFORECASTCOSTS)->click();
        const QString tip = gridOf(*window, Control::BBFORECASTCOSTS)
                                ->model()
                                ->index(199, 0)
                                .data(Qt::ToolTipRole)
                                .toString();
        QVERIFY2(tip.startsWith(QStringLiteral("Tickets: ")) && tip.endsWith(u'\n' + Chance),
                 qPrintable(tip));

        window->builder().session().chooseMeeting(1);
        window->builder().takeForecastRow(100);
        window->control<QPushButton>(Control::ONCALC)->click();
        QCOMPARE(window->builder().tally().size(), std::size_t{1});
        reloadScratchingLegOneRunnerThree(*window);
        QVERIFY(!window->builder().grade(1, 3));
        QCOMPARE(window->builder().session().leg(1).count(), 3);
        QCOMPARE(note(), QStringLiteral("Chance to collect 8.2%")); // 3/7 * 4/7 * 4/6 * 1/2
    }

    void gradedWindow() {
        QVERIFY(shell_->RunCommand(QStringLiteral("WINGRADED")));
        auto* window = qobject_cast<GradedWindow*>(shell_->GetChildWindows().back());
        QVERIFY(window != nullptr);
        QTableView* grid = window->selectionGrid();
        const graded::SelectionModel& model = *window->selectionModel();
        const auto keyOn = [grid, &model](int leg, int runner, Qt::Key key) {
            grid->setCurrentIndex(model.cellOf(leg, runner));
            QTest::keyClick(grid, key);
        };
        QCOMPARE(model.cellOf(2, 7).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Leg 2 runner 7, Horse 6-7, $8.00, Not Selected"));
        QCOMPARE(model.cellOf(2, 2).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Leg 2 runner 2, Horse 6-2, $8.00, scratched"));
        QCOMPARE(model.cellOf(2, 2).data(Qt::BackgroundRole).value<QColor>(),
                 qcolour(ScratchedLook.background));
        QVERIFY(!model.cellOf(3, 7).data(Qt::DisplayRole).isValid());

        keyOn(2, 2, Qt::Key_A);
        QCOMPARE(message(), QStringLiteral("runner 2 of leg 2 (race 6) is scratched"));
        keyOn(3, 8, Qt::Key_Space);
        QCOMPARE(message(), QStringLiteral("race 7 has no runner 8"));
        QCOMPARE(window->builder().leg(2).count() + window->builder().leg(3).count(), 0);

        // With no A runner asked for, the structure covers every combination: the same bet as
        // the bet builder's All Ways, the same chance.
        window->findChild<QSpinBox*>(QStringLiteral("SPNATLEASTA"))->setValue(0);
        for (int leg = 1; leg <= 4; ++leg) {
            for (const int runner : Marks[leg - 1]) {
                keyOn(leg, runner, Qt::Key_B);
            }
        }
        QCOMPARE(note(), Chance);
        window->forecastCosts();
        const QString tip = window->findChild<QTableView*>(QStringLiteral("BBFORECASTCOSTS"))
                                ->model()
                                ->index(199, 0)
                                .data(Qt::ToolTipRole)
                                .toString();
        QVERIFY2(tip.startsWith(QStringLiteral("Tickets: ")) && tip.endsWith(u'\n' + Chance),
                 qPrintable(tip));

        window->builder().chooseMeeting(1);
        window->builder().takeForecastRow(100);
        window->calculate();
        QCOMPARE(window->builder().tally().size(), std::size_t{1});
        reloadScratchingLegOneRunnerThree(*window);
        QVERIFY(!window->builder().leg(1).marked(3));
        QCOMPARE(note(), QStringLiteral("Chance to collect 8.2%"));
    }
};

QTEST_MAIN(TestCardGrid)
#include "tst_cardgrid.moc"
