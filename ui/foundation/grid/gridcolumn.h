#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace norq::ui {

// The colours of one cell as a colour callback gives them. An entry left unset falls back to the
// column's colour, then to the grid's own.
struct CellLook {
    std::optional<QColor> text;
    std::optional<QColor> background;
    std::optional<QColor> currentText; // the text while the cell carries the cursor
};

// Called for every drawn cell: record is the 1-based record number of the bound table (which is
// also its order key number), column the 1-based grid column.
using CellColourFunction = std::function<CellLook(std::size_t record, int column)>;

// A text for one cell (a tool-tip, for example): record and 1-based column as above.
using CellTextFunction = std::function<QString(std::size_t record, int column)>;

// What an expression column shows in the row of the given 1-based record.
using ExpressionFunction = std::function<QString(std::size_t record)>;

// What a screen reader says for a cell of a column, in the row of the given 1-based record.
using AccessibleTextFunction = std::function<QString(std::size_t record)>;

// One column of a grid: what it shows and how. Columns are plain values; a TableModel holds them.
struct GridColumn {
    // A field of the bound table, by name or by 1-based number (the name wins when both are
    // given); or, with neither, an expression column that shows what `expression` returns.
    std::string fieldName;
    std::size_t fieldNumber = 0;
    ExpressionFunction expression;

    QString caption;
    int width = 0;   // in pixels; 0 leaves the grid's default width
    QString picture; // a number picture for conventions::formatPicture; empty: the field's own format
    std::optional<QFont> font;
    std::optional<Qt::Alignment> alignment; // unset: numbers to the right, text to the left
    std::optional<QColor> text;
    std::optional<QColor> background;
    bool selectable = true; // a column that is not selectable never takes the cursor
    bool gridLines = true;
    QString footer; // shown in the grid's footer row under this column
    // Unset: the caption followed by the text shown.
    AccessibleTextFunction accessibleText;
};

// A column showing a field; its caption is the field's name unless one is given.
GridColumn fieldColumn(std::string fieldName, QString caption = QString());

// A column showing what `expression` returns for each record.
GridColumn expressionColumn(ExpressionFunction expression);

} // namespace norq::ui
