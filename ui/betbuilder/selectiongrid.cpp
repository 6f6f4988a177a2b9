// The selection grid BBROWSER1: runners 1 to 24 of every leg, coloured by their state, with each
// leg's marked count in the footer; the space bar and the cursor go to the builder.
#include "betbuildergrids.h"

#include "ui/foundation/dialogunits.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace norq::ui::betbuilder {
namespace {

// In the grid library's units (DialogUnits::gridX, gridY): they follow the font.
constexpr int RunnerWidth = 30;
constexpr int SeparatorWidth = 10;

const char* const StateWords[] = {"Not Selected", "Selected", "Top Rater"};

QColor qcolour(const Rgb& c) {
    return QColor(c.r, c.g, c.b);
}

// The blank strip between two legs, in the palette's own background (white in a light theme).
GridColumn separatorColumn() {
    GridColumn c = expressionColumn([](std::size_t) { return QString(); });
    c.width = DialogUnits::standard().gridX(SeparatorWidth);
    c.gridLines = false;
    c.selectable = false;
    return c;
}

} // namespace

void BetBuilderGrids::SETUPBROWSERVEXTER() {
    NORQBBROWSER& grid = selection_;
    grid.registerEventHandler(this);
    TableModel& model = grid.tableModel();
    model.setTable(&builder_.SelectionServer());

    std::vector<GridColumn> columns;
    for (int i = 1; i <= 8; ++i) {
        GridColumn c = fieldColumn("COL" + std::to_string(i));
        c.width = DialogUnits::standard().gridX(RunnerWidth);
        c.alignment = Qt::AlignCenter;
        // A screen reader hears the runner and its state: "Leg 2 runner 7, Top Rater".
        c.accessibleText = [this, i](std::size_t record) {
            const Runner runner = runnerOf(i, static_cast<int>(record));
            const auto state = static_cast<std::size_t>(builder_.engine().state(runner.leg, runner.runner));
            return QStringLiteral("Leg %1 runner %2, %3")
                .arg(runner.leg)
                .arg(runner.runner)
                .arg(QString::fromLatin1(StateWords[state]));
        };
        columns.push_back(std::move(c));
    }
    model.setColumns(std::move(columns));
    // A separator wherever the grid shows no runner field, from the left, so that each insertion
    // leaves the columns before it where they belong.
    for (int column = 1; column <= SelectionGridColumns; ++column) {
        if (!dataColumnAt(column)) {
            model.insertColumn(column, separatorColumn());
        }
    }
    // Each runner cell in the colours of its state; the fourth leg greyed while a Treble is chosen.
    model.setCellColours([this](std::size_t record, int column) {
        CellLook look;
        const auto dataColumn = dataColumnAt(column);
        if (!dataColumn) {
            return look;
        }
        const CellColours colours = CHECKCONDITIONINIT(builder_, *dataColumn, static_cast<int>(record));
        look.text = qcolour(*colours[0]);
        look.background = qcolour(*colours[1]);
        look.currentText = qcolour(*colours[2]);
        const ColumnLook columnLook = builder_.columnLook(*dataColumn);
        if (columnLook.background) {
            look.background = qcolour(*columnLook.background);
        }
        if (columnLook.text) {
            look.text = qcolour(*columnLook.text);
            look.currentText = look.text;
        }
        return look;
    });

    grid.setHighlightColour(qcolour(builder_.highlightColour()));
    grid.setRowSelector(false);
    grid.setColumnsMovable(false);
    grid.setColumnsResizable(false);
    grid.horizontalHeader()->hide();
    FooterStyle footer = grid.footerStyle();
    footer.font = grid.font();
    footer.height = DialogUnits::standard().gridY(GridFooterHeight);
    grid.setFooterStyle(footer);
    grid.setFooterShown(true);
    // Twelve rows fill the grid above its footer.
    const int rows = SelectionRecords;
    const int room = grid.height() - 2 * grid.frameWidth() - footer.height;
    setRowHeight(grid, std::max(1, room / rows));
    refreshSelectionGrid();
}

void BetBuilderGrids::CALCFOOTER(int dataColumn, int value) {
    TableModel& model = selection_.tableModel();
    const int column = gridColumnOf(dataColumn);
    const QString footer = QString::number(value);
    if (model.column(column).footer != footer) {
        model.setFooter(column, footer);
    }
}

void BetBuilderGrids::refreshSelectionGrid() {
    TableModel& model = selection_.tableModel();
    for (int leg = 1; leg <= LegCount; ++leg) {
        CALCFOOTER(static_cast<int>(runnerFieldOf(leg, false)), builder_.engine().MarkedCount(leg));
    }
    for (int column = 1; column <= SelectionGridColumns; ++column) {
        const auto dataColumn = dataColumnAt(column);
        const bool selectable = dataColumn && builder_.columnLook(*dataColumn).selectable;
        if (model.column(column).selectable != selectable) {
            model.editColumn(column, [selectable](GridColumn& c) { c.selectable = selectable; });
        }
    }
    selection_.setHighlightColour(qcolour(builder_.highlightColour()));
    selection_.viewport()->update();
}

bool BetBuilderGrids::gridEvent(NORQBBROWSER& grid, QEvent& event) {
    // The space bar toggles Selected on the runner under the cursor.
    if (&grid != &selection_ || event.type() != QEvent::KeyPress) {
        return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(event);
    if (key.text() != QStringLiteral(" ")) {
        return false;
    }
    const TableModel& model = grid.tableModel();
    if (model.table() == nullptr || model.table()->recordCount() == 0) {
        return true;
    }
    // The selections count as changed even when no runner is under the cursor.
    EVENTHANDLER_SPACE(builder_, grid.currentRow(), grid.currentColumn());
    return true;
}

} // namespace norq::ui::betbuilder
