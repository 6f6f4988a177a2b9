// What assistive technology learns of the bet builder through Qt's accessibility interfaces: the
// name and role of every control, and what runner, forecast and bet-list cells say. The same tree
// is read over AT-SPI by tests/e2e/betbuilder_atspi.py.

#include "betbuilderdriver.h"
#include "ui/foundation/dialogunits.h"
#include "ui/foundation/messagebox.h"

#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>

using namespace norq;
using namespace norq::testing;

namespace {

QAccessibleInterface* accessibleOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// What a screen reader says for a cell of a grid (1-based row and column).
QString cellWords(NORQBBROWSER& grid, int row, int column) {
    QAccessibleInterface* table = accessibleOf(&grid);
    QAccessibleInterface* cell = table->tableInterface()->cellAt(row - 1, column - 1);
    return cell != nullptr ? cell->text(QAccessible::Name) : QStringLiteral("<no cell>");
}

QString runnerWords(NORQBBROWSER& grid, int leg, int runner) {
    const auto cell = ui::betbuilder::cellOf(leg, runner);
    return cellWords(grid, cell.row, cell.column);
}

} // namespace

class TestBetBuilderAccessible : public QObject, BetBuilderWindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { prepareProgram(); }
    void init() {
        resetMessageBoxes();
        openWindow();
    }
    void cleanup() { closeWindow(); }

    void everyControlHasANameAndItsRole_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        using R = QAccessible::Role;
        const struct {
            const char* control;
            const char* name;
            R role;
        } rows[] = {
            {"GBXTICKETTYPE", "Ticket Type", R::Grouping},
            {"RBTTVEXTER", "Vexter", R::RadioButton},
            {"RBTTALLWAYS", "All Ways", R::RadioButton},
            {"GBXTREBLEORQUADDIE", "Treble or Quaddie", R::Grouping},
            {"RBTQQUADDIE", "Quaddie", R::RadioButton},
            {"RBTQTREBLE", "Treble", R::RadioButton},
            {"BBROWSER1", "Runners", R::Table},
            {"ONCLEARFIRST", "Clear 1st", R::Button},
            {"ONCLEARSECOND", "Clear 2nd", R::Button},
            {"ONCLEARTHIRD", "Clear 3rd", R::Button},
            {"ONCLEARFOURTH", "Clear 4th", R::Button},
            {"CBXTOTE", "Tote", R::ComboBox},
            {"CBXMEETING", "Meeting", R::ComboBox},
            {"ONFORECASTCOSTS", "Forecast Costs", R::Button},
            {"BBFORECASTCOSTS", "ForeCast Costs", R::Table},
            {"ONCALC", "CALC", R::Button},
            {"ONCOPYBETS", "Copy TAB Bets", R::Button},
            {"MLERESULTS", "TAB Bets", R::EditableText},
            {"ONCLEARBETS", "Clear TAB Bets", R::Button},
            {"ONEXIT", "Exit", R::Button},
            {"BBBETLIST", "Bet List", R::Table},
            {"SLEAFTERVEXTER", "After Vexter", R::EditableText},
            {"SLEALLWAYS", "All Ways", R::EditableText},
            {"SLEDOLLARS2INVEST", "$'s To Invest", R::EditableText},
            {"SLEUNITS2INVEST", "Units To Invest", R::EditableText},
            {"GBXFORECASTCOSTS", "Forecast Costs per $1 Unit", R::Grouping},
            {"GBXLEGEND", "Colour Legend for Selections", R::Grouping},
            {"FTNOTSELECTED", "Not Selected", R::StaticText},
            {"FTSELECTED", "Selected", R::StaticText},
            {"FTTOPRATER", "Top Rater", R::StaticText},
            {"FTTOTE", "Tote", R::StaticText},
            {"FTMEETING", "Meeting", R::StaticText},
            {"FTALLWAYS", "All Ways", R::StaticText},
            {"FTAFTERVEXTER", "After Vexter", R::StaticText},
            {"FTDOLLS2INVEST", "$'s To Invest", R::StaticText},
            {"FTUNITS2INVEST", "Units To Invest", R::StaticText},
            {"FTLEG1", "Ist Leg", R::StaticText},
            {"FTLEG2", "2nd Leg", R::StaticText},
            {"FTLEG3", "3rd Leg", R::StaticText},
            {"FTLEG4", "4th Leg", R::StaticText},
            {"ONCLEARTALLY", "Clear Tally", R::Button},
        };
        for (const auto& r : rows) {
            QTest::newRow(r.control) << QString::fromLatin1(r.name) << static_cast<int>(r.role);
        }
    }
    void everyControlHasANameAndItsRole() {
        QFETCH(QString, name);
        QFETCH(int, role);
        QWidget* control = window->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(control != nullptr);
        QAccessibleInterface* accessible = accessibleOf(control);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QCOMPARE(static_cast<int>(accessible->role()), role);
    }

    void labelledControlsFollowTheirLabel() {
        // The chooser's value is its current item, not its name.
        QCOMPARE(
            accessibleOf(window->findChild<QWidget*>(QStringLiteral("CBXTOTE")))->text(QAccessible::Value),
            QStringLiteral("NSW"));
        // The units edit takes the units caption as it changes with a forecast.
        spaceRunner(*selection, 1, 1);
        doubleClickRunner(*selection, 1, 2);
        for (int leg = 2; leg <= 4; ++leg) {
            spaceRunner(*selection, leg, 1);
            doubleClickRunner(*selection, leg, 2);
        }
        clickButton(*window, "ONFORECASTCOSTS");
        auto* caption = window->findChild<QLabel*>(QStringLiteral("FTUNITS2INVEST"));
        QVERIFY(caption->text() != QStringLiteral("Units To Invest"));
        QCOMPARE(accessibleOf(window->findChild<QWidget*>(QStringLiteral("SLEUNITS2INVEST")))
                     ->text(QAccessible::Name),
                 caption->text());
        // A two-line caption is named on one line.
        QVERIFY(window->findChild<QPushButton*>(QStringLiteral("ONFORECASTCOSTS"))->text().contains(u'\n'));
    }

    void runnerCellsSayLegRunnerAndState() {
        QCOMPARE(runnerWords(*selection, 2, 7), QStringLiteral("Leg 2 runner 7, Not Selected"));
        QCOMPARE(runnerWords(*selection, 4, 24), QStringLiteral("Leg 4 runner 24, Not Selected"));
        spaceRunner(*selection, 2, 7);
        QCOMPARE(runnerWords(*selection, 2, 7), QStringLiteral("Leg 2 runner 7, Selected"));
        doubleClickRunner(*selection, 2, 7);
        QCOMPARE(runnerWords(*selection, 2, 7), QStringLiteral("Leg 2 runner 7, Top Rater"));
        QCOMPARE(runnerWords(*selection, 2, 19), QStringLiteral("Leg 2 runner 19, Not Selected"));
        QCOMPARE(cellWords(*selection, 1, 1), QString()); // a blank column between legs says nothing
    }

    void forecastRowsSayCostAndPercentageBetListCellsTheirColumn() {
        markWorkedExample(*selection);
        QVERIFY(
            chooseItem(*window->findChild<QComboBox*>(QStringLiteral("CBXMEETING")), QStringLiteral("MR")));
        clickButton(*window, "ONFORECASTCOSTS");
        NORQBBROWSER* forecast = gridOf(*window, "BBFORECASTCOSTS");
        const int row = forecastRowCosting(*forecast, 40);
        QVERIFY(row > 0);
        QCOMPARE(cellWords(*forecast, row, 1), QStringLiteral("$40, 125.00%"));
        QCOMPARE(cellWords(*forecast, row, 2), QStringLiteral("$40, 125.00%"));
        doubleClickCell(*forecast, row, 2);
        clickButton(*window, "ONCALC");
        NORQBBROWSER* betList = gridOf(*window, "BBBETLIST");
        QCOMPARE(cellWords(*betList, 1, 1), QStringLiteral("No. 1"));
        QCOMPARE(cellWords(*betList, 1, 2), QStringLiteral("Invested 40.0"));
        QCOMPARE(cellWords(*betList, 1, 6), QStringLiteral("Tote NSW"));
        QCOMPARE(cellWords(*betList, 1, 7), QStringLiteral("Meet MR"));
    }
};

QTEST_MAIN(TestBetBuilderAccessible)
#include "tst_betbuilder_accessible.moc"
