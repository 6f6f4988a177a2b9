// The forecast and bet-list grids, and the routing of every grid's cursor and double clicks.
#include "betbuildergrids.h"

#include "ui/foundation/dialogunits.h"

#include <QHeaderView>

namespace norq::ui::betbuilder {
namespace {

struct BetListColumn {
    const char* caption;
    int width;
    bool text; // a text column reads from the left
};

// In TallyModel's column order.
constexpr BetListColumn BetListColumns[] = {
    {"No.", 30, false},     {"Invested", 75, false}, {"Unit/%", 40, false}, {"Type", 30, true},
    {"Tkt", 30, true},      {"Tote", 40, true},      {"Meet", 35, true},    {"Tkts", 30, false},
    {"Nml $'s", 75, false}, {"Vext $'s", 75, false},
};

constexpr int ForecastColumnWidth = 75; // in the grid library's units (DialogUnits::gridX)
constexpr int RowPadding = 4;           // DialogUnits::gridY, above and below the text together

// Rows as high as the cells' font needs, whatever font the machine has.
void fitRowsToFont(CursorGrid& grid, const QFont& cells) {
    setRowHeight(grid, QFontMetrics(cells).height() + DialogUnits::standard().gridY(RowPadding));
}

} // namespace

void setRowHeight(CursorGrid& grid, int pixels) {
    QHeaderView* rows = grid.verticalHeader();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(pixels);
}

BetBuilderGrids::BetBuilderGrids(BetBuilder& builder, CursorGrid& selection, CursorGrid& forecast,
                                 CursorGrid& betList)
    : builder_(builder), selection_(selection), forecast_(forecast), betList_(betList),
      selectionModel_(builder), forecastModel_(builder), tally_(builder) {
    for (CursorGrid* grid : {&selection_, &forecast_, &betList_}) {
        connect(grid, &CursorGrid::cellSelected, this, &BetBuilderGrids::cellSelected);
        connect(grid, &CursorGrid::cellDoubleClicked, this, &BetBuilderGrids::cellDoubleClicked);
    }
    selection_.setGridModel(&selectionModel_);
    forecast_.setGridModel(&forecastModel_);
    betList_.setGridModel(&tally_);
    // Typing 4 then 0 in the forecast goes to the first $40 row.
    forecast_.setTypeAhead([this](const QString& typed) { return forecastModel_.rowFor(typed); });
}

BetBuilderGrids::~BetBuilderGrids() {
    unregisterEventHandler();
    for (CursorGrid* grid : {&selection_, &forecast_, &betList_}) {
        grid->setGridModel(nullptr);
    }
}

void BetBuilderGrids::unregisterEventHandler() {
    selection_.unregisterEventHandler(this);
}

void BetBuilderGrids::setUpForecastGrid() {
    CursorGrid& grid = forecast_;
    if (forecastModel_.columnCount() > 0 || builder_.forecastRows() == nullptr) {
        forecastModel_.follow(); // no columns until the first forecast
        return;
    }
    // The columns, once: the look stays the same for every forecast shown later.
    const QFont cells = fixedFont(SansSerifFontFamily, 10, true);
    std::vector<GridColumn> columns(ForecastModel::ColumnCount);
    const DialogUnits& du = DialogUnits::standard();
    for (GridColumn& c : columns) {
        c.width = du.gridX(ForecastColumnWidth);
        c.font = cells;
        c.background = QColor(Qt::white);
    }
    columns[ForecastModel::Perc].caption = QStringLiteral("Perc");
    columns[ForecastModel::Cost].caption = QStringLiteral("COST");
    forecastModel_.setColumns(std::move(columns));
    forecastModel_.follow();
    grid.setRowSelector(false);
    grid.setColumnsMovable(false);
    fitRowsToFont(grid, cells);
}

void BetBuilderGrids::setUpBetList() {
    CursorGrid& grid = betList_;
    const QFont cells = fixedFont(SansSerifFontFamily, 8, false);
    std::vector<GridColumn> columns;
    for (const BetListColumn& spec : BetListColumns) {
        GridColumn c;
        c.caption = QString::fromLatin1(spec.caption);
        c.width = DialogUnits::standard().gridX(spec.width);
        c.font = cells;
        if (spec.text) {
            c.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        }
        columns.push_back(std::move(c));
    }
    columns[TallyModel::Invested].footer = QString::fromStdString(builder_.investedFooter());
    tally_.setColumns(std::move(columns));
    FooterStyle footer;
    footer.font = fixedFont(SansSerifFontFamily, 9, true);
    footer.text = QColor(Qt::blue);
    footer.background = QColor(221, 221, 221);
    footer.alignment = Qt::AlignCenter;
    footer.height = DialogUnits::standard().gridY(GridFooterHeight);
    grid.setFooterStyle(footer);
    grid.setFooterShown(true);
    grid.setRowSelector(false);
    grid.setColumnsMovable(false);
    fitRowsToFont(grid, cells);
}

void BetBuilderGrids::refreshInvestedFooter() {
    tally_.setFooter(TallyModel::Invested + 1, QString::fromStdString(builder_.investedFooter()));
}

Grid BetBuilderGrids::whichGrid(const CursorGrid* grid) const {
    if (grid == &forecast_) {
        return Grid::BBFORECASTCOSTS;
    }
    return grid == &betList_ ? Grid::BBBETLIST : Grid::BBROWSER1;
}

void BetBuilderGrids::cellSelected(CursorGrid* grid, int row, int column) {
    gridCursorMoved(builder_, whichGrid(grid), grid->CurrentAction(), row, column);
}

void BetBuilderGrids::cellDoubleClicked(CursorGrid* grid, int row, int column) {
    const Grid which = whichGrid(grid);
    // A double click anywhere in the bet list acts on the record under the cursor.
    if (which == Grid::BBBETLIST && row == 0) {
        row = grid->currentRow();
    }
    gridDoubleClicked(builder_, which, row, column);
}

} // namespace norq::ui::betbuilder
