// The forecast and bet-list grids, and the routing of every grid's cursor and double clicks.
#include "betbuildergrids.h"

#include "ui/foundation/dialogunits.h"

#include <QHeaderView>

#include <cmath>

namespace norq::ui::betbuilder {
namespace {

const QColor ShadedRow(255, 255, 0);

struct BetListColumn {
    const char* field;
    const char* caption;
    int width;
};

constexpr BetListColumn BetListColumns[] = {
    {"BetNo", "No.", 30},       {"TtlInv", "Invested", 75}, {"UnitPerc", "Unit/%", 40},
    {"BetType", "Type", 30},    {"TktType", "Tkt", 30},     {"Tote", "Tote", 40},
    {"Meeting", "Meet", 35},    {"Tkts", "Tkts", 30},       {"Normal", "Nml $'s", 75},
    {"Vexter", "Vext $'s", 75},
};

constexpr char PercPicture[] = "###.##%";
constexpr int ForecastColumnWidth = 75; // in the grid library's units (DialogUnits::gridX)
constexpr int RowPadding = 4;           // DialogUnits::gridY, above and below the text together

// Rows as high as the cells' font needs, whatever font the machine has.
void fitRowsToFont(NORQBBROWSER& grid, const QFont& cells) {
    setRowHeight(grid, QFontMetrics(cells).height() + DialogUnits::standard().gridY(RowPadding));
}

// Odd rows (order key numbers 1, 3, 5 ...) yellow; even rows keep the background given.
CellColourFunction shadeOddRows(std::optional<QColor> evenBackground) {
    return [evenBackground](std::size_t record, int) {
        CellLook look;
        look.background = record % 2 == 1 ? std::optional<QColor>(ShadedRow) : evenBackground;
        return look;
    };
}

} // namespace

void setRowHeight(NORQBBROWSER& grid, int pixels) {
    QHeaderView* rows = grid.verticalHeader();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(pixels);
}

BetBuilderGrids::BetBuilderGrids(BetBuilder& builder, NORQBBROWSER& selection, NORQBBROWSER& forecast,
                                 NORQBBROWSER& betList)
    : builder_(builder), selection_(selection), forecast_(forecast), betList_(betList) {
    for (NORQBBROWSER* grid : {&selection_, &forecast_, &betList_}) {
        connect(grid, &NORQBBROWSER::cellSelected, this, &BetBuilderGrids::cellSelected);
        connect(grid, &NORQBBROWSER::cellDoubleClicked, this, &BetBuilderGrids::cellDoubleClicked);
    }
}

BetBuilderGrids::~BetBuilderGrids() {
    unregisterEventHandler();
    for (NORQBBROWSER* grid : {&selection_, &forecast_, &betList_}) {
        grid->tableModel().setTable(nullptr);
    }
}

void BetBuilderGrids::unregisterEventHandler() {
    selection_.unregisterEventHandler(this);
}

void BetBuilderGrids::SETUPBROWSERFORECASTS() {
    NORQBBROWSER& grid = forecast_;
    TableModel& model = grid.tableModel();
    MemoryTable* table = builder_.ForecastServer();
    if (table == model.table() && forecastLaidOut_) {
        return;
    }
    model.setTable(table);
    if (table == nullptr || forecastLaidOut_) {
        return;
    }
    // The columns, once: the look stays the same for every forecast bound later.
    const QFont cells = fixedFont(SansSerifFontFamily, 10, true);
    std::vector<GridColumn> columns = TableModel::fieldColumns(*table);
    const DialogUnits& du = DialogUnits::standard();
    for (GridColumn& c : columns) {
        c.width = du.gridX(ForecastColumnWidth);
        c.font = cells;
        c.background = QColor(Qt::white);
        // A screen reader hears the whole row in every cell of it.
        c.accessibleText = [this](std::size_t record) {
            return forecastRowWords(record);
        };
    }
    columns[0].caption = QStringLiteral("Perc");
    columns[0].picture = QString::fromLatin1(PercPicture);
    model.setColumns(std::move(columns));
    model.setCellColours(shadeOddRows(QColor(Qt::white)));
    grid.setRowSelector(false);
    grid.setColumnsMovable(false);
    fitRowsToFont(grid, cells);
    forecastLaidOut_ = true;
}

void BetBuilderGrids::SETUPBROWSERBETLIST() {
    NORQBBROWSER& grid = betList_;
    TableModel& model = grid.tableModel();
    model.setTable(&builder_.TallyServer());
    const QFont cells = fixedFont(SansSerifFontFamily, 8, false);
    std::vector<GridColumn> columns;
    for (const BetListColumn& spec : BetListColumns) {
        GridColumn c = fieldColumn(spec.field, QString::fromLatin1(spec.caption));
        c.width = DialogUnits::standard().gridX(spec.width);
        c.font = cells;
        columns.push_back(std::move(c));
    }
    columns[1].picture =
        QString::fromLatin1(InvestedPicture.data(), static_cast<qsizetype>(InvestedPicture.size()));
    columns[1].footer = QString::fromStdString(builder_.investedFooter());
    model.setColumns(std::move(columns));
    model.setCellColours(shadeOddRows(std::nullopt));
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

QString BetBuilderGrids::forecastRowWords(std::size_t record) const {
    const TableModel& model = forecast_.tableModel();
    const MemoryTable* table = model.table();
    if (table == nullptr || record == 0 || record > table->recordCount()) {
        return QString();
    }
    // "$40, 125.00%": the cost in whole dollars when it is whole, and the percentage as shown.
    const double cost = std::get<double>(table->value(record, 2));
    const QString dollars = cost == std::floor(cost) ? QString::number(static_cast<qint64>(cost))
                                                     : model.cellText(record, 2).trimmed();
    return QStringLiteral("$%1, %2").arg(dollars, model.cellText(record, 1).trimmed());
}

void BetBuilderGrids::refreshInvestedFooter() {
    betList_.tableModel().setFooter(2, QString::fromStdString(builder_.investedFooter()));
}

Grid BetBuilderGrids::whichGrid(const NORQBBROWSER* grid) const {
    if (grid == &forecast_) {
        return Grid::BBFORECASTCOSTS;
    }
    return grid == &betList_ ? Grid::BBBETLIST : Grid::BBROWSER1;
}

void BetBuilderGrids::cellSelected(NORQBBROWSER* grid, int row, int column) {
    CELLSELECT(builder_, whichGrid(grid), grid->CurrentAction(), row, column);
}

void BetBuilderGrids::cellDoubleClicked(NORQBBROWSER* grid, int row, int column) {
    const Grid which = whichGrid(grid);
    // A double click anywhere in the bet list acts on the record under the cursor.
    if (which == Grid::BBBETLIST && row == 0) {
        row = grid->currentRow();
    }
    CELLDOUBLECLICK(builder_, which, row, column);
}

} // namespace norq::ui::betbuilder
