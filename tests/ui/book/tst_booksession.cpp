// The program's bet book session over a real book named by NORQ_BOOK: recording and voiding,
// books it cannot use (reported once, nothing recorded, the file left byte for byte), a record
// that fails under a lock, and Settle… answered through the settling dialog's test hook.
#include "book/bookcsv.h"
#include "book/bookfixture.h"
#include "book/sqlite.h"

#include "engine/payoff.h"
#include "ui/book/booksession.h"
#include "ui/book/settlebet.h"
#include "ui/foundation/messagebox.h"
#include "ui/payoff/payoffdialogs.h"
#include "ui/payoff/whatifdialog.h"
#include "ui/support/placedbet.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace norq;
using namespace norq::book;
using namespace norq::book::testing;
using norq::ui::BookSession;

namespace {

void useBook(const std::filesystem::path& path) {
    qputenv("NORQ_BOOK", QByteArray::fromStdString(path.string()));
}

// A result that some ticket of the bet holds: each leg's first marked runner.
std::string resultOf(const PlacedBet& placed) {
    std::string result;
    for (const Leg& leg : placed.bet.legs) {
        for (int runner = 1; runner <= 24; ++runner) {
            if (leg.marked(runner)) {
                result += (result.empty() ? "" : "/") + std::to_string(runner);
                break;
            }
        }
    }
    return result;
}

} // namespace

class TestBookSession : public QObject {
    Q_OBJECT

private slots:
    void init() { norq::ui::MessageBoxHook::resetHistory(); }

    void recordsAndVoidsDurably() {
        TempFolder folder;
        useBook(folder / "deep" / "bets.sqlite");
        BookSession session;
        QSignalSpy changed(&session, &BookSession::betsChanged);
        QSignalSpy problems(&session, &BookSession::problemFound);
        QCOMPARE(session.record(randomPlacedBet(rng_)), 0); // not open yet
        session.open();
        QVERIFY(session.recording());
        QVERIFY(session.problem().isEmpty());
        const PlacedBet placed = randomPlacedBet(rng_);
        const std::int64_t id = session.record(placed);
        QVERIFY(id > 0);
        QVERIFY(session.markVoid(id));
        QVERIFY(!session.markVoid(id + 1000));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(problems.count(), 0);

        // Another connection, as a restarted program would have, sees the bet and its status.
        Book other(folder / "deep" / "bets.sqlite");
        const std::optional<Entry> entry = other.find(id);
        QVERIFY(entry);
        QCOMPARE(entry->status, Status::Void);
        QCOMPARE(other.placedBet(id)->lines, placed.lines);
    }

