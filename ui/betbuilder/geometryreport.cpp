/*
 * Builds the plain-text screen report of the bet builder window, one fact per line, in a fixed
 * order. The order is visible controls, visible grid cells and runner cells, the runner-to-cell
 * map, forecast costs, chooser contents, the focused control and each grid's cursor. Control
 * positions are top-left corners mapped to the screen. Cell positions are cell centres mapped
 * through each grid's viewport.
 */
#include "geometryreport.h"

#include "routing.h"
#include "winquaddie.h"

#include "ui/foundation/grid/norqbbrowser.h"

#include <QApplication>
#include <QComboBox>

namespace norq::ui::betbuilder {
namespace {

QString rectLine(const QString& name, const QWidget& widget) {
    // The origin is in screen pixels, while width and height stay in the widget's own pixels.
    const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
    return QStringLiteral("control %1 %2 %3 %4 %5\n")
        .arg(name)
        .arg(origin.x())
        .arg(origin.y())
        .arg(widget.width())
        .arg(widget.height());
}

} // namespace

QString geometryReport(const BetBuilderWindow& window) {
    QString text;
    if (!window.isVisible()) {
        return text;
    }
    for (const ControlSpec& spec : formControls()) {
        const QWidget* widget = window.control(spec.control);
        if (widget->isVisible()) {
            text += rectLine(widget->objectName(), *widget);
        }
    }
    for (const Control c : {Control::BBROWSER1, Control::BBFORECASTCOSTS, Control::BBBETLIST}) {
        auto* grid = window.control<CursorGrid>(c);
        const QString name = grid->objectName();
        const QRect visible = grid->viewport()->rect();
        // Rows and columns run from 1, as cellRect takes them here. A cell with an empty rectangle
        // is skipped. A cell counts as visible only when its centre lies in the viewport, so a
        // half-scrolled cell is listed only if its middle shows.
        for (int row = 1; row <= grid->model()->rowCount(); ++row) {
            for (int column = 1; column <= grid->model()->columnCount(); ++column) {
                const QRect cell = grid->cellRect(row, column);
                if (!cell.isEmpty() && visible.contains(cell.center())) {
                    const QPoint centre = grid->viewport()->mapToGlobal(cell.center());
                    text += QStringLiteral("cell %1 %2 %3 %4 %5\n")
                                .arg(name)
                                .arg(row)
                                .arg(column)
                                .arg(centre.x())
                                .arg(centre.y());
                    // runnerAt applies the selection grid's mapping to any grid's row and column,
                    // so its result is used only for BBROWSER1. A gap column gives nullopt and no
                    // runner line.
                    const auto runner = runnerAt(row, column);
                    if (c == Control::BBROWSER1 && runner) {
                        text += QStringLiteral("runner %1 %2 %3 %4\n")
                                    .arg(runner->leg)
                                    .arg(runner->runner)
                                    .arg(centre.x())
                                    .arg(centre.y());
                    }
                }
            }
        }
    }
    // Where each runner sits in the selection grid, visible or not: row and column, from 1.
    for (int leg = 1; leg <= QuaddieLegs; ++leg) {
        // Every leg and runner number is listed, QuaddieLegs times MaxRunners lines, whether or
        // not the card has that runner.
        for (int runner = 1; runner <= MaxRunners; ++runner) {
            const GridCell cell = cellOf(leg, runner);
            text += QStringLiteral("runnercell %1 %2 %3 %4\n")
                        .arg(leg)
                        .arg(runner)
                        .arg(cell.row)
                        .arg(cell.column);
        }
    }
    // A null forecast writes no forecast lines. Rows count from 1 and the cost is written
    // unformatted.
    if (const std::vector<ForecastRow>* forecast = window.builder().forecastRows()) {
        for (std::size_t row = 1; row <= forecast->size(); ++row) {
            text += QStringLiteral("forecast %1 %2\n").arg(row).arg((*forecast)[row - 1].cost);
        }
    }
    for (const Control c : {Control::CBXTOTE, Control::CBXMEETING}) {
        auto* box = window.control<QComboBox>(c);
        QStringList items;
        for (int i = 0; i < box->count(); ++i) {
            items << box->itemText(i);
        }
        // The current index counts from 0, or -1 when nothing is chosen, and the items follow
        // joined by a bar, for example "items NAME 1|first|second".
        text += QStringLiteral("items %1 %2|%3\n")
                    .arg(box->objectName())
                    .arg(box->currentIndex())
                    .arg(items.join(u'|'));
    }
    // The control with the keyboard focus, and where each grid's cursor is.
    const QWidget* focus = QApplication::focusWidget();
    // Focus outside this window, or no focus at all, writes no focus line.
    if (focus != nullptr && window.isAncestorOf(focus)) {
        text += QStringLiteral("focus %1\n").arg(focus->objectName());
    }
    // Grids are found by type among the window's children rather than taken from the three listed
    // above.
    for (const CursorGrid* grid : window.findChildren<CursorGrid*>()) {
        text += QStringLiteral("cursor %1 %2 %3\n")
                    .arg(grid->objectName())
                    .arg(grid->currentRow())
                    .arg(grid->currentColumn());
    }
    return text;
}

} // namespace norq::ui::betbuilder
