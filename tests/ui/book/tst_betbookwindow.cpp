// The Bet Book window over a real book: lazy paging checked by Qt's model tester, the filters and
// totals, the note edited in place, Settle… handed on, the export and the dark palette.
#include "book/bookfixture.h"

#include "book/bookcsv.h"
#include "ui/book/betbookwindow.h"
#include "ui/book/bookmodel.h"
#include "ui/book/profitchart.h"
#include "ui/foundation/contrast.h"
#include "ui/foundation/filedialog.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace norq;
using namespace norq::book;
using namespace norq::book::testing;
using norq::ui::book::BetBookWindow;
using norq::ui::book::BookModel;

namespace {

constexpr int Bets = 450;

} // namespace

class TestBetBookWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        book_ = std::make_unique<Book>(folder_ / "bets.sqlite");
        std::mt19937 rng(1);
        for (int i = 0; i < Bets; ++i) {
            const auto id =
                book_->record(randomPlacedBet(rng), Clock::time_point(std::chrono::hours(480'000 + i)));
            if (i % 5 == 0) {
                book_->settle(id, "1/1/1/1", "10.00", (i % 3) * 4000);
            } else if (i % 7 == 0) {
                book_->markVoid(id);
            }
        }
    }

    void modelPagesLazilyNewestFirst() {
        BookModel model(*book_);
        QCOMPARE(model.rowCount(), BookModel::PageSize);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        while (model.canFetchMore(QModelIndex())) {
            model.fetchMore(QModelIndex());
        }
        const std::vector<Entry> all = book_->list(Filter());
        QCOMPARE(model.rowCount(), static_cast<int>(all.size()));
        for (int row = 0; row < model.rowCount(); ++row) {
            QCOMPARE(model.entryAt(row)->id, all[static_cast<std::size_t>(row)].id);
        }
    }

    void filtersTotalsNoteSettleAndExport() {
        BetBookWindow window(nullptr, *book_);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        auto* table = window.findChild<QTableView*>();
        auto* status = findByName<QComboBox>(window, "Status");

        // Alt+S reaches the status filter; Down picks "Open", as a punter would.
        QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), status);
        QTest::keyClick(status, Qt::Key_Down);
        QCOMPARE(status->currentText(), QStringLiteral("Open"));
        Filter open;
        open.status = Status::Open;
        const Totals openTotals = book_->totals(open);
        QCOMPARE(window.totalsText(),
                 QStringLiteral("Bets: %1   Staked: %2   Returned: $0.00   Profit: $0.00   ROI: –")
                     .arg(openTotals.bets)
                     .arg(QString::fromStdString(moneyText(openTotals.staked))));

        // Back to open and settled: the ROI is the profit over the settled stake.
        QTest::keyClick(status, Qt::Key_Up);
        const Totals shown = book_->totals(Filter());
        QVERIFY(window.totalsText().endsWith(
            QStringLiteral("ROI: %1%")
                .arg(100.0 * static_cast<double>(shown.profit()) / static_cast<double>(shown.settledStake), 0,
                     'f', 1)));
        QCOMPARE(window.chart().pointCount(), static_cast<int>(book_->profitCurve(Filter()).size()));

        // The note is edited in place (F2, type, Enter) and found by the note search.
        table->setFocus();
        table->setCurrentIndex(window.model().index(3, BookModel::Note));
        const std::int64_t noted = *window.currentBet();
        QTest::keyClick(table, Qt::Key_F2);
        auto* editor = table->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        QTest::keyClicks(editor, QStringLiteral("Tip from Joe"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(book_->find(noted)->note, std::string("Tip from Joe"));
        auto* note = findByName<QLineEdit>(window, "Note contains");
        QTest::keyClick(&window, Qt::Key_N, Qt::AltModifier);
        QTest::keyClicks(note, QStringLiteral("joe"));
        QTest::keyClick(note, Qt::Key_Return);
        QCOMPARE(window.model().rowCount(), 1);
        QCOMPARE(window.model().entryAt(0)->id, noted);

        // Settle… hands the bet to whoever settles it.
        QSignalSpy settle(&window, &BetBookWindow::settleRequested);
        table->setCurrentIndex(window.model().index(0, 0));
        QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(settle.count(), 1);
        QCOMPARE(settle.first().first().toLongLong(), noted);

        // The export writes every row the filter shows, fetched or not.
        note->clear();
        QTest::keyClick(note, Qt::Key_Return);
        const QString path = QString::fromStdString((folder_ / "export.csv").string());
        norq::ui::FileDialogHook::setNextAnswer(path);
        findByName<QPushButton>(window, "Export As CSV")->click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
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
        for (int i = 0; i < 100 && !names.contains(widget->accessibleName()); ++i) {
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() &&
                widget->focusProxy() == nullptr) {
                QVERIFY2(!widget->accessibleName().isEmpty(), widget->metaObject()->className());
                names << widget->accessibleName();
            }
            widget = widget->nextInFocusChain();
        }
        QCOMPARE(names, QStringLiteral(
                            "From date|To date|Tote|Meeting|Status|Note contains|Bets|Settle|Export As CSV")
                            .split(QLatin1Char('|')));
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
        QChart* chart = window.chart().chart();
        const QColor background = chart->backgroundBrush().color();
        QCOMPARE(background, QColor(30, 30, 30));
        QVERIFY(norq::ui::contrastRatio(chart->titleBrush().color(), background) >=
                norq::ui::MinimumContrast);
        for (QAbstractAxis* axis : chart->axes()) {
            QVERIFY(norq::ui::contrastRatio(axis->labelsBrush().color(), background) >=
                    norq::ui::MinimumContrast);
        }
    }

private:
    template <class Widget> static Widget* findByName(QWidget& window, const char* name) {
        for (Widget* widget : window.findChildren<Widget*>()) {
            if (widget->accessibleName() == QLatin1String(name)) {
                return widget;
            }
        }
        qFatal("no control named %s", name);
    }

    TempFolder folder_;
    std::unique_ptr<Book> book_;
};

QTEST_MAIN(TestBetBookWindow)
#include "tst_betbookwindow.moc"
