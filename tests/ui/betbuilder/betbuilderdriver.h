#pragma once

// Drives a bet builder window as a punter does: real mouse clicks, double clicks and key presses on
// its real widgets.

#include "ui/betbuilder/gridmodels.h"
#include "ui/betbuilder/routing.h"
#include "ui/betbuilder/winquaddie.h"
#include "ui/foundation/dialogunits.h"
#include "ui/foundation/grid/norqbbrowser.h"
#include "ui/foundation/messagebox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>
#include <vector>

namespace norq::testing {

using norq::ui::CursorGrid;
using norq::ui::betbuilder::BetBuilderWindow;

inline CursorGrid* gridOf(const BetBuilderWindow& window, Control grid) {
    return window.control<CursorGrid>(grid);
}

// The point at the middle of a cell (1-based row and column) in the grid's viewport, scrolled
// into view first.
inline QPoint cellCentre(CursorGrid& grid, int row, int column) {
    grid.scrollTo(grid.model()->index(row - 1, column - 1));
    return grid.cellRect(row, column).center();
}

inline void clickCell(CursorGrid& grid, int row, int column) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, row, column));
}

inline void doubleClickCell(CursorGrid& grid, int row, int column) {
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, row, column));
}

inline void pressSpace(CursorGrid& grid) {
    QTest::keyClick(&grid, Qt::Key_Space);
}

// Marks a runner Selected: a click puts the cursor on it, the space bar toggles it.
inline void spaceRunner(CursorGrid& grid, int leg, int runner) {
    const auto cell = ui::betbuilder::cellOf(leg, runner);
    clickCell(grid, cell.row, cell.column);
    pressSpace(grid);
}

inline void doubleClickRunner(CursorGrid& grid, int leg, int runner) {
    const auto cell = ui::betbuilder::cellOf(leg, runner);
    doubleClickCell(grid, cell.row, cell.column);
}

inline void clickButton(const BetBuilderWindow& window, Control button) {
    QTest::mouseClick(window.control<QAbstractButton>(button), Qt::LeftButton);
}

// Opens the chooser's list with a click and clicks the item with that text.
inline bool chooseItem(QComboBox& box, const QString& text) {
    const int index = box.findText(text);
    if (index < 0) {
        return false;
    }
    QTest::mouseClick(&box, Qt::LeftButton);
    QAbstractItemView* list = box.view();
    if (!QTest::qWaitFor([list] { return list->isVisible(); }, 2000)) {
        qWarning("chooseItem: the list did not open");
        return false;
    }
    // The list ignores a release that comes sooner than a double click after it opened.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QModelIndex item = list->model()->index(index, box.modelColumn());
    list->scrollTo(item);
    const QPoint at = list->visualRect(item).center();
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (!QTest::qWaitFor([list] { return !list->isVisible(); }, 2000)) {
        qWarning("chooseItem: the list did not close");
        return false;
    }
    return box.currentText() == text;
}

// A bet builder window of its own (not deleted on close), shown and active; nullptr when it did
// not come up.
inline std::unique_ptr<BetBuilderWindow> openBetBuilder() {
    auto window = std::make_unique<BetBuilderWindow>();
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        return nullptr;
    }
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) {
        return nullptr;
    }
    return window;
}

// For initTestCase: the program's font substitutes and its bet builder window class.
inline void prepareProgram() {
    ui::installFontSubstitutes();
    ui::betbuilder::registerBetBuilderWindow();
}

// For init: no message box answered in advance, none shown so far.
inline void resetMessageBoxes() {
    ui::MessageBoxHook::clearNextAnswer();
    ui::MessageBoxHook::resetHistory();
}

// The window of a test function. A test class derives from QObject and from this, and calls
// openWindow() in init (or in the test functions that want a window) and closeWindow() in cleanup.
class BetBuilderWindowTest {
protected:
    std::unique_ptr<BetBuilderWindow> window;
    CursorGrid* selection = nullptr;

    // A window of its own, shown and active, with its selection grid.
    void openWindow() {
        window = openBetBuilder();
        QVERIFY(window != nullptr);
        selection = gridOf(*window, Control::BBROWSER1);
        QVERIFY(selection != nullptr);
    }
    void closeWindow() {
        window.reset();
        selection = nullptr;
    }
    // The number an edit shows, read back from its text ("$     40.0", " 125.00%").
    double shown(Control c) const {
        QString text = window->control<QLineEdit>(c)->text();
        text.remove(u'$').remove(u'%').remove(u',');
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        return ok ? value : -1.0;
    }
    double shownStake() const { return shown(Control::SLEDOLLARS2INVEST); }
    double shownUnits() const { return shown(Control::SLEUNITS2INVEST); }
};

// The worked example's runners: per leg the runners marked Selected and the Top Rater.
struct WorkedLeg {
    int leg;
    std::vector<int> selected;
    int topRater;
};

inline const std::vector<WorkedLeg>& workedExample() {
    static const std::vector<WorkedLeg> legs{{1, {1, 5}, 3}, {2, {2}, 7}, {3, {8, 13}, 4}, {4, {6}, 1}};
    return legs;
}

// Marks the worked example's runners: the space bar for Selected, a double click for the Top Rater.
inline void markWorkedExample(CursorGrid& selection) {
    for (const WorkedLeg& leg : workedExample()) {
        for (int runner : leg.selected) {
            spaceRunner(selection, leg.leg, runner);
        }
        doubleClickRunner(selection, leg.leg, leg.topRater);
    }
}

// The first row of the forecast grid that costs the given dollars; 0 when none does.
inline int forecastRowCosting(CursorGrid& forecast, double dollars) {
    const QAbstractItemModel* model = forecast.gridModel();
    for (int row = 0; model != nullptr && row < model->rowCount(); ++row) {
        const QModelIndex cost = model->index(row, ui::betbuilder::ForecastModel::Cost);
        if (cost.data(ui::GridModel::PlainTextRole).toDouble() == dollars) {
            return row + 1;
        }
    }
    return 0;
}

} // namespace norq::testing
