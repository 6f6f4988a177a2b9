#pragma once

#include "engine/ticket.h"
#include "ui/foundation/dialoghook.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QWidget;

namespace norq::ui {

// "What If": the punter enters the winners of each leg ("3/7+9/all/1") and, if they like, the
// dividend or dividends and the runners scratched after the bet with their substitutes; the dialog shows
// every winning combination with the ticket that holds it, that ticket's flexi percentage and its return, and
// the bet's return. Modal; returns when closed.
void showWhatIf(QWidget* parent, const PlacedBet& bet);

// "Coverage": the bet's tickets as a table (runners per leg, combinations, stake, flexi percentage),
// a picture of them (one bar per ticket, as long as its combinations, shaded by its flexi
// percentage) and what the bet leaves uncovered of the marked runners. With a race card open,
// `chances` holds each ticket's chance to collect (nullopt when unknown) and each bar says it; empty
// without a card. Modal; returns when closed.
void showCoverage(QWidget* parent, const PlacedBet& bet,
                  const std::vector<std::optional<double>>& chances = {});

// What the punter typed into What If before closing it.
struct WhatIfAnswer {
    QString winners;
    QString dividends; // empty: no dividend
    // Runners scratched after the bet and their legs' substitutes, as norq-bet takes them: "2:7,3:1"
    // (leg:runner). Empty: none.
    QString scratched{};
    QString substitutes{};
};

// What What If showed when it was closed.
struct WhatIfShown {
    QString caption;
    WhatIfAnswer entered;
    QStringList lines; // one per winning combination, as payoffLine writes it
    QString total;     // "Return: $1,543.12"; empty without a dividend or with a problem
    QString problem;   // why the entries give no answer; empty when they do
};

// Test hooks (see DialogHook): an advance answer is typed into the dialog, which is built and
// worked out but not shown.
class WhatIfHook : public DialogHook<WhatIfAnswer, WhatIfShown> {};

// "Settle": the What If dialog with Settle and Cancel buttons, captioned as given. Returns the
// winners and dividends entered when the punter pressed Settle, which is enabled only while they
// give a return; nullopt when they cancelled. Modal.
std::optional<WhatIfAnswer> askSettlement(QWidget* parent, const PlacedBet& bet, const QString& caption);

// Test hooks (see DialogHook): an advance answer of entries is typed into the dialog and Settle is
// pressed (when the entries give no return the dialog counts as cancelled); an advance nullopt
// cancels. The dialog is built and worked out but not shown.
class SettleHook : public DialogHook<std::optional<WhatIfAnswer>, WhatIfShown> {};

struct CoverageShown {
    QString caption;
    QStringList tickets; // one line per ticket: its row of the table, cells joined with " | "
    QString uncovered;   // the description under the picture
    QString picture;     // the picture's accessible description
};

// Test hooks (see DialogHook): any advance answer closes the dialog, which is built but not shown.
class CoverageHook : public DialogHook<bool, CoverageShown> {};

} // namespace norq::ui
