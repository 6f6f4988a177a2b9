// The Bet Book window over a real book: lazy paging checked by Qt's model tester, the filters and
// totals, the note edited in place, Settle… handed on, the export, bets written by another
// connection, typed dates and the dark palette.
#include "book/bookfixture.h"

#include "book/bookcsv.h"
#include "ui/book/betbookwindow.h"
#include "ui/book/bookmodel.h"
#include "ui/book/datefilter.h"
#include "ui/charts/chartplugin.h"
#include "ui/foundation/contrast.h"
#include "ui/foundation/filedialog.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCalendarWidget>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QValueAxis>
#include <array>

using namespace norq;
using namespace norq::book;
using namespace norq::book::testing;
using norq::ui::book::BetBookWindow;
using norq::ui::book::BookModel;
using norq::ui::book::localTimeText;

namespace {

constexpr int Bets = 450;

} // namespace

class TestBetBookWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests and fills the shared book. Bets are one hour apart, so bet i is
    // placed at 480000 + i hours on the clock. Every fifth bet is settled with a return of (i % 3)
    // * 4000 cents. For example, bet 0 returns 0 and bet 5 returns 8000. Other bets divisible by 7
    // are voided, and the rest stay open.
    void initTestCase() {
        book_ = std::make_unique<Book>(folder_ / "bets.sqlite");
        std::mt19937 rng(1);
        for (int i = 0; i < Bets; ++i) {
            const auto id =
                book_->record(randomPlacedBet(rng), Clock::time_point(std::chrono::hours(480'000 + i)));
            // Bet 35 is divisible by both 5 and 7. The settle branch is tested first, so it is
            // settled, not void.
            if (i % 5 == 0) {
                book_->settle(id, "1/1/1/1", "10.00", (i % 3) * 4000);
            } else if (i % 7 == 0) {
                book_->markVoid(id);
            }
        }
    }

    // The model rows, once every page is fetched, must match book_->list in the same order, newest
    // first.
    void modelPagesLazilyNewestFirst() {
        BookModel model(*book_);
        // Before any fetch, the model holds exactly one page.
        QCOMPARE(model.rowCount(), BookModel::PageSize);
        // The tester is attached after the first page, so it checks the insertions each fetchMore
        // signals. QtTest mode turns model inconsistencies into failures of this test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        while (model.canFetchMore(QModelIndex())) {
            model.fetchMore(QModelIndex());
        }
        // Filter() sets no limits, so this is every bet in the book.
        const std::vector<Entry> all = book_->list(Filter());
        QCOMPARE(model.rowCount(), static_cast<int>(all.size()));
        for (int row = 0; row < model.rowCount(); ++row) {
            QCOMPARE(model.entryAt(row)->id, all[static_cast<std::size_t>(row)].id);
        }
    }

    // The window is built over the shared book, so the note written here stays in book_ for the
    // tests that follow.
    void filtersTotalsNoteSettleAndExport() {
        BetBookWindow window(nullptr, *book_);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        auto* table = findByName<QTableView>(window, "Bets");
        auto* status = findByName<QComboBox>(window, "Status");

        // Alt+S reaches the status filter; Down picks "Open", as a punter would.
        QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), status);
        QTest::keyClick(status, Qt::Key_Down);
        // One Down step from the first entry selects "Open".
        QCOMPARE(status->currentText(), QStringLiteral("Open"));
        Filter open;
        open.status = Status::Open;
        const Totals openTotals = book_->totals(open);
        QVERIFY(window.totalsText().startsWith(QStringLiteral("Bets %1, staked ").arg(openTotals.bets)));
        // Open bets have no settled part, so the settled totals are zero and the ROI shows a dash
        // instead of dividing by zero.
        QVERIFY(window.totalsText().endsWith(
            QStringLiteral("Settled 0: staked $0, returned $0, profit $0, ROI –")));

        // Back to open and settled: the ROI is the profit over the settled stake.
        QTest::keyClick(status, Qt::Key_Up);
        // Key_Up goes back to the unfiltered entry, and the expected ROI comes from the book's own
        // totals. For example, a profit of 20 over a settled stake of 120 gives 16.7, with one
        // decimal.
        const Totals shown = book_->totals(Filter());
        QVERIFY(window.totalsText().endsWith(
            QStringLiteral(", ROI %1%")
                .arg(100.0 * static_cast<double>(shown.profit()) / static_cast<double>(shown.settledStake), 0,
                     'f', 1)));
        // The chart is null when the chart plugin cannot be loaded, and the failure message then
        // says why.
        QVERIFY2(window.chart() != nullptr, qPrintable(norq::ui::charts::chartPluginProblem()));
        // The chart has one point per point of the book's profit curve.
        QCOMPARE(window.chart()->pointCount(), static_cast<int>(book_->profitCurve(Filter()).size()));

        // The note is edited in place (F2, type, Enter) and found by the note search.
        table->setFocus();
        // The id is taken before editing, because the note search below changes which rows are
        // shown.
        table->setCurrentIndex(window.model().index(3, BookModel::Note));
        const std::int64_t noted = *window.currentBet();
        QTest::keyClick(table, Qt::Key_F2);
        // The in-place editor is a QLineEdit that appears as a child of the table.
        auto* editor = table->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        QTest::keyClicks(editor, QStringLiteral("Tip from Joe"));
        QTest::keyClick(editor, Qt::Key_Return);
        // QTRY polls until the edit reaches the book, since the write may land only after the
        // event loop runs.
        QTRY_COMPARE(book_->find(noted)->note, std::string("Tip from Joe"));
        auto* note = findByName<QLineEdit>(window, "Note contains");
        QTest::keyClick(&window, Qt::Key_N, Qt::AltModifier);
        QTest::keyClicks(note, QStringLiteral("joe"));
        // The search "joe" in lower case must find "Joe", so the note match ignores case.
        QTest::keyClick(note, Qt::Key_Return);
        QCOMPARE(window.model().rowCount(), 1);
        QCOMPARE(window.model().entryAt(0)->id, noted);

        // Settle… hands the bet to whoever settles it.
        QSignalSpy settle(&window, &BetBookWindow::settleRequested);
        // After the search, row 0 is the only row, the noted bet.
        table->setCurrentIndex(window.model().index(0, 0));
        QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(settle.count(), 1);
        // The signal's first argument carries the bet id.
        QCOMPARE(settle.first().first().toLongLong(), noted);

        // The export writes every row the filter shows, fetched or not.
        note->clear();
        // Return on the emptied field drops the note filter, so the export covers all bets again.
        QTest::keyClick(note, Qt::Key_Return);
        const QString path = QString::fromStdString((folder_ / "export.csv").string());
        // The hook answers the next file dialog with this path instead of showing a dialog.
        norq::ui::FileDialogHook::setNextAnswer(path);
        findByName<QPushButton>(window, "Export As CSV")->click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The whole file is compared with exportCsv over every bet. This includes rows the model
        // has not yet fetched.
        QCOMPARE(file.readAll().toStdString(), exportCsv(book_->list(Filter())));
    }

    // The Tab chain (as Tab follows it; a date edit's own Tab steps through its day, month and year
    // first) holds every control, each with a name a screen reader says.
    void tabReachesEveryNamedControl() {
        BetBookWindow window(nullptr, *book_);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList names;
        QWidget* widget = findByName<QWidget>(window, "From date");
        // The walk stops when it comes back to a name already collected, because the focus chain
        // wraps around. The 100-step cap ends the loop if the chain never wraps.
        for (int i = 0; i < 100 && !names.contains(widget->accessibleName()); ++i) {
            // Only widgets Tab can stop on are counted: ones with tab focus, that are visible, and
            // that do not hand focus to a proxy.
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() &&
                widget->focusProxy() == nullptr) {
                // On failure, the message names the class of the unnamed widget.
                QVERIFY2(!widget->accessibleName().isEmpty(), widget->metaObject()->className());
                names << widget->accessibleName();
            }
            widget = widget->nextInFocusChain();
        }
        QCOMPARE(names, QStringLiteral(
                            "From date|To date|Tote|Meeting|Status|Note contains|Bets|Settle|Export As CSV")
                            .split(QLatin1Char('|')));
    }

    // Typed dates filter as soon as they are whole; an empty field sets no limit; the calendar opens
    // at the newest bet's month. The table shows ten rows at the window's default size.
    void datesAreTypedAndTheTableShowsTenRows() {
        BetBookWindow window(nullptr, *book_);
        // The size hint stands in for the window's default size.
        window.resize(window.sizeHint());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* table = findByName<QTableView>(window, "Bets");
        // The viewport must fit at least ten rows of the default row height.
        QVERIFY(table->viewport()->height() >= 10 * table->verticalHeader()->defaultSectionSize());

        const std::vector<Entry> all = book_->list(Filter());
        // The list is newest first, so front() is the newest bet. The first ten characters of its
        // local time are the ISO date.
        const QDate newest = QDate::fromString(localTimeText(all.front().time).left(10), Qt::ISODate);
        auto* from = findByName<QLineEdit>(window, "From date");
        QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), from);
        // Alt+Down opens the calendar popup of the focused date field.
        QTest::keyClick(from, Qt::Key_Down, Qt::AltModifier);
        // The first DateFilter found is taken to be the one whose calendar opened.
        auto* calendar = window.findChildren<norq::ui::book::DateFilter*>().first()->calendar();
        QTRY_VERIFY(calendar->isVisible());
        QCOMPARE(calendar->yearShown(), newest.year());
        QCOMPARE(calendar->monthShown(), newest.month());
        QTest::keyClick(calendar, Qt::Key_Escape);
        QTRY_VERIFY(!calendar->isVisible());

        // Three days before the newest bet. With bets an hour apart, this cuts the book partway
        // through.
        const QDate day = newest.addDays(-3);
        from->setFocus();
        // No Return is pressed: the filter applies as soon as the typed date is whole.
        QTest::keyClicks(from, day.toString(Qt::ISODate));
        // Local dates are counted, not UTC ones, because the field filters by the local calendar
        // day.
        const auto expected = std::count_if(all.begin(), all.end(), [&](const Entry& entry) {
            return QDate::fromString(localTimeText(entry.time).left(10), Qt::ISODate) >= day;
        });
        // The chosen day must exclude some bets and include some, or the count proves nothing.
        QVERIFY(expected > 0 && expected < static_cast<long>(all.size()));
        QCOMPARE(window.model().rowCount(), static_cast<int>(expected));
        // What is no date filters nothing, and the field says so.
        from->clear();
        // Month 13 makes the text no date, so it must set no limit and the field must describe the
        // error.
        QTest::keyClicks(from, QStringLiteral("2026-13-01"));
        QTest::keyClick(from, Qt::Key_Return);
        QVERIFY(from->accessibleDescription().startsWith(QStringLiteral("“2026-13-01” is not a date")));
        // With no limit, the model is back to the first page of all bets, or fewer if the book is
        // small.
        QCOMPARE(window.model().rowCount(), std::min<int>(BookModel::PageSize, static_cast<int>(all.size())));
        from->clear();
        // Clearing the field leaves the model's filter with no from date.
        QVERIFY(!window.model().filter().from);
        QCOMPARE(window.model().rowCount(), std::min<int>(BookModel::PageSize, static_cast<int>(all.size())));
    }

    // The profit and ROI of the totals are those of the settled bets alone.
    void totalsCountTheSettledBets() {
        // This test uses its own book, so it does not depend on the shared one.
        TempFolder folder;
        Book book(folder / "bets.sqlite");
        std::mt19937 rng(3);
        std::vector<std::int64_t> ids;
        Cents staked = 0;
        for (int i = 0; i < 4; ++i) {
            PlacedBet placed = randomPlacedBet(rng);
            placed.stake = 40;
            placed.split = splitTickets(betTickets(placed.bet), placed.stake);
            ids.push_back(book.record(placed));
            staked += book.find(ids.back())->stake;
        }
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(book.find(ids[i])->stake, Cents(4000));
            // The returns are 30, 50 and 60 dollars: 140 returned on 3 × 40 = 120 staked. That is
            // a profit of 20 and an ROI of 20 / 120 = 16.7%.
            book.settle(ids[i], "1/1/1/1", "10.00", Cents(std::array{3000, 5000, 6000}[i]));
        }
        BetBookWindow window(nullptr, book);
        // The fourth bet stays open, so it counts in "Bets 4" and the total staked but not in the
        // settled part.
        QCOMPARE(window.totalsText(),
                 QStringLiteral("Bets 4, staked %1.   Settled 3: staked $120, returned $140, "
                                "profit $20, ROI 16.7%")
                     .arg(QString::fromStdString(moneyText(staked)).remove(QStringLiteral(".00"))));
    }

    // Bets another window or norq-bet records appear while the window is open, and F5 reads the book
    // at once; the tote chooser offers the new bet's tote.
    void betsRecordedElsewhereAppear() {
        BetBookWindow window(nullptr, *book_);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* tote = findByName<QComboBox>(window, "Tote");
        QCOMPARE(tote->findText(QStringLiteral("Elsewhere TAB")), -1);
        // A second connection to the same file, as another program would have.
        Book other(folder_ / "bets.sqlite");
        std::mt19937 rng(7);
        PlacedBet placed = randomPlacedBet(rng);
        placed.bet.tote = "Elsewhere TAB";
        const std::int64_t first = other.record(placed);
        // Nothing here tells the window to reload. It must notice the new bet itself within a
        // second, and the new bet is newest, so it is row 0.
        QTRY_COMPARE_WITH_TIMEOUT(window.model().entryAt(0)->id, first, 1000);
        // The tote must be listed at an index greater than 0, not merely found.
        QVERIFY(tote->findText(QStringLiteral("Elsewhere TAB")) > 0);

        // Recording the same placed bet again gives a new id.
        const std::int64_t second = other.record(placed);
        auto* table = findByName<QTableView>(window, "Bets");
        QTest::keyClick(table, Qt::Key_F5); // no event loop in between: the key did it
        // The comparison is made at once, so only the F5 key could have reloaded the model.
        QCOMPARE(window.model().entryAt(0)->id, second);
    }

    // The amounts axis has round ticks that take in $0 and the whole curve, written as money is
    // ("-$40", "$1,250"), at any height; one day's bets are a point each, in order.
    void chartAxesTellTheTruth() {
        auto* plugin = norq::ui::charts::chartPlugin();
        QVERIFY2(plugin != nullptr, qPrintable(norq::ui::charts::chartPluginProblem()));
        // The unique_ptr owns the chart widget and deletes it at the end of the test.
        std::unique_ptr<QWidget> widget(plugin->createProfitChart(nullptr)->widget());
        auto* view = qobject_cast<QChartView*>(widget.get());
        auto* chart = dynamic_cast<norq::ui::charts::ProfitChartView*>(widget.get());
        std::mt19937 rng(11);
        for (int round = 0; round < 200; ++round) {
            std::vector<ProfitPoint> curve;
            const int bets = std::uniform_int_distribution(1, 30)(rng);
            // The scale cycles through four sizes in cents, so the axis is tried on curves from
            // about $1 up to $900,000.
            const Cents scale = std::array<Cents, 4>{100, 5'000, 300'000, 90'000'000}[round % 4];
            // Low and high start at 0, so the checked range always includes $0 as well as the
            // curve.
            Cents low = 0;
            Cents high = 0;
            for (int i = 0; i < bets; ++i) {
                const Cents value = std::uniform_int_distribution<Cents>(-scale, scale)(rng);
                low = std::min(low, value);
                high = std::max(high, value);
                curve.push_back({isoTime(Clock::time_point(std::chrono::hours(480'000 + 30 * i))), value});
            }
            // A random size each round checks that the ticks hold at any height.
            widget->resize(std::uniform_int_distribution(200, 900)(rng),
                           std::uniform_int_distribution(160, 600)(rng));
            chart->setCurve(curve);
            auto* axis = qobject_cast<QCategoryAxis*>(view->chart()->axes(Qt::Vertical).first());
            const QStringList labels = axis->categoriesLabels();
            QVERIFY(labels.size() >= 2);
            QVERIFY(labels.contains(QStringLiteral("$0")));
            const double step = axis->endValue(labels[1]) - axis->endValue(labels[0]);
            // The step must be 1, 2 or 5 times a power of ten. For example, 200 gives power 100
            // and passes, while 250 fails.
            const double power = std::pow(10.0, std::floor(std::log10(step)));
            QVERIFY(step >= 1 && (step == power || step == 2 * power || step == 5 * power));
            // The axis is in dollars while the curve is in cents, hence the division by 100.
            QVERIFY(axis->min() <= static_cast<double>(low) / 100 &&
                    axis->max() >= static_cast<double>(high) / 100);
            for (int i = 0; i < labels.size(); ++i) {
                const double value = axis->endValue(labels[i]);
                // The labels must be evenly spaced from the minimum, one step apart.
                QCOMPARE(value, axis->min() + i * step);
                // Whole dollars, written as the table writes money without its cents.
                QCOMPARE(labels[i], QString::fromStdString(moneyText(std::llround(value * 100))).chopped(3));
            }
            QCOMPARE(axis->max(), axis->endValue(labels.last()));
        }

        // The bets of one day, a point each in the order settled.
        const std::vector<ProfitPoint> day = {
            {"2026-12-08T01:00:00Z", 500}, {"2026-12-08T01:30:00Z", -4000}, {"2026-12-08T02:00:00Z", 2000}};
        // Three points on one day: each must get its own x value rather than be merged by date.
        chart->setCurve(day);
        auto* series = qobject_cast<QLineSeries*>(view->chart()->series().first());
        QCOMPARE(series->count(), 3);
        for (int i = 0; i < 3; ++i) {
            // x is the 1-based point number and y is the cumulative amount in dollars. For
            // example, 500 cents is plotted at 5.0.
            QCOMPARE(series->at(i),
                     QPointF(i + 1, static_cast<double>(day[std::size_t(i)].cumulative) / 100));
        }
        // The horizontal axis counts points, not times.
        QVERIFY(qobject_cast<QValueAxis*>(view->chart()->axes(Qt::Horizontal).first()) != nullptr);
    }

    // No label of the chart is cut short at the window's default size, nor with a larger font.
    void chartLabelsAreWhole() {
        BetBookWindow window(nullptr, *book_);
        window.resize(window.sizeHint());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* view = qobject_cast<QChartView*>(window.chart()->widget());
        // 1.25 stands for a user's larger font, checked after the default size.
        for (const double scale : {1.0, 1.25}) {
            QFont font = QApplication::font();
            font.setPointSizeF(font.pointSizeF() * scale);
            window.setFont(font);
            window.resize(window.sizeHint());
            // The short wait lets the chart lay out again at the new font and size.
            QTest::qWait(50);
            QStringList texts;
            for (QGraphicsItem* item : view->scene()->items()) {
                if (auto* text = dynamic_cast<QGraphicsTextItem*>(item);
                    text != nullptr && text->isVisible()) {
                    texts << text->toPlainText();
                }
            }
            QVERIFY(texts.contains(QStringLiteral("$0")));
            for (const QString& text : texts) {
                // A label counts as cut if it holds three dots or the ellipsis character U+2026.
                QVERIFY2(!text.contains(QStringLiteral("...")) && !text.contains(QChar(0x2026)),
                         qPrintable(text));
            }
        }
    }

    void chartReadsInTheDarkPalette() {
        QPalette dark;
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        dark.setColor(QPalette::Window, QColor(45, 45, 48));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
        BetBookWindow window(nullptr, *book_);
        window.setPalette(dark);
        QChart* chart = qobject_cast<QChartView*>(window.chart()->widget())->chart();
        const QColor background = chart->backgroundBrush().color();
        // The chart background takes the palette's Base colour.
        QCOMPARE(background, QColor(30, 30, 30));
        // The title and every axis's labels must reach the minimum contrast against that
        // background.
        QVERIFY(norq::ui::contrastRatio(chart->titleBrush().color(), background) >=
                norq::ui::MinimumContrast);
        for (QAbstractAxis* axis : chart->axes()) {
            QVERIFY(norq::ui::contrastRatio(axis->labelsBrush().color(), background) >=
                    norq::ui::MinimumContrast);
        }
    }

private:
    // Returns the first child of the given type whose accessible name matches. qFatal stops the
    // whole run if none matches, so callers never get null.
    template <class Widget> static Widget* findByName(QWidget& window, const char* name) {
        for (Widget* widget : window.findChildren<Widget*>()) {
            if (widget->accessibleName() == QLatin1String(name)) {
                return widget;
            }
        }
        qFatal("no control named %s", name);
    }

    // Members are destroyed in reverse order, so folder_ outlives book_ and the book is closed
    // before the folder goes.
    TempFolder folder_;
    std::unique_ptr<Book> book_;
};

// Qt Test's main runs the private slots in the order they are declared. Tests after
// betsRecordedElsewhereAppear therefore see its two extra bets in book_.
QTEST_MAIN(TestBetBookWindow)
#include "tst_betbookwindow.moc"
