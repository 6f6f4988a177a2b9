#pragma once

#include "ui/foundation/grid/gridcolumn.h"
#include "ui/foundation/grid/memorytable.h"

#include <QAbstractTableModel>

#include <functional>
#include <string_view>
#include <vector>

namespace norq::ui {

// A table model over an engine table, read in place: no second copy of the data. Row r shows
// record r + 1 of the bound table; the columns are GridColumn values (field or expression
// columns), numbered from 1 in the functions below as the grids number them.
//
// The model follows the table's change notices in step: the table announces records that come or
// go before the change and reports them after it, which become the begin and end of a row
// insertion or removal; the rows always show the table as it is. A changed field or record
// repaints its row; a suspended scan that adds or removes records is one model reset, begun at
// its first such change and ended when the scan is over; one that only changes values repaints
// everything at its end.
//
// Binding: setTable(nullptr) unbinds; an unbound model has its columns but no rows. A table that
// is closed (also as it is destroyed) unbinds itself.
class TableModel : public QAbstractTableModel, private TableObserver {
    Q_OBJECT

public:
    enum Role {
        // The text colour of a cell while it carries the cursor (a QColor, or nothing).
        CurrentTextRole = Qt::UserRole + 1,
    };

    explicit TableModel(QObject* parent = nullptr);
    ~TableModel() override;

    void setTable(MemoryTable* table);
    MemoryTable* table() const { return table_; }

    // One field column per field of the table, in field order, captioned with the field names.
    static std::vector<GridColumn> fieldColumns(const MemoryTable& table);

    // Columns, numbered from 1.
    void setColumns(std::vector<GridColumn> columns);
    // The column becomes number `position` (1 to count + 1); the later columns shift right.
    void insertColumn(int position, GridColumn column);
    const GridColumn& column(int number) const;
    // The first column showing the named field; 0 when none does.
    int columnNumber(std::string_view fieldName) const;
    // Changes a column in place and tells the views (cells, caption, width, selectability).
    void editColumn(int number, const std::function<void(GridColumn&)>& edit);
    // Changes only the footer text; views redraw only their footer.
    void setFooter(int number, const QString& text);

    // Colours every drawn cell over its column's colours (colour conditions, row shading).
    void setCellColours(CellColourFunction colours);
    // The tool-tip of every cell, which is also its accessible description; an empty text shows
    // none. The grid's look does not change.
    void setToolTips(CellTextFunction toolTips);

    // The colours a cell is drawn with: the callback's, else the column's.
    CellLook cellLook(std::size_t record, int number) const;

    // The text a cell shows: a number through the column's picture or its field's own format
    // (its decimals, "." and no grouping), a character field whole, an expression column's text.
    // With Plain, a number is always in its field's own format, whatever the column's picture.
    enum class CellFormat { Shown, Plain };
    QString cellText(std::size_t record, int number, CellFormat format = CellFormat::Shown) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A column's width, selectability or grid lines changed; 0 when every column may have.
    void columnLookChanged(int number);
    // A column's footer text changed; 0 when every footer may have.
    void footerChanged(int number);

private:
    void recordsAboutToBeAppended(std::size_t first, std::size_t last) override;
    void recordsAppended(std::size_t first, std::size_t last) override;
    void recordsAboutToBeRemoved(std::size_t first, std::size_t last) override;
    void recordsRemoved(std::size_t first, std::size_t last) override;
    void fieldChanged(std::size_t record, std::size_t field) override;
    void recordChanged(std::size_t record) override;
    void valuesChanged() override;
    void tableAboutToBeReset() override;
    void tableReset() override;

    // Model resets nest: a reset begun by the table may still be open when the model resets itself.
    void beginReset();
    void endReset();
    void detach();
    void resolveFields();
    void repaintRows(int first, int last);
    std::size_t fieldOf(int number) const; // the bound table's field shown by a column; 0 none
    void requireColumn(int number) const;

    MemoryTable* table_ = nullptr;
    int resets_ = 0;              // open model resets
    bool tableResetOpen_ = false; // one of them begun by the bound table's tableAboutToBeReset()
    std::vector<GridColumn> columns_;
    std::vector<std::size_t> fields_; // per column, resolved against the bound table
    CellColourFunction colours_;
    CellTextFunction toolTips_;
};

} // namespace norq::ui
