#include "tests/ui/support/selectiongrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <vector>

using namespace norq;
using namespace norq::ui;
using norq::test::SelectionGrid;

namespace {

struct Seen {
    CurrentAction action;
    int row;
    int column;
};

// Records every cell-select notification with the action the grid reported while sending it.
std::vector<Seen>* watch(CursorGrid& grid, std::vector<Seen>& seen) {
    QObject::connect(&grid, &CursorGrid::cellSelected, &grid, [&seen](CursorGrid* g, int row, int column) {
        seen.push_back({g->CurrentAction(), row, column});
    });
    return &seen;
}

void click(CursorGrid& grid, int row, int column) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(row, column).center());
}

// A pixel near the top-left corner of a cell, clear of its text and lines.
QColor cellColour(CursorGrid& grid, int row, int column) {
    const QImage image = grid.viewport()->grab().toImage();
    return image.pixelColor(grid.cellRect(row, column).topLeft() + QPoint(3, 3));
}

class CountPaints : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

} // namespace

class TestNorqBBrowser : public QObject {
    Q_OBJECT

private slots:
    // Presses arrive as Mouse or Keyboard, program moves as None; None again after every press.
    void currentActionNamesTheMove() {
        SelectionGrid s;
        std::vector<Seen> seen;
        watch(s.grid, seen);
        s.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.grid));

        click(s.grid, 3, 5);
        QCOMPARE(seen.size(), std::size_t{1});
        QCOMPARE(seen[0].action, CurrentAction::Mouse);
        QCOMPARE(seen[0].row, 3);
        QCOMPARE(seen[0].column, 5);
        QCOMPARE(s.grid.CurrentAction(), CurrentAction::None);

        QTest::keyClick(&s.grid, Qt::Key_Down);
        QCOMPARE(seen.back().action, CurrentAction::Keyboard);
        QCOMPARE(seen.back().row, 4);
        QCOMPARE(s.grid.CurrentAction(), CurrentAction::None);

        s.grid.setCurrentCell(5, 3);
        QCOMPARE(seen.back().action, CurrentAction::None);
        seen.clear();
        s.grid.gridModel()->reload(); // a reload: back to the first row
        QCOMPARE(seen.size(), std::size_t{1});
        QCOMPARE(seen.back().action, CurrentAction::None);
        QCOMPARE(seen.back().row, 1);
        QCOMPARE(seen.back().column, 2);
        s.grid.setGridModel(nullptr);
        QCOMPARE(seen.back().row, 0);
        QCOMPARE(s.grid.currentRow(), 0);
    }

    // A press whose handling is left by an exception still leaves the action at None, so a later
    // program move cannot pass for the user's.
    void actionResetWhenHandlingThrows() {
        struct Probe : CursorGrid {
            using CursorGrid::keyPressEvent;
            QModelIndex moveCursor(CursorAction, Qt::KeyboardModifiers) override {
                throw std::runtime_error("cannot move");
            }
        } grid;
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        bool thrown = false;
        try {
            grid.keyPressEvent(&down);
        } catch (const std::runtime_error&) {
            thrown = true;
        }
        QVERIFY(thrown);
        QCOMPARE(grid.CurrentAction(), CurrentAction::None);
    }

    // Separators never take the cursor: not by click, keyboard or program.
    void unselectableColumnsAreSkipped() {
        SelectionGrid s;
        std::vector<Seen> seen;
        watch(s.grid, seen);
        s.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.grid));

        s.grid.setCurrentCell(2, 3);
        seen.clear();
        click(s.grid, 5, 4);
        QVERIFY(seen.empty());
        QCOMPARE(s.grid.currentRow(), 2);
        QCOMPARE(s.grid.currentColumn(), 3);

        QTest::keyClick(&s.grid, Qt::Key_Right);
        QCOMPARE(s.grid.currentColumn(), 5);
        QTest::keyClick(&s.grid, Qt::Key_Left);
        QCOMPARE(s.grid.currentColumn(), 3);
        QTest::keyClick(&s.grid, Qt::Key_Home);
        QCOMPARE(s.grid.currentColumn(), 2);
        QTest::keyClick(&s.grid, Qt::Key_Left);
        QCOMPARE(s.grid.currentColumn(), 2);
        QTest::keyClick(&s.grid, Qt::Key_End);
        QCOMPARE(s.grid.currentColumn(), 12);

        s.grid.setCurrentCell(1, 1);
        QCOMPARE(s.grid.currentColumn(), 2);
        s.grid.setCurrentCell(1, 10);
        QCOMPARE(s.grid.currentColumn(), 11);
        // Treble: the fourth leg stops taking the cursor while it is on it.
        s.grid.setCurrentCell(4, 12);
        seen.clear();
        s.builder.setBetType(BetType::Treble);
        QCOMPARE(s.grid.currentRow(), 4);
        QCOMPARE(s.grid.currentColumn(), 9);
        QCOMPARE(seen.back().column, 9);
        QCOMPARE(seen.back().action, CurrentAction::None);
        QTest::keyClick(&s.grid, Qt::Key_Right);
        QCOMPARE(s.grid.currentColumn(), 9);
    }

    void doubleClicks() {
        SelectionGrid s;
        QSignalSpy spy(&s.grid, &CursorGrid::cellDoubleClicked);
        s.grid.resize(600, 600); // room below the last row
        s.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.grid));

        QTest::mouseDClick(s.grid.viewport(), Qt::LeftButton, {}, s.grid.cellRect(1, 6).center());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.last().at(1).toInt(), 1);
        QCOMPARE(spy.last().at(2).toInt(), 6);
        QCOMPARE(s.grid.currentColumn(), 6);

        QTest::mouseDClick(s.grid.viewport(), Qt::LeftButton, {}, s.grid.cellRect(1, 7).center());
        QCOMPARE(spy.count(), 1); // a separator: not reported, the cursor stays
        QCOMPARE(s.grid.currentColumn(), 6);

        const QPoint below = s.grid.cellRect(12, 2).center() + QPoint(0, 100);
        QVERIFY(!s.grid.indexAt(below).isValid());
        QTest::mouseDClick(s.grid.viewport(), Qt::LeftButton, {}, below);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.last().at(1).toInt(), 0);
        QCOMPARE(spy.last().at(2).toInt(), 0);
    }

    // The space bar reaches the owner through the registered handler and marks the runner: the cell
    // turns red, the cursor follows the state, the leg's footer counts it.
    void spaceBarThroughTheEventHandler() {
        SelectionGrid s;
        s.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.grid));
        QCOMPARE(cellColour(s.grid, 2, 3), QColor(221, 221, 221));
        QCOMPARE(cellColour(s.grid, 1, 2), QColor(201, 201, 201)); // the cursor

        const auto cell = norq::ui::betbuilder::cellOf(2, 13);
        QCOMPARE(cell, (norq::ui::betbuilder::GridCell{1, 6}));
        s.grid.setCurrentCell(cell.row, cell.column);
        QTest::keyClick(&s.grid, Qt::Key_Space);
        QVERIFY(s.builder.grade(2, 13) == std::optional(Grade::B));
        QCOMPARE(s.grid.gridModel()->column(5).footer, QStringLiteral("1"));
        QCOMPARE(cellColour(s.grid, 1, 6), QColor(Qt::red));
        QTest::keyClick(&s.grid, Qt::Key_Down);
        QCOMPARE(cellColour(s.grid, 1, 6), QColor(Qt::red));
        QCOMPARE(cellColour(s.grid, 2, 6), QColor(201, 201, 201));
        QTest::keyClick(&s.grid, Qt::Key_Up);
        QCOMPARE(cellColour(s.grid, 1, 6), QColor(Qt::red)); // highlight follows the state

        s.grids.unregisterEventHandler();
        QTest::keyClick(&s.grid, Qt::Key_Space);
        QVERIFY(s.builder.grade(2, 13) == std::optional(Grade::B));
    }

    // Neither side dangles when the other goes first (the sanitizer run checks the memory).
    void handlerAndGridLifetimes() {
        struct Counter : GridEventHandler {
            int keys = 0;
            bool gridEvent(CursorGrid&, QEvent& e) override {
                keys += e.type() == QEvent::KeyPress ? 1 : 0;
                return false;
            }
        };
        CursorGrid grid;
        {
            Counter counter;
            grid.registerEventHandler(&counter);
            QTest::keyClick(&grid, Qt::Key_A);
            QCOMPARE(counter.keys, 1);
        }
        QTest::keyClick(&grid, Qt::Key_A); // the handler has gone: nothing is handed to it

        Counter counter;
        {
            CursorGrid shortLived;
            shortLived.registerEventHandler(&counter);
            grid.registerEventHandler(&counter);
        }
        QTest::keyClick(&grid, Qt::Key_A);
        QCOMPARE(counter.keys, 1);
    }

    // The footer lines up under its column, follows resizing and scrolling, and redraws alone.
    void footerFollowsColumns() {
        SelectionGrid s;
        s.grid.resize(200, 300); // narrower than the columns: it scrolls
        s.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.grid));
        const auto underColumn = [&](int column) {
            const QRect footer = s.grid.footerRect(column);
            const QRect cell = s.grid.cellRect(1, column).translated(s.grid.viewport()->pos());
            return footer.left() == cell.left() && footer.width() == cell.width() &&
                   footer.top() >= s.grid.viewport()->geometry().bottom();
        };
        QVERIFY(underColumn(2));
        QVERIFY(underColumn(5));
        s.grid.horizontalHeader()->resizeSection(1, 50);
        QVERIFY(underColumn(2));
        QVERIFY(underColumn(5));
        s.grid.horizontalScrollBar()->setValue(s.grid.horizontalScrollBar()->maximum());
        QVERIFY(s.grid.horizontalScrollBar()->value() > 0);
        QVERIFY(underColumn(11));

        const QImage before = s.grid.grab(s.grid.footerRect(11)).toImage();
        QTest::qWait(50); // let the scrolling paint first
        CountPaints viewportPaints;
        s.grid.viewport()->installEventFilter(&viewportPaints);
        s.grid.gridModel()->setFooter(11, QStringLiteral("12"));
        QTest::qWait(50);
        QCOMPARE(viewportPaints.paints, 0);
        QVERIFY(s.grid.grab(s.grid.footerRect(11)).toImage() != before);

        FooterStyle style;
        style.background = QColor(221, 221, 221);
        style.text = Qt::blue;
        style.height = 24;
        s.grid.setFooterStyle(style);
        QCOMPARE(s.grid.footerRect(11).height(), 24);
        const QImage footer = s.grid.grab(s.grid.footerRect(11)).toImage();
        QCOMPARE(footer.pixelColor(2, 2), style.background);
        bool blueText = false;
        for (int y = 0; y < footer.height(); ++y) {
            for (int x = 0; x < footer.width(); ++x) {
                const QColor c = footer.pixelColor(x, y);
                blueText = blueText || (c.blue() > 200 && c.red() < 100);
            }
        }
        QVERIFY(blueText);
    }

    // Column widths come from the columns and survive a reload; grid lines only where asked.
    void columnLooks() {
        SelectionGrid s;
        s.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.grid));
        const int separatorWidth = s.grid.gridModel()->column(1).width;
        const int runnerWidth = s.grid.gridModel()->column(2).width;
        QVERIFY(separatorWidth < runnerWidth);
        QCOMPARE(s.grid.columnWidth(0), separatorWidth);
        QCOMPARE(s.grid.columnWidth(1), runnerWidth);
        s.grid.gridModel()->reload();
        QCOMPARE(s.grid.columnWidth(0), separatorWidth);
        QCOMPARE(s.grid.columnWidth(1), runnerWidth);

        const QImage image = s.grid.viewport()->grab().toImage();
        const QRect runner = s.grid.cellRect(2, 2);
        const QRect separator = s.grid.cellRect(2, 4);
        QCOMPARE(image.pixelColor(runner.right(), runner.center().y()), s.grid.gridLineColour());
        // A separator is blank in the palette's background, without lines.
        const QColor blank = s.grid.viewport()->palette().color(s.grid.viewport()->backgroundRole());
        QCOMPARE(image.pixelColor(separator.right(), separator.center().y()), blank);
        QCOMPARE(image.pixelColor(separator.center().x(), separator.bottom()), blank);
    }
};

QTEST_MAIN(TestNorqBBrowser)
#include "tst_norqbbrowser.moc"
