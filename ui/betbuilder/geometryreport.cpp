#include "geometryreport.h"

#include "routing.h"
#include "winquaddie.h"

#include "ui/foundation/grid/norqbbrowser.h"
#include "ui/foundation/savefile.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QTimer>

namespace norq::ui::betbuilder {
namespace {

constexpr int IntervalMs = 100;

QString rectLine(const QString& name, const QWidget& widget) {
    const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
    return QStringLiteral("control %1 %2 %3 %4 %5\n")
        .arg(name)
        .arg(origin.x())
        .arg(origin.y())
        .arg(widget.width())
        .arg(widget.height());
}

} // namespace

void GeometryReport::attachIfAsked(BetBuilderWindow& window) {
    const QString path = qEnvironmentVariable("NORQ_GEOMETRY_REPORT");
    if (!path.isEmpty()) {
        new GeometryReport(window, path);
    }
}

GeometryReport::GeometryReport(BetBuilderWindow& window, QString path)
    : QObject(&window), window_(window), path_(std::move(path)), timer_(new QTimer(this)) {
    connect(timer_, &QTimer::timeout, this, &GeometryReport::write);
    timer_->start(IntervalMs);
}

QString GeometryReport::report() const {
    QString text;
    if (!window_.isVisible()) {
        return text;
    }
    for (const ControlSpec& spec : formControls()) {
        const QWidget* widget = window_.control(spec.control);
        if (widget->isVisible()) {
            text += rectLine(widget->objectName(), *widget);
        }
    }
    for (const Control c : {Control::BBROWSER1, Control::BBFORECASTCOSTS, Control::BBBETLIST}) {
        auto* grid = window_.control<CursorGrid>(c);
        const QString name = grid->objectName();
        const QRect visible = grid->viewport()->rect();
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
        for (int runner = 1; runner <= MaxRunners; ++runner) {
            const GridCell cell = cellOf(leg, runner);
            text += QStringLiteral("runnercell %1 %2 %3 %4\n")
                        .arg(leg)
                        .arg(runner)
                        .arg(cell.row)
                        .arg(cell.column);
        }
    }
    if (const std::vector<ForecastRow>* forecast = window_.builder().forecastRows()) {
        for (std::size_t row = 1; row <= forecast->size(); ++row) {
            text += QStringLiteral("forecast %1 %2\n").arg(row).arg((*forecast)[row - 1].cost);
        }
    }
    for (const Control c : {Control::CBXTOTE, Control::CBXMEETING}) {
        auto* box = window_.control<QComboBox>(c);
        QStringList items;
        for (int i = 0; i < box->count(); ++i) {
            items << box->itemText(i);
        }
        text += QStringLiteral("items %1 %2|%3\n")
                    .arg(box->objectName())
                    .arg(box->currentIndex())
                    .arg(items.join(u'|'));
    }
    // The control with the keyboard focus, and where each grid's cursor is.
    const QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && window_.isAncestorOf(focus)) {
        text += QStringLiteral("focus %1\n").arg(focus->objectName());
    }
    for (const CursorGrid* grid : window_.findChildren<CursorGrid*>()) {
        text += QStringLiteral("cursor %1 %2 %3\n")
                    .arg(grid->objectName())
                    .arg(grid->currentRow())
                    .arg(grid->currentColumn());
    }
    return text;
}

void GeometryReport::write() {
    const QString text = report();
    if (text == last_) {
        return;
    }
    last_ = text;
    // Replaced in one step, so a reader always finds the whole of the last report or the whole of
    // the one before. A report that cannot be written is skipped, and said on standard error once
    // for each reason, not at every tick.
    const std::optional<QString> failure = writeFileWhole(path_, text.toUtf8());
    if (failure && *failure != lastFailure_) {
        qWarning().noquote() << QStringLiteral("The geometry report could not be written to %1: %2")
                                    .arg(QDir::toNativeSeparators(path_), *failure);
    }
    lastFailure_ = failure.value_or(QString());
}

} // namespace norq::ui::betbuilder
