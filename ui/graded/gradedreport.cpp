// Where the graded bet builder's focus and cursor are, for tools that drive the program from
// outside (the end-to-end test). Lines: "window WINGRADED", "focus NAME", "cursor LEG RUNNER" for the
// selection grid's cursor and "terms TERMS" for the structure asked for and "meeting CODE" for the meeting
// chosen. As the bet builder's report does, "runnercell LEG RUNNER ROW COLUMN" says where each runner
// sits in the selection grid and "cursor BBROWSER1 ROW COLUMN" where its cursor is (rows and columns
// from 1), so that scripts move the cursor by the grid's own mapping.
#include "gradedreport.h"

#include "selectionmodel.h"
#include "wingraded.h"

#include <QApplication>
#include <QTableView>

namespace norq::graded {

QString gradedReport(GradedWindow& window) {
    if (!window.isVisible()) {
        return {};
    }
    QString text = QStringLiteral("window WINGRADED\n");
    // The named control that holds the focus (a spin box's own edit is nameless).
    const QWidget* focus = QApplication::focusWidget();
    while (focus != nullptr && focus != &window && focus->objectName().isEmpty()) {
        focus = focus->parentWidget();
    }
    if (focus != nullptr && window.isAncestorOf(focus)) {
        text += QStringLiteral("focus %1\n").arg(focus->objectName());
    }
    if (const auto cell = SelectionModel::runnerAt(window.selectionGrid()->currentIndex())) {
        text += QStringLiteral("cursor %1 %2\n").arg(cell->leg).arg(cell->runner);
    }
    const QTableView& grid = *window.selectionGrid();
    if (const QModelIndex at = grid.currentIndex(); at.isValid()) {
        text +=
            QStringLiteral("cursor %1 %2 %3\n").arg(grid.objectName()).arg(at.row() + 1).arg(at.column() + 1);
    }
    for (int leg = 1; leg <= QuaddieLegs; ++leg) {
        for (int runner = 1; runner <= MaxRunners; ++runner) {
            const QModelIndex cell = window.selectionModel()->cellOf(leg, runner);
            text += QStringLiteral("runnercell %1 %2 %3 %4\n")
                        .arg(leg)
                        .arg(runner)
                        .arg(cell.row() + 1)
                        .arg(cell.column() + 1);
        }
    }
    text += QStringLiteral("terms %1\n").arg(QString::fromStdString(window.builder().structureTerms()));
    text += QStringLiteral("meeting %1\n").arg(QString::fromStdString(window.builder().meeting().text()));
    return text;
}

} // namespace norq::graded
