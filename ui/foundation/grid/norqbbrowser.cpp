/*
 * Shows a GridModel in a QTableView with a single cell cursor that never rests on a column marked
 * not selectable, and reports cursor moves and double clicks with 1-based row and column numbers.
 * Column looks flow from the model's columnLookChanged and footerChanged signals into
 * applyColumnLook and redrawFooter. A model reset reapplies every look and puts the cursor on the
 * first row. A footer row is placed in the viewport's bottom margin. Events are offered first to
 * one registered GridEventHandler, and the handler and its grids keep links to each other that
 * either side's destructor undoes. ActionScope marks whether a mouse or keyboard handler is
 * running.
 */
#include "ui/foundation/grid/norqbbrowser.h"

#include "ui/foundation/focusframe.h"
#include "ui/foundation/grid/accessiblecells.h"
#include "ui/foundation/grid/griddelegate.h"
#include "ui/foundation/grid/gridfooter.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>

namespace norq::ui {

namespace {

// Sets the current action for the length of one handler; it reads None again afterwards, even
// when the handler is left by an exception.
class ActionScope {
public:
    ActionScope(CurrentAction& action, CurrentAction value) : action_(action) { action_ = value; }
    ~ActionScope() { action_ = CurrentAction::None; }
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;

private:
    CurrentAction& action_;
};

} // namespace

// --- GridEventHandler -------------------------------------------------------------------------

GridEventHandler::~GridEventHandler() {
    // A copy, because unregisterEventHandler erases from grids_ during the loop; QPointer skips
    // grids that are already destroyed.
    const auto grids = grids_;
    for (const QPointer<CursorGrid>& grid : grids) {
        if (grid) {
            grid->unregisterEventHandler(this);
        }
    }
}

// --- CursorGrid -------------------------------------------------------------------------------

CursorGrid::CursorGrid(QWidget* parent) : QTableView(parent) {
    // The footer starts hidden; placeFooter gives it room only once it is shown.
    footer_ = new GridFooter(*this);
    footer_->hide();
    setItemDelegate(new GridDelegate(*this));
    setShowGrid(false); // each column draws its own lines
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Cells are never edited in place; keyPressEvent turns Enter into a double-click report
    // instead.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves focus out of the grid rather than moving the cursor.
    setTabKeyNavigation(false);

    accessibleCells_ = new AccessibleCells(*this);

    QHeaderView* header = horizontalHeader();
    header->setMinimumSectionSize(1); // a separator column is narrower than the style's minimum
    header->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    // Resizing a section moves the footer cells under it.
    connect(header, &QHeaderView::sectionResized, this, &CursorGrid::redrawFooter);
    connect(header, &QHeaderView::sectionMoved, this, [this] {
        redrawFooter();
        viewport()->update(); // grid lines depend on the neighbouring column
    });
}

CursorGrid::~CursorGrid() {
    // The handler's list of grids has to drop this grid before the grid goes away.
    unregisterEventHandler(handler_);
    blockSignals(true); // the owner may be half gone: tell it nothing more
    // Dropping the model cuts its connections; the cellSelected emitted on the way is silenced by
    // blockSignals.
    setGridModel(nullptr);
}

void CursorGrid::setGridModel(GridModel* model) {
    if (model == model_) {
        return;
    }
    if (model_ != nullptr) {
        // Every connection from the old model to this grid is cut, so a model that lives on no
        // longer drives this grid.
        disconnect(model_, nullptr, this, nullptr);
    }
    model_ = model;
    setModel(model);
    accessibleCells_->watch();
    if (model == nullptr) {
        // With no model, listeners are told that there is no cursor, as row 0 and column 0.
        emit cellSelected(this, 0, 0);
        return;
    }
    connect(model, &GridModel::columnLookChanged, this, &CursorGrid::applyColumnLook);
    connect(model, &GridModel::footerChanged, this, &CursorGrid::redrawFooter);
    connect(model, &QAbstractItemModel::modelReset, this, &CursorGrid::reloaded);
    connect(model, &QAbstractItemModel::columnsInserted, this, &CursorGrid::applyAllColumnLooks);
    // The first looks and cursor are applied just as after a reset.
    reloaded();
}

int CursorGrid::columnCount() const {
    return model_ != nullptr ? model_->columnCount() : 0;
}

int CursorGrid::rowCount() const {
    return model_ != nullptr ? model_->rowCount() : 0;
}

int CursorGrid::currentRow() const {
    const QModelIndex current = currentIndex();
    // Qt's 0-based row becomes the grids' 1-based number, and 0 means no cursor.
    return current.isValid() ? current.row() + 1 : 0;
}

int CursorGrid::currentColumn() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() + 1 : 0;
}

