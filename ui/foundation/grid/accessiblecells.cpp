/*
 * Keeps a snapshot of every cell's accessible text, keyed by row and column. On each dataChanged
 * it compares the changed range with that snapshot and sends a NameChanged event only for cells
 * whose text differs. Rows or columns coming or going, a model reset or a layout change throw the
 * snapshot away and take it afresh. The snapshot is taken only while QAccessible reports assistive
 * technology active, and dropped once it stops. The object is a child of the view, so it is
 * destroyed along with it.
 */
#include "ui/foundation/grid/accessiblecells.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAccessible>

#include <algorithm>

namespace norq::ui {
namespace {

quint64 key(int row, int column) {
    // The row goes in the high 32 bits and the column in the low: row 2, column 3 gives (2 << 32)
    // | 3, so no two in-range cells share a key.
    return (static_cast<quint64>(static_cast<quint32>(row)) << 32) | static_cast<quint32>(column);
}

} // namespace

AccessibleCells::AccessibleCells(QAbstractItemView& view) : QObject(&view), view_(view) {
    watch();
}

void AccessibleCells::watch() {
    // A model that was destroyed leaves model_ null, and its connections are already gone with it.
    if (model_ != nullptr) {
        disconnect(model_, nullptr, this, nullptr);
    }
    QAbstractItemModel* model = view_.model();
    model_ = model;
    if (model == nullptr) {
        said_.clear();
        seeded_ = false;
        return;
    }
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                cellsChanged(topLeft.row(), topLeft.column(), bottomRight.row(), bottomRight.column());
            });
    // Rows or columns that come or go shift every cell: start afresh.
    connect(model, &QAbstractItemModel::modelReset, this, &AccessibleCells::forget);
    connect(model, &QAbstractItemModel::layoutChanged, this, &AccessibleCells::forget);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                        &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved}) {
        connect(model, signal, this, &AccessibleCells::forget);
    }
    forget();
}

// What every cell says now, so that a later change can be told from a repaint.
void AccessibleCells::forget() {
    said_.clear();
    seeded_ = QAccessible::isActive() && model_ != nullptr;
    if (!seeded_) {
        return;
    }
    const int rows = view_.model()->rowCount();
    const int columns = view_.model()->columnCount();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            said_.insert(key(row, column), textOf(row, column));
        }
    }
}

QString AccessibleCells::textOf(int row, int column) const {
    return view_.model()->index(row, column).data(Qt::AccessibleTextRole).toString();
}

void AccessibleCells::cellsChanged(int firstRow, int firstColumn, int lastRow, int lastColumn) {
    if (model_ == nullptr) {
        return;
    }
    // The first change after assistive technology arrives only seeds the snapshot and is not
    // announced.
    if (!seeded_) {
        forget(); // assistive technology has just come: what cells say now is the start
        return;
    }
    if (!QAccessible::isActive()) {
        said_.clear();
        seeded_ = false;
        return;
    }
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view_);
    QAccessibleTableInterface* cells = table != nullptr ? table->tableInterface() : nullptr;
    if (cells == nullptr) {
        return;
    }
    const int rows = view_.model()->rowCount();
    const int columns = view_.model()->columnCount();
    // The signalled range is clipped to the model's current size.
    for (int row = std::max(0, firstRow); row <= lastRow && row < rows; ++row) {
        for (int column = std::max(0, firstColumn); column <= lastColumn && column < columns; ++column) {
            const QString text = textOf(row, column);
            const auto found = said_.constFind(key(row, column));
            // Unchanged text means the range was signalled only for a repaint, so nothing is said.
            if (found != said_.constEnd() && found.value() == text) {
                continue;
            }
            // The snapshot is updated even when the view offers no accessible cell to announce.
            said_.insert(key(row, column), text);
            if (QAccessibleInterface* cell = cells->cellAt(row, column)) {
                QAccessibleEvent event(cell, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&event);
            }
        }
    }
}

} // namespace norq::ui
