#pragma once

#include <QObject>
#include <QString>

class QTimer;

namespace norq::ui::betbuilder {

class BetBuilderWindow;

// Where the window's controls and visible grid cells are on the screen, written to a file for
// tools that drive the program from outside (the end-to-end test). Only made when the environment
// variable NORQ_GEOMETRY_REPORT names the file; the report is rewritten whenever it changes.
//
// Lines: "control NAME x y width height" for every visible control, "cell GRID row column x y" for
// the centre of every visible cell, "runner LEG RUNNER x y" for the centre of every visible runner
// cell of the selection grid, "forecast ROW COST" for every forecast row, and
// "items CHOOSER current|first|second|..." for the two choosers, all in screen pixels; then
// "focus NAME" for the control with the keyboard focus and "cursor GRID row column" for each grid.
// A report that cannot be written is reported on standard error (through qWarning).
class GeometryReport : public QObject {
    Q_OBJECT
public:
    static void attachIfAsked(BetBuilderWindow& window);

private:
    GeometryReport(BetBuilderWindow& window, QString path);
    QString report() const;
    void write();

    BetBuilderWindow& window_;
    QString path_;
    QString last_;
    QString lastFailure_; // the reason the last write failed; empty when it succeeded
    QTimer* timer_;
};

} // namespace norq::ui::betbuilder
