#pragma once

#include "ui/foundation/grid/currentaction.h"
#include "ui/foundation/grid/gridmodel.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <vector>

namespace norq::ui {

class AccessibleCells;
class GridFooter;
class CursorGrid;

// The owner of a grid registers one of these to see every event of the grid, synchronously and
// before the grid handles it: key presses (the space bar), mouse events, focus changes, paints.
// Destroying a handler unregisters it from every grid it is registered with, and destroying a
// grid forgets its handler, so neither side is left dangling.
class GridEventHandler {
public:
    virtual ~GridEventHandler();
    // True consumes the event: the grid then does not handle it.
    virtual bool gridEvent(CursorGrid& grid, QEvent& event) = 0;

protected:
    GridEventHandler() = default;
    GridEventHandler(const GridEventHandler&) = delete;
    GridEventHandler& operator=(const GridEventHandler&) = delete;

private:
    friend class CursorGrid;
    std::vector<QPointer<CursorGrid>> grids_;
};

// How the footer row under the columns looks.
struct FooterStyle {
    QFont font;
    QColor text = Qt::black;
    QColor background = QColor(221, 221, 221);
    Qt::Alignment alignment = Qt::AlignCenter;
    int height = 20; // pixels
};

// The grid of the bet builder window: a table view over a GridModel that tells a cursor move made
// by the user from one made by the program.
//
// After a reload (a new table, a reset) the cursor goes to the first selectable cell of row 1.
//
// CurrentAction() reads Mouse while a mouse press is being handled, Keyboard while a key press
// is, None at all other times. cellSelected() is emitted synchronously whenever the cursor moves,
// so a move caused by a press arrives while CurrentAction() still names it, and a move made by
// the program (setCurrentCell, a reload) arrives with None.
//
// Rows and columns are numbered from 1; 0 means none. Columns that are not selectable never take
// the cursor: clicks on them do nothing, the keyboard skips them, program moves land on the
// nearest selectable column, and a column that stops being selectable under the cursor moves the
// cursor off it. The cursor is drawn with the highlight colour; there is no other selection look.
// The grid is read-only; typed characters search nothing unless the owner gives a type-ahead
// (setTypeAhead); Tab leaves it. F2 shows the current cell's tool-tip. While it has the keyboard
// focus it draws a frame in the palette's highlight colour inside its border, and a ring around the
// cursor's cell in the colour that stands out most from the cursor's.
class CursorGrid : public QTableView {
    Q_OBJECT

public:
    explicit CursorGrid(QWidget* parent = nullptr);
    ~CursorGrid() override;

    // The grid's rows and columns; the owner keeps the model. nullptr shows nothing.
    void setGridModel(GridModel* model);
    GridModel* gridModel() const { return model_; }

    norq::ui::CurrentAction CurrentAction() const { return action_; }

    // The cursor, 1-based; 0 when there is none.
    int currentRow() const;
    int currentColumn() const;
    // Moves the cursor as the program (CurrentAction() is None while cellSelected is emitted). A
    // column that is not selectable gives way to the nearest selectable one in the same row.
    void setCurrentCell(int row, int column);

    // Type-ahead: the row (1-based) that the text typed so far leads to, 0 for none. Characters
    // typed within QApplication::keyboardInputInterval() of each other make one text; after a
    // longer pause a new one starts.
    using TypeAhead = std::function<int(const QString& typed)>;
    void setTypeAhead(TypeAhead typeAhead);

    void setHighlightColour(const QColor& colour);
    QColor highlightColour() const { return highlight_; }
    QColor gridLineColour() const { return QColor(160, 160, 160); }

    // The row selector: the numbered column at the left.
    void setRowSelector(bool shown);
    void setColumnsMovable(bool movable);
    void setColumnsResizable(bool resizable);

    // The footer row under the columns shows each column's footer text (GridModel::setFooter).
    void setFooterShown(bool shown);
    bool footerShown() const;
    void setFooterStyle(const FooterStyle& style);
    const FooterStyle& footerStyle() const { return footerStyle_; }
    // Redraws the footer row only.
    void redrawFooter();
    // Where a column's footer is drawn, in the grid's coordinates; empty when not shown.
    QRect footerRect(int column) const;

    // One handler at a time; registering another replaces it. Unregistering a handler that is
    // not the registered one does nothing.
    void registerEventHandler(GridEventHandler* handler);
    void unregisterEventHandler(GridEventHandler* handler);

    // Where a cell is drawn, in viewport coordinates (1-based row and column).
    QRect cellRect(int row, int column) const;

signals:
    // The cursor moved; row and column are 0 when it left the data.
    void cellSelected(norq::ui::CursorGrid* grid, int row, int column);
    // A double click with the left button: on a data cell its row and column, elsewhere 0 and 0.
    // A double click on a column that is not selectable is not reported. Enter (Return or the
    // keypad's Enter) on the current cell is reported the same way.
    void cellDoubleClicked(norq::ui::CursorGrid* grid, int row, int column);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyboardSearch(const QString& search) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class GridFooter;
    bool selectable(int column) const;                        // 1-based
    QModelIndex nearestSelectable(int row, int column) const; // 0-based arguments
    void applyColumnLook(int number);
    void applyAllColumnLooks();
    void reloaded();
    void placeFooter();
    bool handOver(QEvent* event);

    int columnCount() const; // 0 without a model
    int rowCount() const;

    QPointer<GridModel> model_;
    AccessibleCells* accessibleCells_ = nullptr;
    GridFooter* footer_ = nullptr;
    FooterStyle footerStyle_;
    GridEventHandler* handler_ = nullptr;
    norq::ui::CurrentAction action_ = norq::ui::CurrentAction::None;
    QColor highlight_ = QColor(201, 201, 201);
    bool columnsResizable_ = true;
    bool placingFooter_ = false;
    TypeAhead typeAhead_;
    QString typed_;
    QElapsedTimer typedTimer_;
};

} // namespace norq::ui
