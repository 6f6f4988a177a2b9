/*
 * Tests for the what-if and coverage dialogs of a placed quaddie. Each test either queues a canned
 * answer on WhatIfHook, CoverageHook or SettleHook, so that ui::showWhatIf, showCoverage and
 * askSettlement return without a user, or registers a whenModalAppears callback that drives the
 * real dialog by keys while it is open. Either way, the test then compares the hook's record of
 * what was shown with lines and totals worked out directly from the domain functions payoff,
 * payoffLine, centsText and coverage. init clears each hook's queued answer and history before
 * every test, so lastShown and shownCount reflect only that test. The colour checks grab widgets
 * to images and measure them with textContrast and ui::contrastRatio.
 */
#include "ui/foundation/contrast.h"
#include "ui/payoff/coveragedialog.h"
#include "ui/payoff/whatifdialog.h"
#include "ui/support/modal.h"
#include "ui/support/placedbet.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>

using namespace norq;
using norq::testing::placedQuaddie;
using norq::testing::unnamedControls;
using norq::testing::whenModalAppears;
using norq::ui::CoverageHook;
using norq::ui::WhatIfHook;

namespace {

// The contrast of the text in an area of a grab: its commonest colour is the background, the pixel
// that stands out most from it the text.
double textContrast(const QImage& image, const QRect& area) {
    // Counts every pixel of the area, with both edges included. The area must cover at least one
    // pixel, because the background is seeded from the map's first key.
    QMap<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    QRgb background = counts.firstKey();
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        // The comparison is strict, so on a tie the earlier key in QMap's ascending QRgb order
        // stays. For example, with counts {A:10, B:10, C:3} where A < B, the background is A.
        background = it.value() > counts[background] ? it.key() : background;
    }
    // Starting at 1 means an area of a single colour reports 1 rather than anything lower.
    double best = 1;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        // Every distinct colour is tried, including the background itself. The maximum therefore
        // lets a single stray pixel set the result.
        best = std::max(best, ui::contrastRatio(QColor(background), QColor(it.key())));
    }
    return best;
}

} // namespace

// QtTest runs each private slot as a test case and calls init before each one.
class TestPayoffDialogs : public QObject {
    Q_OBJECT

private slots:
    // The hooks keep their queued answers and histories between calls. Without this reset, a
    // previous test's showings would leak into lastShown and into the count of 5 checked below.
    void init() {
        WhatIfHook::clearNextAnswer();
        WhatIfHook::resetHistory();
        CoverageHook::clearNextAnswer();
        CoverageHook::resetHistory();
    }

    // The window shows the domain's answer, line for line, and its problems by name.
    void whatIfAnsweredInAdvanceShowsTheDomainsAnswer() {
        const PlacedBet bet = placedQuaddie();
        // One dividend written as the program writes money.
        WhatIfHook::setNextAnswer({QStringLiteral("3/7+9/all/1"), QStringLiteral("$1,234.50")});
        ui::showWhatIf(nullptr, bet);
        const auto shown = WhatIfHook::lastShown();
        QVERIFY(shown);
        // {123450} is $1,234.50 in cents. The dialog must therefore read the dollar sign and comma
        // to the same amount the domain is given here.
        const Payoff p =
            std::get<Payoff>(payoff(bet.split, std::get<Result>(parseResult("3/7+9/all/1")), {123450}));
        // The dialog shows one line per winning combination, in the domain's order.
        QCOMPARE(shown->lines.size(), static_cast<qsizetype>(p.combinations.size()));
        for (std::size_t i = 0; i < p.combinations.size(); ++i) {
            QCOMPARE(shown->lines[static_cast<qsizetype>(i)],
                     QString::fromStdString(payoffLine(p.combinations[i])));
        }
        QCOMPARE(shown->total, QStringLiteral("Return: ") + QString::fromStdString(centsText(*p.total)));
        QVERIFY(shown->problem.isEmpty());

        // Each pair must be refused with a named problem and neither lines nor a total. The
        // winners string serves as the failure message. "3/7/4" gives only three legs for a
        // four-leg bet.
        for (const auto& [winners, dividends] :
             {std::pair{"3/25/4/1", ""}, std::pair{"3/7/4", ""}, std::pair{"3/7+9/4/1", "1,2,3"},
              std::pair{"3/7/4/1", "-5"}}) {
            WhatIfHook::setNextAnswer({QString::fromLatin1(winners), QString::fromLatin1(dividends)});
            ui::showWhatIf(nullptr, bet);
            QVERIFY2(!WhatIfHook::lastShown()->problem.isEmpty(), winners);
            QVERIFY(WhatIfHook::lastShown()->lines.isEmpty());
            QVERIFY(WhatIfHook::lastShown()->total.isEmpty());
        }
        // One good answer and four refused ones make 5, so every call records a showing even when
        // it reports a problem.
        QCOMPARE(WhatIfHook::shownCount(), 5);

        // Settling hands the book the dividends as its list reads them.
        ui::SettleHook::setNextAnswer(
            ui::WhatIfAnswer{QStringLiteral("3/7+9/all/1"), QStringLiteral("$1,234.50")});
        // The settlement is driven by its own hook. The dividends must come back as a bare number,
        // with "$1,234.50" turned into "1234.50".
        const auto settled = ui::askSettlement(nullptr, bet, QStringLiteral("Settle"));
        QCOMPARE(settled ? settled->dividends : QString(), QStringLiteral("1234.50"));
    }

