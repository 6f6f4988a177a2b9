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

inline constexpr char SaveTabBetsCaption[] = "Save TAB Bets As";
inline constexpr char ExportTallyCaption[] = "Export Tally As CSV";

// The bet list as comma-separated values, in UTF-8.
QByteArray tallyCsvBytes(const GridModel& betList);

// Both return the path written; empty when cancelled or when the write failed (then reported).
// A file written is told in the host's status bar: "4 lines saved to <path>", "12 bets exported
// to <path>".
QString saveTabBetsAs(QWidget* owner, const BetBuilder& builder);
QString exportTallyAsCsv(QWidget* owner, const GridModel& betList);
// The same commands for any window: its results text (lines joined by carriage return and line
// feed, written with one more after the last line as every text file has, in UTF-8), and its
// tally's CSV bytes and number of bets.
QString saveTabBetsText(QWidget* owner, const QString& results);
QString exportTallyBytes(QWidget* owner, const QByteArray& csv, int bets);

} // namespace norq::ui::betbuilder