    // Every book the session cannot use: said once, nothing recorded, the file untouched.
    void unusableBookIsReportedOnceAndLeftAlone_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("corrupt") << QStringLiteral("corrupt");
        QTest::newRow("not a file") << QStringLiteral("folder");
        QTest::newRow("newer version") << QStringLiteral("newer");
    }
    void unusableBookIsReportedOnceAndLeftAlone() {
        QFETCH(QString, kind);
        TempFolder folder;
        const auto path = folder / "bets.sqlite";
        if (kind == QLatin1String("corrupt")) {
            std::ofstream(path, std::ios::binary) << std::string(5000, '\x5a');
        } else if (kind == QLatin1String("folder")) {
            std::filesystem::create_directory(path);
        } else {
            {
                Book book(path);
                book.record(randomPlacedBet(rng_));
            }
            sqlite::Database db(path.string(), sqlite::Database::Mode::ReadWriteCreate);
            db.exec("PRAGMA user_version = 99; PRAGMA wal_checkpoint(TRUNCATE);");
        }
        const std::string before = std::filesystem::is_regular_file(path) ? fileBytes(path) : std::string();
        useBook(path);

        BookSession session;
        QSignalSpy problems(&session, &BookSession::problemFound);
        QSignalSpy changed(&session, &BookSession::betsChanged);
        session.open();
        session.open();
        QCOMPARE(problems.count(), 1);
        const QString why = problems.constFirst().constFirst().toString();
        QVERIFY2(why.startsWith(QStringLiteral("Bets are not being recorded: ")), qPrintable(why));
        QVERIFY2(why.contains(QString::fromStdString(path.string())), qPrintable(why));
        QCOMPARE(session.problem(), why);
        QVERIFY(!session.recording());
        // A newer book can still be read; the others cannot.
        QCOMPARE(session.book() != nullptr, kind == QLatin1String("newer"));
        QCOMPARE(session.record(randomPlacedBet(rng_)), 0);
        QVERIFY(!session.markVoid(1));
        QVERIFY(!session.settle(1, QStringLiteral("1/1/1/1"), QStringLiteral("10")).isEmpty());
        QCOMPARE(problems.count(), 1);
        QCOMPARE(changed.count(), 0);
        if (!before.empty()) {
            QVERIFY(fileBytes(path) == before);
        }
    }

    // A book locked past the busy timeout loses no bet from the window: 0, and one report for
    // however many bets fail; once the lock goes the next bet is recorded.
    void aRecordThatFailsIsReportedOnce() {
        TempFolder folder;
        useBook(folder / "bets.sqlite");
        BookSession session;
        QSignalSpy problems(&session, &BookSession::problemFound);
        session.open();
        QVERIFY(session.recording());
        {
            sqlite::Database holder((folder / "bets.sqlite").string(),
                                    sqlite::Database::Mode::ReadWriteCreate);
            holder.exec("BEGIN IMMEDIATE; UPDATE bets SET note = '';");
            QCOMPARE(session.record(randomPlacedBet(rng_)), 0);
            QCOMPARE(problems.count(), 1);
            QVERIFY(!session.problem().isEmpty());
            holder.exec("COMMIT");
        }
        QVERIFY(session.record(randomPlacedBet(rng_)) > 0);
        QVERIFY(session.problem().isEmpty());
        QCOMPARE(problems.count(), 1);
        QCOMPARE(Book(folder / "bets.sqlite").list(Filter()).size(), std::size_t(1));
    }

    // Settle… through the settling What If dialog: the return stored is what the payoff rule pays
    // the bet's tickets; a cancelled dialog or entries without a return settle nothing.
    void settleThroughTheDialog() {
        TempFolder folder;
        useBook(folder / "bets.sqlite");
        BookSession session;
        session.open();
        using norq::ui::SettleHook;
        using norq::ui::WhatIfAnswer;
        for (int round = 0; round < 20; ++round) {
            const PlacedBet placed = randomPlacedBet(rng_);
            const std::int64_t id = session.record(placed);
            const std::string result = resultOf(placed);
            const std::string dividend = std::to_string(1 + round * 37) + ".50";

            SettleHook::setNextAnswer(std::nullopt);
            QVERIFY(!norq::ui::settleBet(nullptr, session, id));
            SettleHook::setNextAnswer(WhatIfAnswer{QString::fromStdString(result), QString()});
            QVERIFY(!norq::ui::settleBet(nullptr, session, id));
            QCOMPARE(session.book()->find(id)->status, Status::Open);
            QCOMPARE(SettleHook::lastShown()->caption, QStringLiteral("Settle Bet %1").arg(id));

            QSignalSpy changed(&session, &BookSession::betsChanged);
            SettleHook::setNextAnswer(
                WhatIfAnswer{QString::fromStdString(result), QString::fromStdString(dividend)});
            QVERIFY(norq::ui::settleBet(nullptr, session, id));
            QCOMPARE(changed.count(), 1);
            const Entry entry = *session.book()->find(id);
            QCOMPARE(entry.status, Status::Settled);
            QCOMPARE(entry.result, result);
            QCOMPARE(entry.dividends, dividend);
            const Payoff paid = std::get<Payoff>(payoff(placed.split, result, dividend));
            QCOMPARE(*entry.returned, static_cast<norq::book::Cents>(*paid.total));
            QCOMPARE(SettleHook::lastShown()->total,
                     QStringLiteral("Return: ") + QString::fromStdString(centsText(*paid.total)));
        }
        QCOMPARE(norq::ui::MessageBoxHook::shownCount(), 0);

        // A settled bet is settled again only when the punter says so, and the question says what
        // it holds now.
        const std::int64_t settled = session.book()->list(Filter(), 1).front().id;
        const Entry before = *session.book()->find(settled);
        const PlacedBet again = *session.book()->placedBet(settled);
        for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
            norq::ui::MessageBoxHook::setNextAnswer(answer);
            SettleHook::setNextAnswer(
                WhatIfAnswer{QString::fromStdString(resultOf(again)), QStringLiteral("2")});
            QCOMPARE(norq::ui::settleBet(nullptr, session, settled), answer == QMessageBox::Yes);
            QCOMPARE(norq::ui::MessageBoxHook::lastShown()->text,
                     QStringLiteral("Bet %1 is settled with a return of %2. Settle it again?")
                         .arg(settled)
                         .arg(QString::fromStdString(moneyText(*before.returned))));
            QCOMPARE(session.book()->find(settled)->dividends,
                     answer == QMessageBox::Yes ? "2" : before.dividends);
        }
        norq::ui::MessageBoxHook::resetHistory();

        // A void bet is refused in a box, and stays void.
        const PlacedBet placed = randomPlacedBet(rng_);
        const std::int64_t id = session.record(placed);
        QVERIFY(session.markVoid(id));
        norq::ui::MessageBoxHook::setNextAnswer(QMessageBox::Ok);
        SettleHook::setNextAnswer(
            WhatIfAnswer{QString::fromStdString(resultOf(placed)), QStringLiteral("10")});
        QVERIFY(!norq::ui::settleBet(nullptr, session, id));
        QCOMPARE(session.book()->find(id)->status, Status::Void);
        QCOMPARE(norq::ui::MessageBoxHook::shownCount(), 1);
    }

    // Settle… with a runner scratched after the bet: the book stores the substituted return and the
    // substitution; a scratched runner without its substitute settles nothing.
    void settleWithAScratchedRunner() {
        TempFolder folder;
        useBook(folder / "bets.sqlite");
        BookSession session;
        session.open();
        const PlacedBet placed = norq::testing::placedQuaddie();
        const std::int64_t id = session.record(placed);
        using norq::ui::WhatIfAnswer;
        norq::ui::SettleHook::setNextAnswer(WhatIfAnswer{QStringLiteral("3/2/4/1"), QStringLiteral("250.40"),
                                                         QStringLiteral("2:7"), QString()});
        QVERIFY(!norq::ui::settleBet(nullptr, session, id));
        QCOMPARE(session.book()->find(id)->status, Status::Open);

        norq::ui::SettleHook::setNextAnswer(WhatIfAnswer{QStringLiteral("3/2/4/1"), QStringLiteral("250.40"),
                                                         QStringLiteral("2:7"), QStringLiteral("2:2")});
        QVERIFY(norq::ui::settleBet(nullptr, session, id));
        const Entry entry = *session.book()->find(id);
        const auto scratchings = std::get<std::vector<LegScratchings>>(parseScratchings("2:7", "2:2", 4));
        const Payoff paid = std::get<Payoff>(
            payoff(placed.split, scratchings, std::get<Result>(parseResult("3/2/4/1")), {25040}));
        QCOMPARE(paid.combinations.front().units, 2); // ticket 1 held 7 and 2
        QCOMPARE(*entry.returned, static_cast<norq::book::Cents>(*paid.total));
        QCOMPARE(entry.scratched, std::string("2:7>2"));
        QCOMPARE(norq::ui::MessageBoxHook::shownCount(), 0);
    }

    // The settling dialog says its dividends are required, and Settle is enabled the moment the
    // entries give a return.
    void settleDialogAsksForTheDividends() {
        const PlacedBet placed = randomPlacedBet(rng_);
        norq::ui::WhatIfDialog dialog(placed, nullptr, norq::ui::WhatIfDialog::Kind::Settle);
        auto* settle = dialog.findChild<QPushButton*>(QStringLiteral("Settle"));
        auto* dividends = dialog.findChild<QLineEdit*>(QStringLiteral("Dividends"));
        QVERIFY(dividends->accessibleDescription().startsWith(QStringLiteral("Required for settling")));
        QVERIFY(dividends->placeholderText().contains(QStringLiteral("separated by spaces or ;")));
        dialog.enter({QString::fromStdString(resultOf(placed)), QString()});
        QVERIFY(!settle->isEnabled());
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("Total"))->text(),
                 QStringLiteral("Enter the dividends: they are required for settling."));
        QTest::keyClicks(dividends, QStringLiteral("12.5"));
        QVERIFY(settle->isEnabled());
    }

private:
    std::mt19937 rng_{19};
};

QTEST_MAIN(TestBookSession)
#include "tst_booksession.moc"