void CursorGrid::setCurrentCell(int row, int column) {
    // The 1-based numbers become 0-based, and the cell is moved to the nearest selectable column;
    // a cell out of range gives an invalid index.
    setCurrentIndex(nearestSelectable(row - 1, column - 1));
}

bool CursorGrid::selectable(int column) const {
    // The short-circuit keeps model_ from being read when columnCount is 0, which is always the
    // case without a model.
    return column >= 1 && column <= columnCount() && model_->column(column).selectable;
}

QModelIndex CursorGrid::nearestSelectable(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return QModelIndex();
    }
    // Right first, as the cursor reads, then left.
    for (int distance = 0; distance < columnCount(); ++distance) {
        // selectable takes 1-based numbers, hence the +1. From column index 2 of 5 with only index
        // 0 selectable: distance 0 checks 2, distance 1 checks 3 then 1, and distance 2 checks 4,
        // then 0, which is returned.
        if (selectable(column + distance + 1)) {
            return model_->index(row, column + distance);
        }
        if (distance > 0 && selectable(column - distance + 1)) {
            return model_->index(row, column - distance);
        }
    }
    return QModelIndex();
}

void CursorGrid::setHighlightColour(const QColor& colour) {
    highlight_ = colour;
    // Only the cursor cell is repainted.
    if (currentIndex().isValid()) {
        viewport()->update(visualRect(currentIndex()));
    }
}

void CursorGrid::setRowSelector(bool shown) {
    verticalHeader()->setVisible(shown);
}

void CursorGrid::setColumnsMovable(bool movable) {
    horizontalHeader()->setSectionsMovable(movable);
}

void CursorGrid::setColumnsResizable(bool resizable) {
    columnsResizable_ = resizable;
    // Fixed stops the user from dragging column widths.
    horizontalHeader()->setSectionResizeMode(resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
}

// --- Columns ----------------------------------------------------------------------------------

void CursorGrid::applyColumnLook(int number) {
    // Number 0 means that every column may have changed.
    if (number == 0) {
        applyAllColumnLooks();
        return;
    }
    if (number > columnCount()) {
        return;
    }
    const GridColumn& column = model_->column(number);
    // A width of 0 leaves the grid's current width in place.
    if (column.width > 0) {
        setColumnWidth(number - 1, column.width);
    }
    if (!column.selectable && currentColumn() == number) {
        setCurrentCell(currentRow(), number); // off the column that no longer takes the cursor
    }
    viewport()->update();
}

void CursorGrid::applyAllColumnLooks() {
    for (int number = 1; number <= columnCount(); ++number) {
        const int width = model_->column(number).width;
        if (width > 0) {
            setColumnWidth(number - 1, width);
        }
    }
    // setCurrentCell goes through nearestSelectable, so a cursor on a column that has become
    // unselectable moves along the same row.
    if (currentColumn() > 0 && !selectable(currentColumn())) {
        setCurrentCell(currentRow(), currentColumn());
    }
    // Reapplied so that every section now present, including any inserted since, follows
    // columnsResizable_.
    horizontalHeader()->setSectionResizeMode(columnsResizable_ ? QHeaderView::Interactive
                                                               : QHeaderView::Fixed);
    viewport()->update();
    redrawFooter();
}

void CursorGrid::reloaded() {
    applyAllColumnLooks();
    // The reset dropped the cursor without a word: put it on the first row, as the program.
    if (rowCount() > 0) {
        setCurrentCell(1, 1);
    } else {
        // An empty table reports no cursor, as row 0 and column 0.
        emit cellSelected(this, 0, 0);
    }
}

// --- Footer -----------------------------------------------------------------------------------

void CursorGrid::setFooterShown(bool shown) {
    footer_->setVisible(shown);
    // updateGeometries runs placeFooter, which reserves or frees the bottom margin.
    updateGeometries();
}

bool CursorGrid::footerShown() const {
    // isHidden reflects the flag set by setFooterShown even while the grid itself is not on
    // screen, whereas isVisible would not.
    return !footer_->isHidden();
}

void CursorGrid::setFooterStyle(const FooterStyle& style) {
    footerStyle_ = style;
    updateGeometries();
    redrawFooter();
}

void CursorGrid::redrawFooter() {
    footer_->update();
}

QRect CursorGrid::footerRect(int column) const {
    if (!footerShown() || column < 1 || column > columnCount()) {
        return QRect();
    }
    // The footer's own cell rectangle is shifted by the footer's position into grid coordinates.
    return footer_->cellRect(column - 1).translated(footer_->pos());
}

void CursorGrid::updateGeometries() {
    // The base lays out the headers and scroll bars first; the footer is then placed below the
    // viewport.
    QTableView::updateGeometries();
    placeFooter();
}

void CursorGrid::placeFooter() {
    // The base sets the viewport margins for the headers only; the footer takes the bottom one.
    if (placingFooter_) {
        // Stops a nested call while this function is setting margins or geometry.
        return;
    }
    placingFooter_ = true;
    const int height = footerShown() ? footerStyle_.height : 0;
    const QMargins margins = viewportMargins();
    // The margins are set only when the height differs, so repeated layouts change nothing.
    if (margins.bottom() != height) {
        setViewportMargins(margins.left(), margins.top(), margins.right(), height);
    }
    if (height > 0) {
        const QRect area = viewport()->geometry();
        // The footer sits just under the viewport's last pixel row and is as wide as the viewport:
        // a viewport spanning y 20 to 219 puts the footer at y 220.
        footer_->setGeometry(area.left(), area.bottom() + 1, area.width(), height);
    }
    placingFooter_ = false;
}

void CursorGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (hasFocus()) {
        viewport()->update(); // the scrolled pixels carry the focus frame along: draw it afresh
    }
    if (dx != 0) {
        // A horizontal scroll shifts the columns, and the footer cells have to follow them.
        redrawFooter();
    }
}

