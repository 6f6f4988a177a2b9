/*
 * Walks the user through settling one bet. It checks that the session can write, loads the entry
 * and its placed bet, asks before settling a settled bet again, shows the settlement dialog,
 * parses the scratchings and hands everything to BookSession::settle. Each failure shows an alert
 * and returns false; the function returns true only once the bet is settled.
 */
#include "settlebet.h"

#include "booksession.h"

#include "book/bookcsv.h"
#include "engine/payoff.h"

#include "ui/foundation/messagebox.h"
#include "ui/payoff/payoffdialogs.h"

#include <exception>

namespace norq::ui {

namespace {

const QString Caption = QStringLiteral("Settle");

} // namespace

bool settleBet(QWidget* parent, BookSession& session, std::int64_t id) {
    Book* book = session.book();
    // Shows the session's own reason why bets are not being recorded.
    if (book == nullptr || !session.recording()) {
        KitMessageAlert(session.problem(), Caption, parent);
        return false;
    }
    std::optional<PlacedBet> placed;
    std::optional<norq::book::Entry> entry;
    try {
        entry = book->find(id);
        // Both the entry, for its status and return, and the placed bet, for the dialog and leg
        // count, are needed.
        placed = book->placedBet(id);
    } catch (const std::exception& error) {
        KitMessageAlert(QString::fromStdString(error.what()), Caption, parent);
        return false;
    }
    // If either lookup finds nothing, the id does not name a bet in this book.
    if (!placed || !entry) {
        KitMessageAlert(QStringLiteral("There is no bet %1 in the book.").arg(id), Caption, parent);
        return false;
    }
    // A settled bet's result is the punter's record of what happened: changing it is asked for.
    if (entry->status == norq::book::Status::Settled &&
        !KitMessageYesNo(QStringLiteral("Bet %1 is settled with a return of %2. Settle it again?")
                             .arg(id)
                             .arg(QString::fromStdString(norq::book::moneyText(entry->returned.value_or(0)))),
                         Caption, YesNoDefaultNo, parent)) {
        return false;
    }
    const std::optional<WhatIfAnswer> answer =
        askSettlement(parent, *placed, QStringLiteral("Settle Bet %1").arg(id));
    if (!answer) {
        return false;
    }
    // The dialog settles only with scratchings it could apply: they read back as it read them.
    const Parsed<std::vector<LegScratchings>> scratchings =
        parseScratchings(answer->scratched.trimmed().toStdString(),
                         answer->substitutes.trimmed().toStdString(), placed->bet.legCount());
    // A scratchings text that does not parse is reported with the parser's own message.
    if (const auto* e = std::get_if<PayoffError>(&scratchings)) {
        KitMessageAlert(QString::fromStdString(e->text), Caption, parent);
        return false;
    }
    // An empty text from settle means success; any other text is the refusal and is shown exactly
    // as returned.
    if (const QString refused = session.settle(id, answer->winners, answer->dividends,
                                               std::get<std::vector<LegScratchings>>(scratchings));
        !refused.isEmpty()) {
        KitMessageAlert(refused, Caption, parent);
        return false;
    }
    return true;
}

} // namespace norq::ui
