#pragma once

#include "book/book.h"
#include "engine/betrecorder.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace norq {
struct LegScratchings;
}

namespace norq::ui {

using norq::book::Book;

// The program's bet book. The shell makes it and opens it after the main window's first frame;
// bet builders record into it through their host and the Bet Book window reads it.
//
// A book that cannot be used (unreadable, corrupt, locked, written by a newer version) never stops
// the program: the session says once why bets are not being recorded (problemFound) and the
// windows work as they do without a book.
class BookSession : public QObject, public BetRecorder {
    Q_OBJECT
public:
    explicit BookSession(QObject* parent = nullptr);
    void open();             // NORQ_BOOK, else Book::defaultPath(); never throws
    Book* book();            // nullptr when not open or unusable
    bool recording() const;  // open and writable
    QString problem() const; // why bets are not being recorded; empty when they are
    // Records the bet durably (committed when this returns) with its chance to collect (nullopt
    // when unknown); its id, or 0 when not recorded.
    std::int64_t record(const PlacedBet& bet, std::optional<double> chance = std::nullopt);
    bool markVoid(std::int64_t id); // false when it could not
    std::int64_t recordBet(const PlacedBet& bet, std::optional<double> chance) override {
        return record(bet, chance);
    }
    void voidBet(std::int64_t id) override { markVoid(id); }

    // Whether open() has been called (the book may still be unusable).
    bool isOpened() const { return opened_; }
    // Settles the bet against a result and dividends, after the runners scratched after the bet
    // (none: as placed), as book::settleByResult does. Returns why nothing was settled (a bad result
    // or dividends, a void bet, a book that cannot write), or an empty text once the bet is settled.
    QString settle(std::int64_t id, const QString& result, const QString& dividends);
    QString settle(std::int64_t id, const QString& result, const QString& dividends,
                   const std::vector<LegScratchings>& scratchings);

signals:
    void betsChanged();                    // recorded, voided or settled
    void problemFound(const QString& why); // at most once per session

private:
    // Keeps the reason and, the first time only, tells whoever listens.
    void reportProblem(const QString& why);

    std::unique_ptr<Book> book_;
    QString problem_;
    bool opened_ = false;
    bool reported_ = false;
};

} // namespace norq::ui