    // The real dialog from the keyboard: type the winners, Tab, type the dividend, read, Escape.
    void whatIfIsAnsweredFromTheKeyboard() {
        QStringList missing;
        QString total;
        int rows = -1;
        // The callback runs while the dialog is modal, before showWhatIf returns. Readings are
        // copied into the captured locals and checked afterwards.
        whenModalAppears([&](QWidget* modal) {
            auto* dialog = qobject_cast<ui::WhatIfDialog*>(modal);
            QVERIFY(dialog != nullptr);
            // Parented to the dialog, the tester is destroyed with it. It checks the table model's
            // invariants on every change and reports breaches as QtTest failures.
            new QAbstractItemModelTester(dialog->findChild<QTableView*>()->model(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest, dialog);
            // The first keystroke must land in the Winners field without any click.
            QCOMPARE(dialog->focusWidget(), dialog->findChild<QLineEdit*>(QStringLiteral("Winners")));
            QTest::keyClicks(dialog->focusWidget(), QStringLiteral("3/7/4/1"));
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return); // works out, does not close
            // Tab must move focus from Winners to the dividends field.
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(dialog->focusWidget(), QStringLiteral("1234.50"));
            // Each control listed by unnamedControls becomes a failure below.
            missing = unnamedControls(*dialog);
            rows = dialog->findChild<QTableView*>()->model()->rowCount();
            total = dialog->findChild<QLabel*>(QStringLiteral("Total"))->text();
            // Escape closes the dialog, yet lastShown still records what was worked out, as
            // checked below.
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
        });
        ui::showWhatIf(nullptr, placedQuaddie());
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u',')));
        // The winners 3/7/4/1 give exactly one winning combination row.
        QCOMPARE(rows, 1);
        // Ticket 1 (the Top Rater of leg 1 with every runner after) holds 3/7/4/1.
        const auto shown = WhatIfHook::lastShown();
        QVERIFY(shown && shown->lines.size() == 1);
        QVERIFY2(shown->lines[0].startsWith(QStringLiteral("3/7/4/1: ticket 1, ")),
                 qPrintable(shown->lines[0]));
        // The Total label's text and the recorded total must agree.
        QCOMPARE(shown->total, total);
        QCOMPARE(shown->entered.dividends, QStringLiteral("1234.50"));
    }

    // Runners scratched after the bet, entered by keys: an unknown substitute is asked for, and with
    // it the answer is the domain's substituted payoff, one line per ticket that holds a combination.
    void whatIfPaysTheSubstitutedBet() {
        QString unknown;
        QString flexi;
        whenModalAppears([&](QWidget* modal) {
            // The window has to be active so that the Alt mnemonics below reach it.
            modal->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(modal));
            QTest::keyClicks(modal->focusWidget(), QStringLiteral("1+3/2/4/1"));
            QTest::keyClick(modal->focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(modal->focusWidget(), QStringLiteral("250.40"));
            // Alt+R reaches the field whose text is recorded as entered.scratched. "2:7" marks leg
            // 2's runner 7 as scratched.
            QTest::keyClick(modal, Qt::Key_R, Qt::AltModifier);
            QTest::keyClicks(modal->focusWidget(), QStringLiteral("2:7"));
            // This is read before any substitute is given, so the Total label holds the problem
            // text compared below.
            unknown = modal->findChild<QLabel*>(QStringLiteral("Total"))->text();
            // Alt+B reaches the substitutes field. "2:2" names runner 2 as leg 2's substitute,
            // matching the parseScratchings call below.
            QTest::keyClick(modal, Qt::Key_B, Qt::AltModifier);
            QTest::keyClicks(modal->focusWidget(), QStringLiteral("2:2"));
            // Row 2 is the last of the three rows. Its Flexi cell is compared with the last
            // combination's flexi followed by " x2".
            flexi = modal->findChild<QTableView*>()
                        ->model()
                        ->index(2, ui::WinningCombinationModel::Flexi)
                        .data()
                        .toString();
            QTest::keyClick(modal->focusWidget(), Qt::Key_Escape);
        });
        const PlacedBet bet = placedQuaddie();
        ui::showWhatIf(nullptr, bet);
        QCOMPARE(unknown,
                 QStringLiteral("Leg 2 runner 7 is scratched and its substitute is unknown (enter it "
                                "under Substitutes as 2:R)"));
        const auto shown = WhatIfHook::lastShown();
        QVERIFY(shown && shown->problem.isEmpty());
        QCOMPARE(shown->entered.scratched, QStringLiteral("2:7"));
        // The 4 is the number of legs in the quaddie.
        const auto scratchings = std::get<std::vector<LegScratchings>>(parseScratchings("2:7", "2:2", 4));
        const Payoff p = std::get<Payoff>(
            payoff(bet.split, scratchings, std::get<Result>(parseResult("1+3/2/4/1")), {25040}));
        QStringList expected;
        for (const WinningCombination& c : p.combinations) {
            expected << QString::fromStdString(payoffLine(c));
        }
        // Ticket 2's leg of 7 alone is now 2, which ticket 3 holds too: 1/2/4/1 is paid by both.
        // Ticket 1 held 7 and 2: 3/2/4/1 twice.
        QCOMPARE(shown->lines.size(), 3);
        // The lines must match the domain's, in the same order, not just in number.
        QCOMPARE(shown->lines, expected);
        QCOMPARE(shown->total, QStringLiteral("Return: ") + QString::fromStdString(centsText(*p.total)));
        QCOMPARE(flexi,
                 QString::fromStdString(flexiText(p.combinations.back().flexi())) + QStringLiteral(" x2"));
    }

    // Large dividends and returns are shown whole, in a font a step larger too: every cell's text
    // fits its column, and every column fits the table.
    void whatIfShowsLargeAmountsWhole() {
        const QFont font = QApplication::font();
        QFont larger = font;
        // The font is two points larger than the application's current font.
        larger.setPointSizeF(font.pointSizeF() + 2);
        // The font is set application-wide so the dialog created later inherits it. It is restored
        // once showWhatIf returns.
        QApplication::setFont(larger);
        QStringList cut;
        int scroll = -1;
        whenModalAppears([&](QWidget* modal) {
            auto* table = modal->findChild<QTableView*>();
            // The text is set directly rather than typed, so no key handling is involved in this
            // test.
            modal->findChild<QLineEdit*>(QStringLiteral("Winners"))->setText(QStringLiteral("3/7/4/1"));
            modal->findChild<QLineEdit*>(QStringLiteral("Dividends"))->setText(QStringLiteral("1234567.89"));
            // Processing events lets the dialog work out the answer and size its columns before
            // they are measured.
            QApplication::processEvents();
            // This allows for the focus frame on both sides plus one pixel each. For example, a
            // metric of 2 gives a margin of 6.
            const int margin =
                2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
            for (int column = 0; column < table->model()->columnCount(); ++column) {
                const QString text = table->model()->index(0, column).data().toString();
                // A cell counts as cut when its text plus the margin is wider than its column.
                if (table->fontMetrics().horizontalAdvance(text) + margin > table->columnWidth(column)) {
                    cut << text;
                }
            }
            // A scroll maximum of 0 means the columns fit the table without horizontal scrolling.
            scroll = table->horizontalScrollBar()->maximum();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        ui::showWhatIf(nullptr, placedQuaddie());
        // The font is restored before the checks, so a failing check cannot leave the larger font
        // for later tests.
        QApplication::setFont(font);
        // The total must keep its thousands separator, showing it is written whole.
        QVERIFY(WhatIfHook::lastShown()->total.contains(QStringLiteral(",")));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u' ')));
        QCOMPARE(scroll, 0);
    }

    // Flexi percentages close together get shades a punter tells apart, on a light and a dark base,
    // and every shade stands out from the base.
    void coverageShadesAreToldApart() {
        QPalette dark;
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
        // QPalette() is the default light palette; dark is the second base.
        for (const QPalette& palette : {QPalette(), dark}) {
            ui::CoveragePicture picture;
            picture.setPalette(palette);
            std::vector<ui::CoveragePicture::Bar> bars;
            // Only the flexi differs between the three bars. In ascending order of flexi the bars
            // are 1 (12500), 2 (13750) and 0 (15000).
            for (const long long flexi : {15000, 12500, 13750}) {
                bars.push_back({QStringLiteral("Ticket"), 8, flexi, true, QStringLiteral("8 combinations")});
            }
            picture.setBars(bars);
            // Sizing to the hint makes every barRect fall inside the grabbed image.
            picture.resize(picture.sizeHint());
            const QImage image = picture.grab().toImage();
            auto shade = [&](int bar) {
                // A bar's shade is sampled at its centre pixel.
                return image.pixelColor(picture.barRect(bar).center());
            };
            const QColor base = palette.color(QPalette::Base);
            // Bars 1, 2 and 0 in order of flexi.
            QList<double> steps{ui::contrastRatio(shade(1), base), ui::contrastRatio(shade(1), shade(2)),
                                ui::contrastRatio(shade(2), shade(0))};
            QVERIFY2(steps[0] >= 1.5 && steps[1] >= 1.3 && steps[2] >= 1.3,
                     qPrintable(QStringLiteral("%1 %2 %3").arg(steps[0]).arg(steps[1]).arg(steps[2])));
        }
    }

    // Coverage under a dark palette: the table and the picture show every ticket, the text of the
    // picture reads, its bars stand out, and Tab reaches the picture.
    void coverageReadsInTheDarkAndIsNamed() {
        // Fusion draws with the application palette, so the dark colours set below take effect on
        // any platform.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(45, 45, 48));
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            dark.setColor(role, QColor(230, 230, 230));
        }
        dark.setColor(QPalette::Button, QColor(60, 60, 64));
        dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
        // The palette must be in place before showCoverage builds the dialog. It is reset once the
        // dialog has closed, but the style is left as Fusion.
        QApplication::setPalette(dark);

        const PlacedBet bet = placedQuaddie();
        QStringList missing;
        QList<double> contrasts;
        QList<double> barContrasts;
        bool tabReachesPicture = false;
        whenModalAppears([&](QWidget* modal) {
            auto* dialog = qobject_cast<ui::CoverageDialog*>(modal);
            QVERIFY(dialog != nullptr);
            new QAbstractItemModelTester(dialog->findChild<QTableView*>()->model(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest, dialog);
            missing = unnamedControls(*dialog);
            ui::CoveragePicture* picture = dialog->picture();
            const QImage image = picture->grab().toImage();
            const QColor base = picture->palette().color(QPalette::Base);
            // The picture has one bar per ticket plus one more for the uncovered combinations.
            // Label contrast is measured for all of them, bar contrast only for the ticket bars.
            for (int i = 0; i < static_cast<int>(bet.split.tickets.size()) + 1; ++i) {
                const QRect bar = picture->barRect(i);
                // The measured area runs from the left edge to the bar's left side, across the
                // bar's rows, which is where its label sits.
                contrasts << textContrast(image, QRect(0, bar.top(), bar.left(), bar.height()));
                if (i < static_cast<int>(bet.split.tickets.size())) {
                    barContrasts << ui::contrastRatio(image.pixelColor(bar.center()), base);
                }
            }
            // At most six Tabs are tried, stopping as soon as focus lands on the picture.
            for (int step = 0; step < 6 && !tabReachesPicture; ++step) {
                QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
                tabReachesPicture = dialog->focusWidget() == picture;
            }
            // docs/coverage.png is made so: NORQ_COVERAGE_SCREENSHOT names the file.
            if (const QString shot = qEnvironmentVariable("NORQ_COVERAGE_SCREENSHOT"); !shot.isEmpty()) {
                QVERIFY(dialog->grab().save(shot));
            }
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
        });
        ui::showCoverage(nullptr, bet);
        // The default palette is restored before the checks, so a failure leaves no dark palette
        // behind.
        QApplication::setPalette(QPalette());

        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u',')));
        QVERIFY(tabReachesPicture);
        for (const double c : contrasts) {
            // Every label must reach ui::MinimumContrast against its own background.
            QVERIFY2(c >= ui::MinimumContrast, qPrintable(QString::number(c)));
        }
        for (const double c : barContrasts) {
            QVERIFY2(c >= 1.5, qPrintable(QString::number(c)));
        }
        const auto shown = CoverageHook::lastShown();
        QVERIFY(shown);
        QCOMPARE(shown->tickets.size(), static_cast<qsizetype>(bet.split.tickets.size()));
        // The uncovered text must be the domain's coverage description, word for word.
        QCOMPARE(shown->uncovered, QString::fromStdString(coverage(bet).description));
        // 3 x 2 x 1 x 2 combinations leave every Top Rater beaten.
        QVERIFY2(shown->uncovered.startsWith(QStringLiteral("12 combinations in which no leg")),
                 qPrintable(shown->uncovered));
        // The picture's description carries the same count of 12 uncovered combinations.
        QVERIFY(shown->picture.contains(QStringLiteral("Uncovered: 12 combinations")));
        QVERIFY(!shown->picture.contains(QStringLiteral("chance"))); // no card, no chances
    }

    // With a card each ticket's bar gives its chance to collect, unknown as unknown.
    void coverageGivesEachTicketsChance() {
        const PlacedBet bet = placedQuaddie();
        // 0.0123 is written as "chance 1.2%". The last ticket's chance is unknown.
        std::vector<std::optional<double>> chances(bet.split.tickets.size(), 0.0123);
        chances.back() = std::nullopt;
        // The answer is queued so that showCoverage returns without a user.
        CoverageHook::setNextAnswer(true);
        ui::showCoverage(nullptr, bet, chances);
        const auto shown = CoverageHook::lastShown();
        QVERIFY(shown);
        // The picture's text is one entry per bar, separated by "; ". There is one entry per
        // ticket, then the uncovered bar.
        const QStringList bars = shown->picture.split(QStringLiteral("; "));
        for (qsizetype i = 0; i < static_cast<qsizetype>(chances.size()); ++i) {
            // Every ticket bar but the last must end with the 1.2% chance, and the last ticket's
            // bar must end with "chance unknown".
            QVERIFY2(bars[i].endsWith(i + 1 < static_cast<qsizetype>(chances.size())
                                          ? QStringLiteral(", chance 1.2%")
                                          : QStringLiteral(", chance unknown")),
                     qPrintable(bars[i]));
        }
        QVERIFY(!bars.last().contains(QStringLiteral("chance"))); // the uncovered bar
    }
};

// This creates the QApplication that the widgets need and runs each private slot. The moc include
// below is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestPayoffDialogs)
#include "tst_payoffdialogs.moc"
