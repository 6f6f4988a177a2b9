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

// Asks Qt for the accessibility interface of the object, as a screen reader would see it.
QAccessibleInterface* accessibleOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// What a screen reader says for a cell of a grid (1-based row and column).
QString cellWords(CursorGrid& grid, int row, int column) {
    QAccessibleInterface* table = accessibleOf(&grid);
    // cellAt counts from 0, so the 1-based row and column drop by one.
    QAccessibleInterface* cell = table->tableInterface()->cellAt(row - 1, column - 1);
    // The "<no cell>" marker makes a missing cell fail the comparison instead of being
    // dereferenced.
    return cell != nullptr ? cell->text(QAccessible::Name) : QStringLiteral("<no cell>");
}

QString runnerWords(CursorGrid& grid, int leg, int runner) {
    // cellOf maps a leg and runner to their row and column in the runner grid.
    const auto cell = ui::betbuilder::cellOf(leg, runner);
    return cellWords(grid, cell.row, cell.column);
}

} // namespace

// prepareProgram runs once; each test then starts from reset message boxes and a newly opened
// window, which cleanup closes, so no marks carry between tests.
class TestBetBuilderAccessible : public QObject, BetBuilderWindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { prepareProgram(); }
    void init() {
        resetMessageBoxes();
        openWindow();
    }
    void cleanup() { closeWindow(); }

    // One data row per control, named after its control spec. Control and role are stored as int
    // so that QFETCH can read them back.
    void everyControlHasANameAndItsRole_data() {
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        using R = QAccessible::Role;
        const struct {
            Control control;
            const char* name;
            R role;
        } rows[] = {
            {Control::GBXTICKETTYPE, "Ticket Type", R::Grouping},
            {Control::RBTTVEXTER, "Vexter", R::RadioButton},
            {Control::RBTTALLWAYS, "All Ways", R::RadioButton},
            {Control::GBXTREBLEORQUADDIE, "Treble or Quaddie", R::Grouping},
            {Control::RBTQQUADDIE, "Quaddie", R::RadioButton},
            {Control::RBTQTREBLE, "Treble", R::RadioButton},
            {Control::BBROWSER1, "Runners", R::Table},
            {Control::ONCLEARFIRST, "Clear 1st", R::Button},
            {Control::ONCLEARSECOND, "Clear 2nd", R::Button},
            {Control::ONCLEARTHIRD, "Clear 3rd", R::Button},
            {Control::ONCLEARFOURTH, "Clear 4th", R::Button},
            {Control::CBXTOTE, "Tote", R::ComboBox},
            {Control::CBXMEETING, "Meeting", R::ComboBox},
            {Control::ONFORECASTCOSTS, "Forecast Costs", R::Button},
            {Control::BBFORECASTCOSTS, "ForeCast Costs", R::Table},
            {Control::ONCALC, "CALC", R::Button},
            {Control::ONCOPYBETS, "Copy TAB Bets", R::Button},
            {Control::MLERESULTS, "TAB Bets", R::EditableText},
            {Control::ONCLEARBETS, "Clear TAB Bets", R::Button},
            {Control::ONEXIT, "Exit", R::Button},
            {Control::BBBETLIST, "Bet List", R::Table},
            {Control::SLEAFTERVEXTER, "After Vexter", R::EditableText},
            {Control::SLEALLWAYS, "All Ways", R::EditableText},
            {Control::SLEDOLLARS2INVEST, "$'s To Invest", R::EditableText},
            {Control::SLEUNITS2INVEST, "Units To Invest", R::EditableText},
            {Control::GBXFORECASTCOSTS, "Forecast Costs per $1 Unit", R::Grouping},
            {Control::GBXLEGEND, "Colour Legend for Selections", R::Grouping},
            {Control::FTNOTSELECTED, "Not Selected", R::StaticText},
            {Control::FTSELECTED, "Selected", R::StaticText},
            {Control::FTTOPRATER, "Top Rater", R::StaticText},
            {Control::FTTOTE, "Tote", R::StaticText},
            {Control::FTMEETING, "Meeting", R::StaticText},
            {Control::FTALLWAYS, "All Ways", R::StaticText},
            {Control::FTAFTERVEXTER, "After Vexter", R::StaticText},
            {Control::FTDOLLS2INVEST, "$'s To Invest", R::StaticText},
            {Control::FTUNITS2INVEST, "Units To Invest", R::StaticText},
            {Control::FTLEG1, "Ist Leg", R::StaticText},
            {Control::FTLEG2, "2nd Leg", R::StaticText},
            {Control::FTLEG3, "3rd Leg", R::StaticText},
            {Control::FTLEG4, "4th Leg", R::StaticText},
            {Control::ONCLEARTALLY, "Clear Tally", R::Button},
        };
        for (const auto& r : rows) {
            QTest::newRow(ui::controlSpec(r.control).name)
                << static_cast<int>(r.control) << QString::fromLatin1(r.name) << static_cast<int>(r.role);
        }
    }
    // Finds the control's widget and compares the accessible name and role a screen reader reports
    // for it.
    void everyControlHasANameAndItsRole() {
        QFETCH(int, control);
        QFETCH(QString, name);
        QFETCH(int, role);
        QWidget* widget = window->control(static_cast<Control>(control));
        QVERIFY(widget != nullptr);
        QAccessibleInterface* accessible = accessibleOf(widget);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QCOMPARE(static_cast<int>(accessible->role()), role);
    }

    // The Tote chooser is expected to start on NSW.
    void labelledControlsFollowTheirLabel() {
        // The chooser's value is its current item, not its name.
        QCOMPARE(accessibleOf(window->control<QWidget>(Control::CBXTOTE))->text(QAccessible::Value),
                 QStringLiteral("NSW"));
        // The units edit takes the units caption as it changes with a forecast.
        spaceRunner(*selection, 1, 1);
        // A double click takes runner 2 from Not Selected to Top Rater, so every leg gets one
        // Selected runner and one Top Rater, and the forecast succeeds and rewrites the units
        // caption.
        doubleClickRunner(*selection, 1, 2);
        for (int leg = 2; leg <= 4; ++leg) {
            spaceRunner(*selection, leg, 1);
            doubleClickRunner(*selection, leg, 2);
        }
        clickButton(*window, Control::ONFORECASTCOSTS);
        auto* caption = window->control<QLabel>(Control::FTUNITS2INVEST);
        QVERIFY(caption->text() != QStringLiteral("Units To Invest"));
        // The edit's accessible name follows the changed caption, not the caption's starting text.
        QCOMPARE(accessibleOf(window->control<QWidget>(Control::SLEUNITS2INVEST))->text(QAccessible::Name),
                 caption->text());
        // A two-line caption is named on one line.
        QVERIFY(window->control<QPushButton>(Control::ONFORECASTCOSTS)->text().contains(u'\n'));
    }

    // Each runner cell reads "Leg L runner R," followed by its state, which changes with the space
    // bar and then the double click.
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

    // In the worked example a $40 row covers 32 combinations, which is 40/32 = 125.00%, and both
    // columns read the same. Double-clicking the row takes its stake, CALC places the bet, and bet
    // list row 1 reads out its number, the invested amount, the tote and the meeting.
    void forecastRowsSayCostAndPercentageBetListCellsTheirColumn() {
        markWorkedExample(*selection);
        QVERIFY(chooseItem(*window->control<QComboBox>(Control::CBXMEETING), QStringLiteral("MR")));
        clickButton(*window, Control::ONFORECASTCOSTS);
        CursorGrid* forecast = gridOf(*window, Control::BBFORECASTCOSTS);
        const int row = forecastRowCosting(*forecast, 40);
        QVERIFY(row > 0);
        QCOMPARE(cellWords(*forecast, row, 1), QStringLiteral("$40, 125.00%"));
        QCOMPARE(cellWords(*forecast, row, 2), QStringLiteral("$40, 125.00%"));
        doubleClickCell(*forecast, row, 2);
        clickButton(*window, Control::ONCALC);
        CursorGrid* betList = gridOf(*window, Control::BBBETLIST);
        QCOMPARE(cellWords(*betList, 1, 1), QStringLiteral("No. 1"));
        QCOMPARE(cellWords(*betList, 1, 2), QStringLiteral("Invested 40.0"));
        QCOMPARE(cellWords(*betList, 1, 6), QStringLiteral("Tote NSW"));
        QCOMPARE(cellWords(*betList, 1, 7), QStringLiteral("Meet MR"));
    }
};

// QTEST_MAIN supplies main() to run the slots; the .moc include is needed because this Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(TestBetBuilderAccessible)
#include "tst_betbuilder_accessible.moc"
