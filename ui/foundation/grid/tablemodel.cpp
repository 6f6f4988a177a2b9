/*
 * Adapts a MemoryTable to Qt's table model API without copying the data. Grid columns and the
 * table's field numbers are both numbered from 1, while Qt rows and sections start at 0, so row r
 * is record r + 1 and section c is column c + 1. fields_ runs parallel to columns_ and is rebuilt
 * by resolveFields after anything that changes the columns or the binding. The table's observer
 * notices become Qt row insertions, removals, dataChanged or resets. Model resets nest through a
 * counter, so a reset begun by the table and one begun by the model produce one Qt reset.
 */
#include "ui/foundation/grid/tablemodel.h"

#include "engine/conventions.h"

#include <stdexcept>
#include <utility>

namespace norq::ui {

TableModel::TableModel(QObject* parent) : QAbstractTableModel(parent) {}

TableModel::~TableModel() {
    detach();
}

// Only the outermost begin reaches Qt. For example, while a table reset is open (resets_ is 1),
// setTable takes it to 2 without a second beginResetModel. Its detach ends the table's reset (back
// to 1), and its own endReset reaches 0 and calls endResetModel once.
void TableModel::beginReset() {
    if (resets_++ == 0) {
        beginResetModel();
    }
}

void TableModel::endReset() {
    if (--resets_ == 0) {
        endResetModel();
    }
}

// Stops observing the bound table, and closes any reset the table began, because that table's
// tableReset() can no longer arrive to close it.
void TableModel::detach() {
    if (table_ != nullptr) {
        table_->removeObserver(this);
        table_ = nullptr;
    }
    if (tableResetOpen_) {
        // The table's tableReset() will not reach this model any more: its reset ends here.
        tableResetOpen_ = false;
        endReset();
    }
}

// beginReset comes before detach, so a table reset that detach closes does not end the Qt reset
// while the binding is still changing. A table that is not open is not bound, and the model is
// left unbound.
void TableModel::setTable(MemoryTable* table) {
    beginReset();
    detach();
    if (table != nullptr && table->isOpen()) {
        table_ = table;
        table_->addObserver(this);
    }
    resolveFields();
    endReset();
}

// Builds one column per field with fieldColumn, in the table's structure order.
std::vector<GridColumn> TableModel::fieldColumns(const MemoryTable& table) {
    std::vector<GridColumn> columns;
    for (const FieldDef& field : table.structure()) {
        columns.push_back(fieldColumn(field.name));
    }
    return columns;
}

// The signals carry 0 because any column may have changed. They are sent after the reset has
// ended.
void TableModel::setColumns(std::vector<GridColumn> columns) {
    beginReset();
    columns_ = std::move(columns);
    resolveFields();
    endReset();
    emit columnLookChanged(0);
    emit footerChanged(0);
}

// Converts the 1-based position to a 0-based Qt section, so position 3 inserts section 2. A
// position past count + 1 or below 1 throws before any signal is sent.
void TableModel::insertColumn(int position, GridColumn column) {
    if (position < 1 || position > columnCount() + 1) {
        throw std::out_of_range("TableModel::insertColumn: position outside 1 to column count + 1");
    }
    beginInsertColumns(QModelIndex(), position - 1, position - 1);
    columns_.insert(columns_.begin() + (position - 1), std::move(column));
    resolveFields();
    endInsertColumns();
    emit footerChanged(0);
}

void TableModel::requireColumn(int number) const {
    if (number < 1 || number > columnCount()) {
        throw std::out_of_range("TableModel: column " + std::to_string(number) + " does not exist");
    }
}

const GridColumn& TableModel::column(int number) const {
    requireColumn(number);
    return columns_[static_cast<std::size_t>(number - 1)];
}

// A column matches by its field name, or by the field it resolved to, which catches columns given
// by field number. With no bound table, only names match.
int TableModel::columnNumber(std::string_view fieldName) const {
    const std::size_t field = table_ != nullptr ? table_->fieldNumber(fieldName) : 0;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].fieldName == fieldName || (field != 0 && fields_[i] == field)) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// The edit may change the column's field, so fields are resolved again before the views are told.
