#pragma once

#include <string>

namespace norq::ui {

class TableModel;

// The table a grid shows, as comma-separated values: a header line with the column captions,
// then one line per row in the grid's order. Numbers are written in their field's own format
// ("." decimals, no thousands separators, whatever picture the column shows them with); texts
// whole. Lines end in carriage return and line feed; fields are quoted as RFC 4180 needs.
std::string tableCsv(const TableModel& model);

} // namespace norq::ui
