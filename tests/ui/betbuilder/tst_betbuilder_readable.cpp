// The bet builder readable in any theme and font: every caption, legend and grid cell of the
// window under a dark Fusion palette, measured on a grab of the window, and the grids' layout
// under the machine's font or a wider one (NORQ_TEST_FONT names a family to put in place of the
// template fonts, for a second run).

#include "betbuilderdriver.h"
#include "ui/foundation/contrast.h"
#include "ui/foundation/dialogunits.h"
#include "ui/foundation/messagebox.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QStyleFactory>

using namespace norq;
using namespace norq::testing;
using norq::ui::contrastRatio;
using norq::ui::MinimumContrast;

namespace {

QPalette darkPalette() {
    QPalette p;
    const QColor window(45, 45, 48);
    const QColor base(30, 30, 30);
    const QColor text(230, 230, 230);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(60, 60, 64));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
    return p;
}

// The contrast of the text in an area of a grab: the area's commonest colour is its background,
// its pixel that stands out most from it the text (anti-aliased edges only ever stand out less).
struct Measured {
    QColor background;
    QColor text;
    double ratio = 0;
};

Measured measure(const QImage& image, const QRect& area) {
    QMap<QRgb, int> counts;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    Measured m;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            m.background = QColor(it.key());
        }
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = contrastRatio(QColor(it.key()), m.background);
        if (ratio > m.ratio) {
            m.ratio = ratio;
            m.text = QColor(it.key());
        }
    }
    return m;
}

QString describe(const QString& what, const Measured& m) {
    return QStringLiteral("%1: text %2 on %3, %4:1")
        .arg(what, m.text.name(), m.background.name())
        .arg(m.ratio, 0, 'f', 2);
}

} // namespace

class TestBetBuilderReadable : public QObject, BetBuilderWindowTest {
    Q_OBJECT

private:
    // The worked example's bet, twice: runners marked, the meeting MR, the $40 forecast row taken
    // and calculated, so that every grid has rows; then a new forecast to fill the forecast grid.
    void fillEveryGrid() {
        markWorkedExample(*selection);
        QVERIFY(chooseItem(*window->control<QComboBox>(Control::CBXMEETING), QStringLiteral("MR")));
        for (int round = 0; round < 2; ++round) {
            clickButton(*window, Control::ONFORECASTCOSTS);
            CursorGrid* forecast = gridOf(*window, Control::BBFORECASTCOSTS);
            QCOMPARE(forecast->model()->rowCount(), 200);
            doubleClickCell(*forecast, forecastRowCosting(*forecast, 40), 2);
            clickButton(*window, Control::ONCALC);
        }
        clickButton(*window, Control::ONFORECASTCOSTS);
    }

    // Every cell, column caption and footer of a grid with text in it, measured on `image` (a
    // grab of the whole window).
    void checkGrid(const QImage& image, CursorGrid& grid, QStringList& failures, int& checked) {
        const QString name = grid.objectName();
        const QRect visible = grid.viewport()->rect();
        for (int row = 1; row <= grid.model()->rowCount(); ++row) {
            for (int column = 1; column <= grid.model()->columnCount(); ++column) {
                const QRect cell = grid.cellRect(row, column);
                const QString text = grid.model()->index(row - 1, column - 1).data().toString().trimmed();
                if (text.isEmpty() || !visible.contains(cell)) {
                    continue;
                }
                // Inside the grid lines and the focus frame.
                const QRect area(grid.viewport()->mapTo(window.get(), cell.topLeft()), cell.size());
                const Measured m = measure(image, area.adjusted(3, 2, -3, -2));
                ++checked;
                if (m.ratio < MinimumContrast) {
                    failures << describe(
                        QStringLiteral("%1 cell %2,%3 \"%4\"").arg(name).arg(row).arg(column).arg(text), m);
                }
            }
        }
        const QHeaderView* header = grid.horizontalHeader();
        for (int column = 0; header->isVisible() && column < grid.model()->columnCount(); ++column) {
            const int x = header->sectionViewportPosition(column);
            const QRect section(x, 0, header->sectionSize(column), header->height());
            if (!header->rect().contains(section)) {
                continue;
            }
            const QRect area(header->viewport()->mapTo(window.get(), section.topLeft()), section.size());
            const Measured m = measure(image, area.adjusted(3, 3, -3, -3));
            ++checked;
            if (m.ratio < MinimumContrast) {
                failures << describe(QStringLiteral("%1 caption %2").arg(name).arg(column + 1), m);
            }
        }
        for (int column = 1; grid.footerShown() && column <= grid.model()->columnCount(); ++column) {
            const QRect footer = grid.footerRect(column);
            if (grid.gridModel()->column(column).footer.isEmpty() || !grid.rect().contains(footer)) {
                continue;
            }
            const QRect area(grid.mapTo(window.get(), footer.topLeft()), footer.size());
            const Measured m = measure(image, area.adjusted(3, 3, -3, -3));
            ++checked;
            if (m.ratio < MinimumContrast) {
                failures << describe(QStringLiteral("%1 footer %2").arg(name).arg(column), m);
            }
        }
    }