// dataChanged is skipped when there are no rows, because index(-1, ...) would be invalid.
void TableModel::editColumn(int number, const std::function<void(GridColumn&)>& edit) {
    requireColumn(number);
    edit(columns_[static_cast<std::size_t>(number - 1)]);
    resolveFields();
    emit headerDataChanged(Qt::Horizontal, number - 1, number - 1);
    if (rowCount() > 0) {
        emit dataChanged(index(0, number - 1), index(rowCount() - 1, number - 1));
    }
    emit columnLookChanged(number);
    emit footerChanged(number);
}

void TableModel::setFooter(int number, const QString& text) {
    requireColumn(number);
    columns_[static_cast<std::size_t>(number - 1)].footer = text;
    emit footerChanged(number);
}

void TableModel::setToolTips(CellTextFunction toolTips) {
    // Asked for when the pointer rests on a cell, so nothing needs repainting.
    toolTips_ = std::move(toolTips);
}

// With zero rows, repaintRows gets 0 and -1 and sends nothing.
void TableModel::setCellColours(CellColourFunction colours) {
    colours_ = std::move(colours);
    repaintRows(0, rowCount() - 1);
}

// A field name takes precedence over a field number. A number is kept only when it lies in 1 to
// fieldCount. Otherwise, and for every column when unbound, the entry stays 0, which marks an
// expression column or no field.
void TableModel::resolveFields() {
    fields_.assign(columns_.size(), 0);
    if (table_ == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const GridColumn& c = columns_[i];
        if (!c.fieldName.empty()) {
            fields_[i] = table_->fieldNumber(c.fieldName);
        } else if (c.fieldNumber >= 1 && c.fieldNumber <= table_->fieldCount()) {
            fields_[i] = c.fieldNumber;
        }
    }
}

// Has no range check of its own; callers check number first, through column() or a Qt index.
std::size_t TableModel::fieldOf(int number) const {
    return fields_[static_cast<std::size_t>(number - 1)];
}

// Text and background fall back separately. A callback that sets only the background still gets
// the column's text colour.
CellLook TableModel::cellLook(std::size_t record, int number) const {
    const GridColumn& c = column(number);
    CellLook look = colours_ ? colours_(record, number) : CellLook{};
    if (!look.text) {
        look.text = c.text;
    }
    if (!look.background) {
        look.background = c.background;
    }
    return look;
}

// column() throws for an unknown column number. A record outside 1 to recordCount, or an unbound
// model, gives an empty text.
QString TableModel::cellText(std::size_t record, int number, CellFormat format) const {
    const GridColumn& c = column(number);
    if (table_ == nullptr || record < 1 || record > table_->recordCount()) {
        return QString();
    }
    const std::size_t field = fieldOf(number);
    if (field == 0) {
        return c.expression ? c.expression(record) : QString();
    }
    const FieldValue& value = table_->value(record, field);
    if (const std::string* text = std::get_if<std::string>(&value)) {
        return QString::fromStdString(*text);
    }
    // Whatever is not a string is taken as a double. Plain skips the picture, and so does a column
    // without one.
    const double number_ = std::get<double>(value);
    if (format == CellFormat::Shown && !c.picture.isEmpty()) {
        return QString::fromStdString(conventions::formatPicture(number_, c.picture.toStdString()));
    }
    const int decimals = table_->structure()[field - 1].decimals;
    return QString::fromStdString(conventions::formatNumber(number_, decimals, false));
}

int TableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || table_ == nullptr ? 0 : static_cast<int>(table_->recordCount());
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// For example, index(0, 2) reads record 1 through column 3.
QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid)) {
        return QVariant();
    }
    const auto record = static_cast<std::size_t>(index.row()) + 1;
    const int number = index.column() + 1;
    const GridColumn& c = columns_[static_cast<std::size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return cellText(record, number);
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: { // a screen reader reads the tool-tip as the description
        const QString tip = toolTips_ ? toolTips_(record, number) : QString();
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case Qt::FontRole:
        return c.font ? QVariant(*c.font) : QVariant();
    case Qt::TextAlignmentRole: {
        if (c.alignment) {
            return QVariant::fromValue(*c.alignment);
        }
        // Character fields default to the left, and everything else to the right, including
        // expression columns and number fields.
        const std::size_t field = fieldOf(number);
        const bool text = field != 0 && table_->structure()[field - 1].type == FieldType::Character;
        return QVariant::fromValue(Qt::AlignVCenter | (text ? Qt::AlignLeft : Qt::AlignRight));
    }
    case Qt::ForegroundRole: {
        const CellLook look = cellLook(record, number);
        return look.text ? QVariant(*look.text) : QVariant();
    }
    case Qt::BackgroundRole: {
        const CellLook look = cellLook(record, number);
        return look.background ? QVariant(*look.background) : QVariant();
    }
    // For example, a caption "Odds" and the shown text "2.50" give "Odds 2.50". If either is
    // empty, only the shown text is returned.
    case Qt::AccessibleTextRole: {
        // What a screen reader says for the cell: the column's own words, else its caption and
        // the text shown.
        if (c.accessibleText) {
            return c.accessibleText(record);
        }
        const QString shown = cellText(record, number).trimmed();
        return c.caption.isEmpty() || shown.isEmpty() ? shown : c.caption + u' ' + shown;
    }
    case CurrentTextRole: {
        // Comes only from the colour callback; the column has no fallback for this role.
        const CellLook look = colours_ ? colours_(record, number) : CellLook{};
        return look.currentText ? QVariant(*look.currentText) : QVariant();
    }
    default:
        return QVariant();
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0) {
        return QVariant();
    }
    if (orientation == Qt::Horizontal) {
        return section < columnCount() ? QVariant(columns_[static_cast<std::size_t>(section)].caption)
                                       : QVariant();
    }
    // The vertical header numbers rows from 1, so section 0 shows 1.
    return section < rowCount() ? QVariant(section + 1) : QVariant();
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid)) {
        return Qt::NoItemFlags;
    }
    // A column that is not selectable is also not enabled, which keeps clicks and the keyboard off
    // it.
    return columns_[static_cast<std::size_t>(index.column())].selectable
               ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
               : Qt::ItemNeverHasChildren;
}

// --- Change notices of the bound table ----------------------------------------------------------

void TableModel::recordsAboutToBeAppended(std::size_t first, std::size_t last) {
    // Converts 1-based records to 0-based rows. Records 5 to 7 become rows 4 to 6.
    beginInsertRows(QModelIndex(), static_cast<int>(first) - 1, static_cast<int>(last) - 1);
}

void TableModel::recordsAppended(std::size_t /*first*/, std::size_t /*last*/) {
    endInsertRows();
}

void TableModel::recordsAboutToBeRemoved(std::size_t first, std::size_t last) {
    beginRemoveRows(QModelIndex(), static_cast<int>(first) - 1, static_cast<int>(last) - 1);
}

void TableModel::recordsRemoved(std::size_t /*first*/, std::size_t /*last*/) {
    endRemoveRows();
}

// Takes 0-based rows. An empty range, or a model without columns, sends nothing.
void TableModel::repaintRows(int first, int last) {
    if (first <= last && columnCount() > 0) {
        emit dataChanged(index(first, 0), index(last, columnCount() - 1));
    }
}

void TableModel::fieldChanged(std::size_t record, std::size_t /*field*/) {
    // The whole row: a colour callback may read a field that no column shows.
    recordChanged(record);
}

void TableModel::recordChanged(std::size_t record) {
    const int row = static_cast<int>(record) - 1;
    repaintRows(row, row);
}

void TableModel::valuesChanged() {
    repaintRows(0, rowCount() - 1);
}

void TableModel::tableAboutToBeReset() {
    // Repeated announcements begin only one reset until tableReset ends it.
    if (!tableResetOpen_) {
        tableResetOpen_ = true;
        beginReset();
    }
}

void TableModel::tableReset() {
    if (!tableResetOpen_) {
        beginReset(); // attached after the table announced it
    }
    // The flag is cleared before detach, so detach does not end this reset a second time. The
    // endReset below closes it.
    tableResetOpen_ = false;
    if (table_ != nullptr && !table_->isOpen()) {
        detach(); // a closed table is gone for good
    }
    resolveFields();
    endReset();
}

} // namespace norq::ui
