/*
 * Binds a grid's table model to a real BetBuilder's selection server and lays out eight runner
 * columns with unselectable separators between pairs. It colours each cell from the builder's
 * state and sends cell selections and space-bar presses back into the builder. As the builder's
 * observer, changed() reacts only to the SelectionGrid aspect, refreshing each leg's footer count
 * and the highlight colour.
 */
#pragma once

#include "ui/betbuilder/recordinghost.h"

#include "ui/betbuilder/betbuilder.h"
#include "ui/betbuilder/routing.h"
#include "ui/foundation/grid/norqbbrowser.h"

#include <QKeyEvent>

namespace norq::test {

inline QColor toColour(const Rgb& rgb) {
    return QColor(rgb.r, rgb.g, rgb.b);
}

// A selection grid over a real BetBuilder's SelectionServer, set up the way the bet builder window
// sets up BBROWSER1: eight runner columns, four separators, colours by state, footers of marked
// counts, the space bar through the registered event handler.
class SelectionGrid : public ui::GridEventHandler, public BetBuilderObserver {
public:
    SelectionGrid() {
        builder.setObserver(this);
        ui::TableModel& model = grid.tableModel();
        model.setTable(&builder.SelectionServer());
        std::vector<ui::GridColumn> columns;
        for (int i = 1; i <= 8; ++i) {
            ui::GridColumn c = ui::fieldColumn("COL" + std::to_string(i), QString());
            c.width = 30;
            columns.push_back(c);
        }
        model.setColumns(columns);
        ui::GridColumn separator = ui::expressionColumn([](std::size_t) { return QString(); });
        separator.width = 10;
        separator.text = separator.background = Qt::white;
        separator.selectable = false;
        separator.gridLines = false;
        // Inserted from the highest position down so each position still counts the original
        // runner columns: the result is separator, COL1, COL2, separator, COL3, COL4 and so on,
        // twelve columns with separators at 1, 4, 7 and 10.
        for (int position : {7, 5, 3, 1}) {
            model.insertColumn(position, separator);
        }
        model.setCellColours([this](std::size_t record, int column) {
            ui::CellLook look;
            // Where no data column is found, as for separators, the look stays default and the
            // column's own colours apply.
            if (const auto dataColumn = ui::betbuilder::dataColumnAt(column)) {
                const CellColours c =
                    ui::betbuilder::CHECKCONDITIONINIT(builder, *dataColumn, static_cast<int>(record));
                look.text = toColour(*c[0]);
                look.background = toColour(*c[1]);
                look.currentText = toColour(*c[4]);
            }
            return look;
        });
        grid.setRowSelector(false);
        grid.setFooterShown(true);
        // Column 1 is a separator, so column 2 is the first runner cell.
        grid.setCurrentCell(1, 2);
        grid.registerEventHandler(this);
        QObject::connect(&grid, &ui::NORQBBROWSER::cellSelected, &grid,
                         [this](ui::NORQBBROWSER* g, int row, int column) {
                             ui::betbuilder::CELLSELECT(builder, ui::betbuilder::Grid::BBROWSER1,
                                                        g->CurrentAction(), row, column);
                         });
        // Filled once here so footers and highlight are set before the builder sends any notice.
        changed(Aspect::SelectionGrid);
    }

    bool gridEvent(ui::NORQBBROWSER& g, QEvent& event) override {
        // Only a space key press is consumed; every other event returns false and goes on to the
        // grid's own handling.
        if (event.type() == QEvent::KeyPress && static_cast<QKeyEvent&>(event).key() == Qt::Key_Space) {
            ui::betbuilder::EVENTHANDLER_SPACE(builder, g.currentRow(), g.currentColumn());
            return true;
        }
        return false;
    }

    void changed(Aspect aspect) override {
        if (aspect != Aspect::SelectionGrid) {
            return;
        }
        for (int leg = 1; leg <= LegCount; ++leg) {
            // Each leg's footer sits under its first runner column, e.g. leg 2 under COL3.
            const int column = grid.tableModel().columnNumber("COL" + std::to_string(2 * leg - 1));
            grid.tableModel().setFooter(column, QString::number(builder.engine().MarkedCount(leg)));
        }
        grid.setHighlightColour(toColour(builder.highlightColour()));
    }

    // Declaration order matters: host is built before builder, which takes it, and grid is
    // destroyed first, so the colour callback never outlives builder.
    RecordingHost host;
    BetBuilder builder{host};
    ui::NORQBBROWSER grid;
};

} // namespace norq::test
