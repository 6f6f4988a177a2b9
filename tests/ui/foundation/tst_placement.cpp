/*
 * Qt Test cases for window placement and dialog units. cornerOrigin computes where a window goes
 * inside an area from a corner and offsets, and MoveWindow applies it within the owner's client
 * area, within a main window below its menu bar and above its status bar, or within an MDI
 * viewport by moving the sub-window. centredOrigin and KitCenterWindow centre a window on the
 * desktop. templateFont and fixedFont are checked to resolve to the substitute family, and
 * DialogUnits to convert dialog units to pixels with rounding.
 */
#include "ui/foundation/dialogunits.h"
#include "ui/foundation/placement.h"

#include <QFontInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

using namespace norq::ui;

class TestPlacement : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests; the font and DialogUnits::standard checks depend on the
    // substitutes being installed.
    void initTestCase() { installFontSubstitutes(); }

    // Reference area 400 x 300, window 100 x 50: free space 300 x 250.
    void cornerOrigin_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("xOffset");
        QTest::addColumn<int>("yOffset");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("top left, no offsets") << int(MoveWinTopLeft) << 0 << 0 << QPoint(0, 0);
        QTest::newRow("top left, offsets inward") << int(MoveWinTopLeft) << 5 << 7 << QPoint(5, 7);
        // Top right puts x at the free width: 400 - 100 = 300.
        QTest::newRow("top right") << int(MoveWinTopRight) << 0 << 0 << QPoint(300, 0);
        QTest::newRow("bottom left") << int(MoveWinBottomLeft) << 0 << 0 << QPoint(0, 250);
        // Offsets count inward from the corner: 300 - 10 = 290 and 250 - 10 = 240, the sign of -10
        // being ignored.
        QTest::newRow("bottom right, 10 and -10") << int(MoveWinBottomRight) << 10 << -10 << QPoint(290, 240);
        // -20 and -30 act as 20 and 30: x = 300 - 20 = 280, y = 30.
        QTest::newRow("signs ignored") << int(MoveWinTopRight) << -20 << -30 << QPoint(280, 30);
        // Offsets are clamped to the free space, 300 and 250, so 300 - 300 = 0 and 250 - 250 = 0.
        QTest::newRow("offsets beyond the free space stop at the far edge")
            << int(MoveWinBottomRight) << 1000 << 1000 << QPoint(0, 0);
        // 999 is clamped to 300 and -999, taken as 999, to 250.
        QTest::newRow("top left, offsets clamped") << int(MoveWinTopLeft) << 999 << -999 << QPoint(300, 250);
        QTest::newRow("other: x as top left, positive y ignored")
            << int(MoveWinOther) << 12 << 40 << QPoint(12, 0);
        // A y offset of -400 gives y = 400, past the free height of 250.
        QTest::newRow("other: negative y moves down, unclamped")
            << int(MoveWinOther) << 0 << -400 << QPoint(0, 400);
        // -500 is taken as 500 and clamped to 300.
        QTest::newRow("other: x clamped") << int(MoveWinOther) << -500 << 0 << QPoint(300, 0);
    }

    void cornerOrigin() {
        QFETCH(int, position);
        QFETCH(int, xOffset);
        QFETCH(int, yOffset);
        QFETCH(QPoint, expected);
        QCOMPARE(norq::ui::cornerOrigin(QSize(400, 300), QSize(100, 50), MoveWinPosition(position), xOffset,
                                        yOffset),
                 expected);
    }

    // A window larger than the area: the corner rule still holds, so it overhangs away from the corner.
    void cornerOriginOfAWindowLargerThanTheArea() {
        const QSize area(200, 100);
        const QSize window(300, 160);
        QCOMPARE(norq::ui::cornerOrigin(area, window, MoveWinTopLeft, 10, 10), QPoint(0, 0));
        // Bottom right gives 200 - 300 = -100 and 100 - 160 = -60; with no free space the offsets
        // of 10 and 50 in the other two calls have no effect.
        QCOMPARE(norq::ui::cornerOrigin(area, window, MoveWinBottomRight), QPoint(-100, -60));
        QCOMPARE(norq::ui::cornerOrigin(area, window, MoveWinTopRight, 50, 0), QPoint(-100, 0));
    }

    void moveWindowWithinItsOwnersClientArea() {
        QWidget owner;
        owner.resize(400, 300);
        QWidget child(&owner);
        child.resize(100, 50);
        owner.show();
        // A child widget is placed in its owner's 400 x 300 area, giving the same numbers as the
        // data row above, and is also moved there.
        QCOMPARE(MoveWindow(&child, MoveWinBottomRight, 10, -10), QPoint(290, 240));
        QCOMPARE(child.pos(), QPoint(290, 240));
        QCOMPARE(MoveWindow(&child, MoveWinTopLeft), QPoint(0, 0));
        QCOMPARE(child.pos(), QPoint(0, 0));
        // A null window moves nothing and gives a null QPoint.
        QCOMPARE(MoveWindow(nullptr, MoveWinTopLeft), QPoint());
    }

    // A top-level window owned by a main window is placed in the owner's client area: below the
    // menu bar, above the status bar.
    void moveWindowOwnedByAMainWindowStaysOffItsMenuBar() {
        QMainWindow owner;
        owner.menuBar()->addMenu(QStringLiteral("&File"));
        owner.setCentralWidget(new QWidget);
        owner.statusBar()->showMessage(QStringLiteral("Ready"));
        owner.setGeometry(40, 30, 600, 400);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QVERIFY(owner.menuBar()->height() > 0);
        QWidget window(&owner, Qt::Window);
        window.resize(100, 50);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Global coordinates: the top starts under the menu bar and the bottom is the row just
        // above the status bar.
        const QRect client = norq::ui::clientArea(&owner);
        QCOMPARE(client.topLeft(), owner.mapToGlobal(QPoint(0, owner.menuBar()->height())));
        QCOMPARE(client.bottom(), owner.statusBar()->mapToGlobal(QPoint(0, 0)).y() - 1);
        QCOMPARE(MoveWindow(&window, MoveWinTopLeft), client.topLeft());
        // The frame geometry is compared, so the returned origin places the window's frame, not
        // its client area.
        QCOMPARE(window.frameGeometry().topLeft(), client.topLeft());
        MoveWindow(&window, MoveWinBottomRight);
        QCOMPARE(window.frameGeometry().bottomRight(), client.bottomRight());
    }

    // A widget hosted in an MDI sub-window moves the sub-window within the MDI area.
    void moveWindowOfAnMdiChildMovesItsSubWindow() {
        QMdiArea area;
        area.resize(600, 400);
        auto* content = new QWidget;
        QMdiSubWindow* sub = area.addSubWindow(content);
        sub->resize(200, 100);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        sub->move(50, 60);
        // Called on the hosted widget, MoveWindow moves the sub-window from (50, 60) to the
        // viewport's top left.
        const QPoint origin = MoveWindow(content, MoveWinTopLeft);
        QCOMPARE(origin, QPoint(0, 0));
        QCOMPARE(sub->pos(), QPoint(0, 0));
        const QSize client = area.viewport()->size();
        QCOMPARE(MoveWindow(content, MoveWinBottomRight),
                 QPoint(client.width() - sub->width(), client.height() - sub->height()));
    }

    void centring() {
        // The area and the window are halved separately with integer division: 1280 / 2 - 301 / 2
        // = 640 - 150 = 490 and 800 / 2 - 201 / 2 = 300; 1281 and 801 give the same result.
        QCOMPARE(centredOrigin(QSize(1280, 800), QSize(301, 201)), QPoint(640 - 150, 400 - 100));
        QCOMPARE(centredOrigin(QSize(1281, 801), QSize(300, 200)), QPoint(640 - 150, 400 - 100));

        // Only a window that has a native window is moved.
        QWidget unshown;
        unshown.resize(200, 100);
        unshown.move(3, 4);
        KitCenterWindow(&unshown);
        QCOMPARE(unshown.pos(), QPoint(3, 4));
        // A null pointer and a QObject that is not a widget are passed too, and the test expects
        // both calls to return normally.
        KitCenterWindow(nullptr);
        QObject plain;
        KitCenterWindow(&plain);

        QWidget shown;
        shown.resize(200, 100);
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        KitCenterWindow(&shown);
        const QSize desktop = FullWinSize();
        QVERIFY(!desktop.isEmpty());
        // The shown window's frame ends up at the centred origin for the desktop size from
        // FullWinSize.
        QCOMPARE(shown.frameGeometry().topLeft(), centredOrigin(desktop, shown.frameGeometry().size()));
    }

    void templateFontIsTheMetricCompatibleSubstitute() {
        // QFontInfo reports the font actually resolved, not the family requested.
        const QFontInfo info(templateFont());
        QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(info.pixelSize(), 11);
        QCOMPARE(QFontInfo(fixedFont(SansSerifFontFamily, 10, true)).family(),
                 QStringLiteral("Liberation Sans"));
    }

    void dialogUnits() {
        // Four horizontal units are one average character, eight vertical units one line.
        const DialogUnits& units = DialogUnits::standard();
        QCOMPARE(units.x(4), units.baseWidth());
        QCOMPARE(units.y(8), units.baseHeight());
        // "MS Shell Dlg" 8 pt has 6 x 13 base units; its substitute must come out the same.
        QCOMPARE(units.baseWidth(), 6);
        QCOMPARE(units.baseHeight(), 13);

        // Each conversion rounds to the nearest pixel.
        const DialogUnits fixed(6, 13);
        // 209 * 6 / 4 = 313.5 rounds to 314 and 145 * 13 / 8 = 235.6 to 236; in rect, 83 gives
        // 124.5 and 125, 63 gives 102.4 and 102, and 1 gives 1.5 and 1.6, both 2.
        QCOMPARE(fixed.size(209, 145), QSize(314, 236));
        QCOMPARE(fixed.rect(83, 63, 1, 1), QRect(125, 102, 2, 2));
        QCOMPARE(fixed.x(0), 0);
        // -3 * 6 / 4 = -4.5 rounds away from zero to -5.
        QCOMPARE(fixed.x(-3), -5);
    }
};

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
