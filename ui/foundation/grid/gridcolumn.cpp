/*
 * Builds GridColumn values for a named field or for an expression.
 */
#include "ui/foundation/grid/gridcolumn.h"

#include <utility>

namespace norq::ui {

GridColumn fieldColumn(std::string fieldName, QString caption) {
    GridColumn column;
    // The caption is taken before fieldName is moved from. A null caption takes the field name; an
    // empty but non-null one stays empty.
    column.caption = caption.isNull() ? QString::fromStdString(fieldName) : std::move(caption);
    column.fieldName = std::move(fieldName);
    return column;
}

GridColumn expressionColumn(ExpressionFunction expression) {
    GridColumn column;
    column.expression = std::move(expression);
    return column;
}

} // namespace norq::ui
