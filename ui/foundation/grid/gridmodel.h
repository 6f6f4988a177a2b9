#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace norq::ui {

// The colours of one cell. An entry left unset falls back to the column's colour, then to the
// grid's own.
struct CellLook {
    std::optional<QColor> text;
    std::optional<QColor> background;
    std::optional<QColor> currentText; // the text while the cell carries the cursor
};

// How one column of a grid looks: caption, width, font, colours, grid lines and footer. What its
// cells show is the model's business.
struct GridColumn {
    QString caption;
    int width = 0; // in pixels; 0 leaves the grid's default width
    std::optional<QFont> font;
    Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter;
    std::optional<QColor> text;
    std::optional<QColor> background;
    bool selectable = true; // a column that is not selectable never takes the cursor
    bool gridLines = true;
    QString footer; // shown in the grid's footer row under this column
};

// The model of a grid: a typed table model names its columns with an enum and says what each cell
// shows; this base keeps the columns' looks and answers the item roles from them.
//
// Rows and columns of the cell functions are 0-based, as Qt's; the column functions number
// columns from 1, as the grids do.
class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        // The text colour of a cell while it carries the cursor (a QColor, or nothing).
        CurrentTextRole = Qt::UserRole + 1,
        // A cell's text for export: numbers without pictures or grouping.
        PlainTextRole,
    };

    explicit GridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setColumns(std::vector<GridColumn> columns);
    const GridColumn& column(int number) const;
    // Changes a column in place and tells the views (cells, caption, width, selectability).
    void editColumn(int number, const std::function<void(GridColumn&)>& edit);
    // Changes only the footer text; views redraw only their footer.
    void setFooter(int number, const QString& text);

    // Every row afresh: the views put their cursor back on the first row.
    void reload();
    // Every cell repainted; a screen reader hears the cells whose words changed.
    void repaintAll();

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A column's width, selectability or grid lines changed; 0 when every column may have.
    void columnLookChanged(int number);
    // A column's footer text changed; 0 when every footer may have.
    void footerChanged(int number);

protected:
    virtual QString text(int row, int column) const = 0;
    virtual QString plainText(int row, int column) const { return text(row, column); }
    // Over the column's colours.
    virtual CellLook look(int /*row*/, int /*column*/) const { return {}; }
    // What a screen reader says for a cell: by default the caption and the text shown.
    virtual QString accessibleText(int row, int column) const;
    // Also the cell's accessible description; empty for none.
    virtual QString toolTip(int /*row*/, int /*column*/) const { return {}; }

private:
    void requireColumn(int number) const;

    std::vector<GridColumn> columns_;
};

// The grid's table as comma-separated values: a header line with the column captions, then one
// line per row, each cell's plain text. Lines end in carriage return and line feed; fields are
// quoted as RFC 4180 needs.
std::string gridCsv(const GridModel& model);

} // namespace norq::ui