// --- Event handler ----------------------------------------------------------------------------

void CursorGrid::registerEventHandler(GridEventHandler* handler) {
    // Registering the same handler again does nothing; a different handler replaces the old one,
    // which first drops this grid from its list.
    if (handler == handler_) {
        return;
    }
    unregisterEventHandler(handler_);
    handler_ = handler;
    if (handler_ != nullptr) {
        handler_->grids_.emplace_back(this);
    }
}

void CursorGrid::unregisterEventHandler(GridEventHandler* handler) {
    // Only the handler currently registered can be unregistered; any other pointer is ignored.
    if (handler == nullptr || handler != handler_) {
        return;
    }
    auto& grids = handler_->grids_;
    grids.erase(std::remove_if(grids.begin(), grids.end(),
                               [this](const QPointer<CursorGrid>& g) { return g.isNull() || g == this; }),
                grids.end());
    handler_ = nullptr;
}

bool CursorGrid::handOver(QEvent* event) {
    // The handler sees each event before Qt does; returning true skips the grid's own handling.
    return handler_ != nullptr && handler_->gridEvent(*this, *event);
}

bool CursorGrid::event(QEvent* event) {
    return handOver(event) || QTableView::event(event);
}

bool CursorGrid::viewportEvent(QEvent* event) {
    // Mouse and paint events arrive at the viewport, not at the grid widget, so they are offered
    // here as well.
    return handOver(event) || QTableView::viewportEvent(event);
}

// --- User actions -----------------------------------------------------------------------------

void CursorGrid::mousePressEvent(QMouseEvent* event) {
    // action_ reads Mouse until the handler returns, so code run by cursor moves during the press
    // can tell their cause.
    const ActionScope scope(action_, ui::CurrentAction::Mouse);
    const QModelIndex index = indexAt(event->position().toPoint());
    // A press on a column that is not selectable is swallowed, so the cursor stays where it is.
    if (index.isValid() && !selectable(index.column() + 1)) {
        event->accept(); // a column that is not selectable ignores clicks
        return;
    }
    QTableView::mousePressEvent(event);
}

