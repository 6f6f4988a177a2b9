#pragma once

#include "engine/ticket.h"
#include "ui/foundation/dialoghook.h"

#include <QDialog>
#include <QStringList>

#include <vector>

class QLabel;
class QPushButton;

// Declared only, so that a bet window can open the dialog without the race card's types.
namespace norq {
struct Race;
struct ScratchingsReport;
} // namespace norq

namespace norq::ui {

class ScratchedRunnerModel;
class ChangedTicketModel;

// What the Scratchings dialog showed when it was closed.
struct ScratchingsShown {
    QString caption;
    QStringList scratched; // one line per scratched runner: its row of the table, cells joined with " | "
    QStringList tickets;   // one line per ticket that changes, likewise
    QString paidTwice;     // the combinations paid twice or more and the stake they carry
    QString chance;        // the chance to collect before and after
    bool rebuild = false;  // the punter pressed Rebuild
};

// Test hooks (see DialogHook): an advance answer closes the dialog, which is built but not shown;
// true counts as Rebuild pressed.
class ScratchingsHook : public DialogHook<bool, ScratchingsShown> {};

// "Scratchings": what runners scratched after the bet do to it. Each scratched runner the bet holds
// with its leg, name and substitute; each ticket that changes, with its runners before and after and
// the runners it now holds more than once; the combinations now paid twice or more with the stake
// they carry; and the chance to collect before and after. "Rebuild" tells the caller that the punter
// wants the bet calculated anew over the runners that remain; the caller does it.
class ScratchingsDialog : public QDialog {
    Q_OBJECT

public:
    // `races` holds one race per leg of the bet, as legRaces() gives them.
    ScratchingsDialog(const PlacedBet& bet, const std::vector<Race>& races, QWidget* parent = nullptr);

    const ScratchingsReport& report() const;
    bool rebuildChosen() const { return rebuild_; }
    ScratchingsShown shown() const;

signals:
    // Rebuild was pressed; the dialog then closes, accepted.
    void rebuildRequested();

private:
    ScratchedRunnerModel* runners_;
    ChangedTicketModel* tickets_;
    QLabel* paidTwice_;
    QLabel* chance_;
    QPushButton* rebuildButton_;
    bool rebuild_ = false;
};

// Opens the dialog, modal; true when the punter pressed Rebuild.
bool showScratchings(QWidget* parent, const PlacedBet& bet, const std::vector<Race>& races);

} // namespace norq::ui
