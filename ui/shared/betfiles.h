#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

// "Copy Bets", "Save TAB Bets As…" and "Export Tally As CSV…" for any bet builder window: the last
// two ask for a name and write their file whole.
namespace norq::ui {

inline constexpr char SaveTabBetsCaption[] = "Save TAB Bets As";
inline constexpr char ExportTallyCaption[] = "Export Tally As CSV";

// Empties the clipboard, then places the results text on it; told in the host's status bar:
// "4 lines copied".
void copyBetsText(QWidget* owner, const QString& results);
// Both return the path written; empty when cancelled or when the write failed (then reported).
// A file written is told in the host's status bar: "4 lines saved to <path>", "12 bets exported
// to <path>".
// The results text: lines joined by carriage return and line feed, written with one more after the
// last line as every text file has, in UTF-8.
QString saveTabBetsText(QWidget* owner, const QString& results);
// A tally's CSV bytes and its number of bets.
QString exportTallyBytes(QWidget* owner, const QByteArray& csv, int bets);

} // namespace norq::ui