void CursorGrid::mouseMoveEvent(QMouseEvent* event) {
    // Dragging does not carry the cursor along: only a press moves it.
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void CursorGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base class's double-click handling never runs; the grid reports double clicks itself.
    event->accept();
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        // A double click off any cell is reported as row 0 and column 0.
        emit cellDoubleClicked(this, 0, 0);
        return;
    }
    if (!selectable(index.column() + 1)) {
        return;
    }
    if (index != currentIndex()) {
        // The press before the double click normally moved the cursor here already.
        const ActionScope scope(action_, ui::CurrentAction::Mouse);
        setCurrentIndex(index);
    }
    emit cellDoubleClicked(this, index.row() + 1, index.column() + 1);
}

void CursorGrid::keyPressEvent(QKeyEvent* event) {
    const ActionScope scope(action_, ui::CurrentAction::Keyboard);
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad modifier is ignored, so Enter on the keypad counts as plain.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain && currentIndex().isValid()) {
        // Enter on the current cell is the keyboard's double click.
        event->accept();
        emit cellDoubleClicked(this, currentRow(), currentColumn());
        return;
    }
    if (event->key() == Qt::Key_F2 && plain) {
        // The tool-tip that the pointer would show on the current cell, for the keyboard.
        event->accept();
        // The same text the pointer's tool-tip shows, taken from the model's ToolTipRole.
        const QString tip = currentIndex().data(Qt::ToolTipRole).toString();
        if (!tip.isEmpty()) {
            const QRect cell = visualRect(currentIndex());
            // Passing the cell's rectangle lets Qt hide the tip once the pointer leaves that cell.
            QToolTip::showText(viewport()->mapToGlobal(cell.center()), tip, viewport(), cell);
        }
        return;
    }
    QTableView::keyPressEvent(event);
}

// --- Focus frame ------------------------------------------------------------------------------

void CursorGrid::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (hasFocus()) {
        // The grid with the keyboard focus shows it with a frame, besides its cursor colour.
        paintFocusFrame(*viewport());
    }
}

void CursorGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // Repaints so that the focus frame appears or disappears.
    viewport()->update();
}

void CursorGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void CursorGrid::setTypeAhead(TypeAhead typeAhead) {
    typeAhead_ = std::move(typeAhead);
    // The typed prefix is cleared, so keys from the old type-ahead do not carry over.
    typed_.clear();
}

void CursorGrid::keyboardSearch(const QString& search) {
    // Typed characters belong to the owner (the space bar marks a runner), or to its type-ahead.
    if (!typeAhead_ || search.isEmpty()) {
        return;
    }
    // Keys typed further apart than the application's keyboard input interval start a new prefix;
    // "a" then "b" typed quickly search for "ab".
    if (!typedTimer_.isValid() || typedTimer_.elapsed() > QApplication::keyboardInputInterval()) {
        typed_.clear();
    }
    typed_ += search;
    typedTimer_.start();
    const int row = typeAhead_(typed_);
    // typeAhead_ answers with a 1-based row; 0 or less means no match, and the cursor stays put.
    if (row > 0) {
        // Keeps the current column, or uses column 1 when there is no cursor.
        setCurrentCell(row, std::max(1, currentColumn()));
    }
}

QModelIndex CursorGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex next = QTableView::moveCursor(cursorAction, modifiers);
    // A keyboard move that lands on a column that is not selectable is refused, so the cursor
    // stays on its cell.
    if (next.isValid() && !selectable(next.column() + 1)) {
        return currentIndex();
    }
    return next;
}

void CursorGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (current.isValid() && !selectable(current.column() + 1)) {
        // Moved onto a column that does not take the cursor: move on; that move reports itself.
        const QModelIndex target = nearestSelectable(current.row(), current.column());
        if (target.isValid()) {
            // Moving the current index calls currentChanged again, now on a selectable cell, and
            // that call emits cellSelected.
            selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
        } else {
            selectionModel()->clearCurrentIndex();
        }
        return;
    }
    emit cellSelected(this, current.isValid() ? current.row() + 1 : 0,
                      current.isValid() ? current.column() + 1 : 0);
}

QRect CursorGrid::cellRect(int row, int column) const {
    // The 1-based numbers become the model's 0-based index; visualRect gives an empty rectangle
    // for a cell out of range.
    return model_ != nullptr ? visualRect(model_->index(row - 1, column - 1)) : QRect();
}

} // namespace norq::ui
