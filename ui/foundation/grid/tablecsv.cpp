#include "tablecsv.h"

#include "tablemodel.h"

#include "engine/conventions.h"
#include "engine/csv.h"

#include <vector>

namespace norq::ui {
namespace {

// The field a column shows in the bound table; 0 for an expression column.
std::size_t fieldOf(const GridColumn& column, const MemoryTable& table) {
    if (!column.fieldName.empty()) {
        return table.fieldNumber(column.fieldName);
    }
    return column.fieldNumber <= table.fieldCount() ? column.fieldNumber : 0;
}

std::string plainText(const MemoryTable& table, const GridColumn& column, std::size_t record) {
    const std::size_t field = fieldOf(column, table);
    if (field == 0) {
        return column.expression ? column.expression(record).toStdString() : std::string();
    }
    const FieldValue& value = table.value(record, field);
    if (const std::string* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    const int decimals = table.structure()[field - 1].decimals;
    return conventions::formatNumber(std::get<double>(value), decimals, false);
}

} // namespace

std::string tableCsv(const TableModel& model) {
    const int columns = model.columnCount();
    std::vector<std::string> fields(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        fields[static_cast<std::size_t>(c)] = model.headerData(c, Qt::Horizontal).toString().toStdString();
    }
    std::string result = csv::line(fields);
    const MemoryTable* table = model.table();
    if (table == nullptr) {
        return result;
    }
    for (std::size_t record = 1; record <= table->recordCount(); ++record) {
        for (int c = 0; c < columns; ++c) {
            fields[static_cast<std::size_t>(c)] = plainText(*table, model.column(c + 1), record);
        }
        result += csv::line(fields);
    }
    return result;
}

} // namespace norq::ui
