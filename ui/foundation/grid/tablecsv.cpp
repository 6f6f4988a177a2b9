/*
 * Writes a TableModel out as CSV text. The first line holds the column captions, and then there is
 * one line for each record of the bound table, in record order. Each field is the cell's Plain
 * text, so numbers keep their field's own format and ignore column pictures.
 */
#include "tablecsv.h"

#include "tablemodel.h"

#include "engine/csv.h"

#include <vector>

namespace norq::ui {

std::string tableCsv(const TableModel& model) {
    const int columns = model.columnCount();
    std::vector<std::string> fields(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        fields[static_cast<std::size_t>(c)] = model.headerData(c, Qt::Horizontal).toString().toStdString();
    }
    std::string result = csv::line(fields);
    // An unbound model gives the header line alone.
    const MemoryTable* table = model.table();
    if (table == nullptr) {
        return result;
    }
    for (std::size_t record = 1; record <= table->recordCount(); ++record) {
        for (int c = 0; c < columns; ++c) {
            fields[static_cast<std::size_t>(c)] =
                model.cellText(record, c + 1, TableModel::CellFormat::Plain).toStdString();
        }
        result += csv::line(fields);
    }
    return result;
}

} // namespace norq::ui