    void checkCaptions(const QImage& image, QStringList& failures, int& checked) {
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty()) {
                continue;
            }
            const QRect area(label->mapTo(window.get(), QPoint(0, 0)), label->size());
            const Measured m = measure(image, area.adjusted(2, 2, -2, -2));
            ++checked;
            if (m.ratio < MinimumContrast) {
                failures << describe(label->objectName(), m);
            }
        }
    }

private slots:
    void initTestCase() {
        const QString family = qEnvironmentVariable("NORQ_TEST_FONT");
        if (!family.isEmpty()) {
            for (const char* name : {ui::TemplateFontFamily, ui::SansSerifFontFamily}) {
                QFont::insertSubstitution(QString::fromLatin1(name), family);
            }
        }
        prepareProgram();
    }
    void init() { resetMessageBoxes(); }
    void cleanup() {
        closeWindow();
        QApplication::setPalette(QPalette());
    }

    void contrastFollowsTheGuidelines_data() {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("same grey") << QColor(201, 201, 201) << QColor(201, 201, 201) << 1.0;
        QTest::newRow("white on red") << QColor(Qt::white) << QColor(255, 0, 0) << 3.998;
        QTest::newRow("black on red") << QColor(Qt::black) << QColor(255, 0, 0) << 5.252;
        QTest::newRow("blue on yellow") << QColor(0, 0, 255) << QColor(255, 255, 0) << 8.0;
        QTest::newRow("white on cursor grey") << QColor(Qt::white) << QColor(201, 201, 201) << 1.656;
    }
    void contrastFollowsTheGuidelines() {
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        QFETCH(double, ratio);
        QVERIFY2(std::abs(contrastRatio(text, background) - ratio) < 0.01,
                 qPrintable(QString::number(contrastRatio(text, background))));
    }

    void readableChoosesThePreferredColourOnlyWhereItReads() {
        const QColor red(255, 0, 0);
        const QColor yellow(255, 255, 0);
        const QColor blue(0, 0, 255);
        QCOMPARE(ui::readableOn(yellow, blue, Qt::black), blue);                // 8:1
        QCOMPARE(ui::readableOn(red, Qt::white, Qt::black), QColor(Qt::black)); // 4:1 < 5.3:1
        QCOMPARE(ui::readableOn(QColor(201, 201, 201), Qt::white, Qt::white), QColor(Qt::black));
        QCOMPARE(ui::readableOn(QColor(20, 20, 20), QColor(30, 30, 30), Qt::black), QColor(Qt::white));
    }

    // Under a dark theme every caption, legend, grid cell, column caption and footer, with the
    // cursor on a runner of each state, reads at 4.5:1 or better.
    void darkPaletteLeavesEveryTextReadable() {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkPalette());
        openWindow();
        fillEveryGrid();
        CursorGrid* betList = gridOf(*window, Control::BBBETLIST);
        QVERIFY(betList->model()->rowCount() >= 2); // a shaded and a plain row

        QStringList failures;
        int checked = 0;
        // The cursor on a Not Selected, a Selected and a Top Rater runner in turn; the selection
        // grid holds the focus (its frame drawn) in the last.
        const struct { int leg, runner; } cursorOn[] = {{1, 2}, {1, 5}, {1, 3}};
        for (const auto& at : cursorOn) {
            const auto cell = ui::betbuilder::cellOf(at.leg, at.runner);
            clickCell(*selection, cell.row, cell.column);
            QApplication::processEvents();
            const QImage image = window->grab().toImage();
            checkGrid(image, *selection, failures, checked);
        }
        const QImage image = window->grab().toImage();
        // docs/betbuilder-dark.png is made so: NORQ_DARK_SCREENSHOT names the file.
        if (const QString shot = qEnvironmentVariable("NORQ_DARK_SCREENSHOT"); !shot.isEmpty()) {
            QVERIFY(image.save(shot));
        }
        checkGrid(image, *gridOf(*window, Control::BBFORECASTCOSTS), failures, checked);
        checkGrid(image, *betList, failures, checked);
        checkCaptions(image, failures, checked);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QVERIFY2(checked > 3 * 96 + 30, qPrintable(QString::number(checked)));

        // The controls Qt draws itself take both colours from the palette: pairs that read.
        for (QWidget* w : window->findChildren<QWidget*>()) {
            QPalette::ColorRole back = QPalette::NoRole;
            if (qobject_cast<QPushButton*>(w) != nullptr) {
                back = QPalette::Button;
            } else if (qobject_cast<QLineEdit*>(w) != nullptr ||
                       qobject_cast<QPlainTextEdit*>(w) != nullptr) {
                back = QPalette::Base;
            } else if (qobject_cast<QRadioButton*>(w) != nullptr || qobject_cast<QGroupBox*>(w) != nullptr) {
                back = QPalette::Window;
            }
            if (back != QPalette::NoRole) {
                const double ratio =
                    contrastRatio(w->palette().color(w->foregroundRole()), w->palette().color(back));
                QVERIFY2(ratio >= MinimumContrast, qPrintable(w->objectName()));
            }
        }
    }

    // Under a dark theme the colour legend's samples are the cells they name: each sample's
    // background and text are those of a runner cell in its state, as drawn; the blank strips
    // between the legs take the theme's background, not white.
    void darkPaletteLegendShowsTheCellsColours() {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkPalette());
        openWindow();
        const auto runnerCell = [&](int leg, int runner) {
            const auto cell = ui::betbuilder::cellOf(leg, runner);
            return selection->cellRect(cell.row, cell.column);
        };
        doubleClickRunner(*selection, 1, 3);
        spaceRunner(*selection, 1, 5);
        clickCell(*selection, ui::betbuilder::cellOf(4, 24).row, ui::betbuilder::cellOf(4, 24).column);
        QApplication::processEvents();
        const QImage grid = selection->viewport()->grab().toImage();
        const struct {
            Control legend;
            int runner;
        } samples[] = {{Control::FTNOTSELECTED, 2}, {Control::FTSELECTED, 5}, {Control::FTTOPRATER, 3}};
        for (const auto& sample : samples) {
            auto* legend = window->control<QLabel>(sample.legend);
            const int edge = legend->frameWidth() + 1;
            const Measured shown =
                measure(legend->grab().toImage(), legend->rect().adjusted(edge, edge, -edge, -edge));
            const Measured cell = measure(grid, runnerCell(1, sample.runner).adjusted(1, 1, -2, -2));
            QCOMPARE(shown.background, cell.background);
            const auto at = ui::betbuilder::cellOf(1, sample.runner);
            const QModelIndex index = selection->model()->index(at.row - 1, at.column - 1);
            QCOMPARE(legend->palette().color(legend->foregroundRole()),
                     index.data(Qt::ForegroundRole).value<QColor>());
        }
        // A separator cell, from its middle: the grid's own background.
        const QRect strip = selection->cellRect(3, 4);
        QCOMPARE(QColor(grid.pixel(strip.center())), selection->palette().color(QPalette::Base));
    }

    // The grids' columns and rows follow the font: the leg captions stand over their columns and
    // the selection grid's twelve rows and footer fill its frame, whatever font the machine has.
    void gridsFollowTheFont() {
        openWindow();
        const ui::DialogUnits& du = ui::DialogUnits::standard();
        const int runner = selection->columnWidth(1);
        QCOMPARE(runner, du.gridX(30));
        QCOMPARE(selection->columnWidth(0), du.gridX(10));
        for (int leg = 1; leg <= 4; ++leg) {
            auto* caption = window->findChild<QLabel*>(QStringLiteral("FTLEG%1").arg(leg));
            const int column = ui::betbuilder::cellOf(leg, 1).column;
            const int left =
                selection->viewport()->mapTo(window.get(), selection->cellRect(1, column).topLeft()).x();
            const int right =
                selection->viewport()->mapTo(window.get(), selection->cellRect(1, column + 1).topRight()).x();
            const int captionCentre = caption->mapTo(window.get(), caption->rect().center()).x();
            QVERIFY2(std::abs(captionCentre - (left + right) / 2) <= runner / 4,
                     qPrintable(QStringLiteral("leg %1: caption at %2, columns %3 to %4")
                                    .arg(leg)
                                    .arg(captionCentre)
                                    .arg(left)
                                    .arg(right)));
        }
        // The columns take the grid's width but for a margin of less than one runner column.
        int columns = 0;
        for (int c = 0; c < selection->model()->columnCount(); ++c) {
            columns += selection->columnWidth(c);
        }
        const int room = selection->viewport()->width();
        QVERIFY2(columns <= room && room - columns < runner,
                 qPrintable(QStringLiteral("%1 of %2").arg(columns).arg(room)));
        // Twelve rows and the footer fill the height but for less than a row.
        const int rows = 12 * selection->rowHeight(0) + selection->footerRect(2).height();
        const int height = selection->height() - 2 * selection->frameWidth();
        QVERIFY2(rows <= height && height - rows < selection->rowHeight(0),
                 qPrintable(QStringLiteral("%1 of %2").arg(rows).arg(height)));
        // Forecast and bet-list rows hold their font's text.
        CursorGrid* betList = gridOf(*window, Control::BBBETLIST);
        QVERIFY(betList->verticalHeader()->defaultSectionSize() >=
                QFontMetrics(ui::fixedFont(ui::SansSerifFontFamily, 8)).height());
        if (!qEnvironmentVariableIsEmpty("NORQ_TEST_FONT")) {
            QVERIFY2(du.baseWidth() > 6, "the wider font did not take the template's place");
        }
    }
};

QTEST_MAIN(TestBetBuilderReadable)
#include "tst_betbuilder_readable.moc"
