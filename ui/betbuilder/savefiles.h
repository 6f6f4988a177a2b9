#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace norq {
class BetBuilder;
}

namespace norq::ui {
class GridModel;
}

namespace norq::ui::betbuilder {

// The results box's "Save TAB Bets As…" and the bet list's "Export Tally As CSV…": the bytes each
// file holds, and the commands that ask for a name and write them whole.

// The bet list as comma-separated values, in UTF-8.
QByteArray tallyCsvBytes(const GridModel& betList);

// Both return the path written; empty when cancelled or when the write failed (then reported).
// A file written is told in the host's status bar: "4 lines saved to <path>", "12 bets exported
// to <path>".
QString saveTabBetsAs(QWidget* owner, const BetBuilder& builder);
QString exportTallyAsCsv(QWidget* owner, const GridModel& betList);

} // namespace norq::ui::betbuilder
