/*
 * Adapts a list of GridColumn values to a flat Qt table model. The column settings give captions,
 * fonts, alignment, fallback colours and selectability, while text, plain text, tool-tips and
 * per-cell colours come from text(), plainText(), toolTip() and look(). Public column numbers are
 * 1-based and checked by requireColumn; Qt's indexes are 0-based. Each edit emits the Qt signals
 * that views need, plus columnLookChanged and footerChanged for the grid's own parts. gridCsv
 * writes the captions and every row's plain text through the same roles a view reads.
 */
#include "ui/foundation/grid/gridmodel.h"

#include "base/csv.h"

#include <stdexcept>
#include <utility>

namespace norq::ui {

void GridModel::setColumns(std::vector<GridColumn> columns) {
    // Replacing the columns changes the column count, so it needs a full reset. The extra signals
    // carry 0 rather than a column number.
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
    emit columnLookChanged(0);
    emit footerChanged(0);
}

void GridModel::requireColumn(int number) const {
    if (number < 1 || number > columnCount()) {
        // Valid numbers run from 1 to columnCount(): with three columns, both 0 and 4 throw.
        throw std::out_of_range("GridModel: column " + std::to_string(number) + " does not exist");
    }
}

const GridColumn& GridModel::column(int number) const {
    requireColumn(number);
    return columns_[static_cast<std::size_t>(number - 1)];
}

void GridModel::editColumn(int number, const std::function<void(GridColumn&)>& edit) {
    requireColumn(number);
    edit(columns_[static_cast<std::size_t>(number - 1)]);
    emit headerDataChanged(Qt::Horizontal, number - 1, number - 1);
    // This is guarded because, with no rows, index(rowCount() - 1, ...) would be invalid.
    if (rowCount() > 0) {
        emit dataChanged(index(0, number - 1), index(rowCount() - 1, number - 1));
    }
    emit columnLookChanged(number);
    emit footerChanged(number);
}

void GridModel::setFooter(int number, const QString& text) {
    requireColumn(number);
    columns_[static_cast<std::size_t>(number - 1)].footer = text;
    // The footer is not cell data, so only footerChanged is sent.
    emit footerChanged(number);
}

void GridModel::reload() {
    // An empty reset makes views re-read the counts and data from the source.
    beginResetModel();
    endResetModel();
}

void GridModel::repaintAll() {
    if (rowCount() > 0 && columnCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

int GridModel::columnCount(const QModelIndex& parent) const {
    // Cells have no children: a valid parent has no columns.
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QString GridModel::accessibleText(int row, int column) const {
    const QString shown = text(row, column).trimmed();
    const QString& caption = columns_[static_cast<std::size_t>(column)].caption;
    // Caption "Runner" and shown text " 7 " give "Runner 7"; if either is empty, only the shown
    // text remains.
    return caption.isEmpty() || shown.isEmpty() ? shown : caption + u' ' + shown;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    // checkIndex with ParentIsInvalid rejects indexes that are out of range or that have a parent,
    // so the columns_ lookups below stay within bounds.
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid)) {
        return QVariant();
    }
    const int row = index.row();
    const int col = index.column();
    const GridColumn& c = columns_[static_cast<std::size_t>(col)];
    switch (role) {
    case Qt::DisplayRole:
        return text(row, col);
    case PlainTextRole:
        return plainText(row, col);
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: { // a screen reader reads the tool-tip as the description
        const QString tip = toolTip(row, col);
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case Qt::FontRole:
        return c.font ? QVariant(*c.font) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alignment);
    case Qt::ForegroundRole: {
        const std::optional<QColor> text = look(row, col).text;
        // The per-cell colour wins, then the column's own; with neither, no value is returned and
        // the colour is left to the view.
        return text ? QVariant(*text) : (c.text ? QVariant(*c.text) : QVariant());
    }
    case Qt::BackgroundRole: {
        const std::optional<QColor> background = look(row, col).background;
        return background ? QVariant(*background) : (c.background ? QVariant(*c.background) : QVariant());
    }
    case Qt::AccessibleTextRole:
        return accessibleText(row, col);
    case CurrentTextRole: {
        // Unlike text and background, the cursor's text colour has no column fallback.
        const std::optional<QColor> current = look(row, col).currentText;
        return current ? QVariant(*current) : QVariant();
    }
    default:
        return QVariant();
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0) {
        return QVariant();
    }
    if (orientation == Qt::Horizontal) {
        return section < columnCount() ? QVariant(columns_[static_cast<std::size_t>(section)].caption)
                                       : QVariant();
    }
    // Row headers are 1-based row numbers: section 0 shows 1.
    return section < rowCount() ? QVariant(section + 1) : QVariant();
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid)) {
        return Qt::NoItemFlags;
    }
    // A column that is not selectable also loses ItemIsEnabled.
    return columns_[static_cast<std::size_t>(index.column())].selectable
               ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
               : Qt::ItemNeverHasChildren;
}

std::string gridCsv(const GridModel& model) {
    const int columns = model.columnCount();
    std::vector<std::string> fields(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        fields[static_cast<std::size_t>(c)] = model.headerData(c, Qt::Horizontal).toString().toStdString();
    }
    std::string result = csv::line(fields);
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int c = 0; c < columns; ++c) {
            // Cells are written from PlainTextRole, not from the displayed text.
            fields[static_cast<std::size_t>(c)] =
                model.index(row, c).data(GridModel::PlainTextRole).toString().toStdString();
        }
        result += csv::line(fields);
    }
    return result;
}

} // namespace norq::ui
