/*
 * Exercises BetBuilder end to end through a RecordingHost, which records every alert, question,
 * focus move, clipboard write and booked bet, and answers Yes/No questions from a queue. The
 * Builder fixture supplies helpers that press keys on legs, mark a standard four-leg example, and
 * run the forecast, stake and calculate sequence that CALC needs. The tests depend on that order:
 * forecastCosts builds the rows a stake is taken from, and any marking that changes a runner
 * afterwards makes calculate refuse until a new forecast is made. Each test then checks what the
 * host saw alongside the builder's counters, tally and results text.
 */
#include "recordinghost.h"

#include "base/failure.h"
#include "ui/betbuilder/betbuilder.h"
#include "ui/betbuilder/legmarking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

using namespace norq;
using norq::test::RecordingHost;
using norq::test::SelectionsChangedText;

namespace {

// Each test gets a fresh host and a builder bound to it; the builder is declared after the host,
// so the reference it takes is to an already constructed object.
struct Builder : testing::Test {
    RecordingHost host;
    BetBuilder b{host};

    // space and doubleClick name the two key actions: the space bar toggles a runner Selected
    // (red), and a double click toggles it as the leg's Top Rater (yellow).
    void space(int leg, int runner) { b.toggleSelected(leg, runner); }
    void doubleClick(int leg, int runner) { b.toggleTopRater(leg, runner); }
    // Presses space on each runner in turn, then double-clicks the Top Rater; a topRater of 0
    // leaves the leg without one. A runner listed twice ends up unmarked, because space toggles.
    void mark(int leg, std::initializer_list<int> runners, int topRater = 0) {
        for (int r : runners) {
            space(leg, r);
        }
        if (topRater > 0) {
            doubleClick(leg, topRater);
        }
    }
    // Gives legs of 3, 2, 3 and 2 marked runners, Top Raters included. All Ways this is 3x2x3x2 =
    // 36 combinations, and the forecast gives 32 after Vexter.
    void workedExample() {
        mark(1, {1, 5}, 3);
        mark(2, {2}, 7);
        mark(3, {8, 13}, 4);
        mark(4, {6}, 1);
    }
    // Without the forecast first, takeStake throws std::logic_error, and calculate refuses because
    // the selections count as changed.
    void calc(double dollars) {
        b.forecastCosts();
        b.takeStake(dollars);
        b.calculate();
    }
    // Rows are numbered from 1 as on screen, so row 1 is element 0, and at throws past the end.
    // Any field name other than COST reads the percentage. A forecast must exist, since
    // forecastRows is dereferenced.
    double forecastCell(int row, const char* field) {
        const ForecastRow& r = b.forecastRows()->at(std::size_t(row - 1));
        return std::string_view(field) == "COST" ? r.cost : r.percentage;
    }
};

} // namespace

TEST_F(Builder, OpensWithItsDefaults) {
    EXPECT_TRUE(b.quaddieChosen());
    EXPECT_TRUE(b.vexterChosen());
    EXPECT_EQ(b.toteChooser().items, (std::vector<std::string>{"NSW", "OZBET", "THE TOTE", "UNI", "VIC"}));
    EXPECT_EQ(b.toteChooser().text(), "NSW");
    EXPECT_EQ(b.meetingChooser().text(), "**NSW**");
    EXPECT_EQ(b.meetingChooser().items.size(), 29u);
    EXPECT_TRUE(std::is_sorted(b.meetingChooser().items.begin(), b.meetingChooser().items.end()));
    EXPECT_EQ(b.forecastRows(), nullptr);
    EXPECT_EQ(b.unitsCaption(), "Units To Invest");
    EXPECT_FALSE(b.unitsFieldSpec().has_value());
    for (int leg = 1; leg <= 4; ++leg) {
        EXPECT_EQ(b.session().leg(leg).count(), 0);
        EXPECT_FALSE(b.legLocked(leg));
    }
    EXPECT_EQ(b.investedFooter(), "0");
    EXPECT_EQ(b.TallyTotal(), 0.0);
    EXPECT_EQ(b.highlightColour(), colours::CursorGrey);
    for (int leg = 1; leg <= 4; ++leg) {
        EXPECT_EQ(b.columnLook(leg, false), ColumnLook{});
        EXPECT_EQ(b.columnLook(leg, true), ColumnLook{});
    }
    // selectionsChanged starts true, so a CALC before any forecast is refused, as the next test
    // shows.
    EXPECT_TRUE(b.session().selectionsChanged());
}

// With selectionsChanged still set from opening, calculate alerts, sends focus back to the tote
// chooser and places no bet.
TEST_F(Builder, CalcRightAfterOpeningAsksForAForecast) {
    b.calculate();
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].text, SelectionsChangedText);
    EXPECT_EQ(host.alerts[0].caption, "Calculate ERROR!");
    EXPECT_EQ(host.focused.back(), Control::CBXTOTE);
    EXPECT_EQ(b.BetCounter(), 0);
}

// Collects what the builder tells its view.
struct Notices : BetBuilderObserver {
    std::vector<Aspect> seen;
    void changed(Aspect aspect) override { seen.push_back(aspect); }
    // Answers whether the aspect was reported at any time since seen was last cleared.
    bool told(Aspect aspect) const { return std::find(seen.begin(), seen.end(), aspect) != seen.end(); }
};

TEST_F(Builder, SpaceBarAndDoubleClickShowInCountsAndCursor) {
    Notices notices;
    b.setObserver(&notices);
    space(2, 13);
    EXPECT_EQ(b.session().leg(2).count(), 1);
    EXPECT_EQ(b.highlightColour(), colours::Red);
    EXPECT_TRUE(notices.told(Aspect::SelectionGrid));
    space(2, 13);
    EXPECT_EQ(b.session().leg(2).count(), 0);
    EXPECT_EQ(b.highlightColour(), colours::CursorGrey);
    doubleClick(2, 13);
    EXPECT_EQ(b.session().leg(2).count(), 1);
    EXPECT_EQ(b.highlightColour(), colours::Yellow);
    EXPECT_EQ(stateColours(b.grade(2, 13))[1], colours::Yellow);
    notices.seen.clear();
    doubleClick(2, 5); // a second Top Rater: refused
    EXPECT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(b.session().leg(2).count(), 1);
    // The cursor rests on the refused runner, which stays Not Selected.
    EXPECT_EQ(b.highlightColour(), colours::CursorGrey);
    EXPECT_EQ(host.focused.back(), Control::BBROWSER1);
    EXPECT_TRUE(b.checkFailed());
    // The refusal changed nothing, so the observer was told nothing.
    EXPECT_TRUE(notices.seen.empty());
    // The next double click starts with CheckFailed cleared.
    doubleClick(2, 13);
    EXPECT_FALSE(b.checkFailed());
    // Detach before notices goes out of scope, because the fixture's builder outlives it.
    b.setObserver(nullptr);
}

TEST_F(Builder, CursorTakesTheColourOfTheRunnerUnderIt) {
    mark(1, {5}, 7);
    // The highlight is read from the runner under the cursor, not from the last key pressed.
    b.cursorOn(1, 1);
    EXPECT_EQ(b.highlightColour(), colours::CursorGrey);
    b.cursorOn(1, 5);
    EXPECT_EQ(b.highlightColour(), colours::Red);
    b.cursorOn(1, 7);
    EXPECT_EQ(b.highlightColour(), colours::Yellow);
}

TEST_F(Builder, CursorFollowsTheStateUnderItThroughClearsAndTreble) {
    // A Top Rater under the cursor, then its leg cleared: the cursor goes back to grey.
    mark(2, {4}, 9);
    b.cursorOn(2, 9);
    EXPECT_EQ(b.highlightColour(), colours::Yellow);
    // Clearing leg 2 removes the Top Rater under the cursor, so the highlight refreshes without
    // the cursor moving.
    b.clearSecondLeg();
    EXPECT_EQ(b.highlightColour(), colours::CursorGrey);
    // A Selected runner of leg 4 under the cursor, then Treble clears that leg.
    space(4, 6);
    EXPECT_EQ(b.highlightColour(), colours::Red);
    // Treble empties leg 4 while the cursor still sits on runner 6 there, so the highlight turns
    // grey.
    b.setBetType(BetType::Treble);
    EXPECT_EQ(b.highlightColour(), colours::CursorGrey);
    // Wherever the cursor then lands, it shows that runner's state.
    space(3, 21);
    b.cursorOn(3, 21);
    EXPECT_EQ(b.highlightColour(), colours::Red);
    b.cursorOn(3, 20);
    EXPECT_EQ(b.highlightColour(), colours::CursorGrey);
    // Runners run from 1 to 24, so 25 throws.
    EXPECT_THROW(b.cursorOn(3, 25), std::out_of_range);
}

TEST_F(Builder, NewForecastDropsAStakeTakenFromTheOldOne) {
    workedExample();
    b.meetingSelected("MR");
    b.forecastCosts();
    b.takeForecastRow(125);
    EXPECT_EQ(b.dollarsToInvest(), 40);
    EXPECT_EQ(b.unitsToInvest(), 125);
    // Twelve more runners in leg 1 after the stake was taken at 125% of the old base of 32.
    for (int runner = 6; runner <= 17; ++runner) {
        space(1, runner);
    }
    // The new forecast has base 152, and the 40 dollars taken from the old rows is dropped rather
    // than carried over.
    b.forecastCosts();
    EXPECT_EQ(b.afterVexterCombinations(), 152);
    EXPECT_EQ(b.dollarsToInvest(), 0);
    EXPECT_EQ(b.unitsToInvest(), 0);
    b.calculate();
    EXPECT_EQ(host.alerts.back().text, "PLEASE ENTER AMOUNT to INVEST  ");
    EXPECT_EQ(b.tally().size(), 0u);
    // A stake of the new forecast is taken as usual, with the percentage of the new base.
    b.takeStake(40);
    EXPECT_EQ(b.dollarsToInvest(), 40);
    // 40 dollars against base 152 gives 40/152*100, about 26.3 percent.
    EXPECT_NEAR(b.unitsToInvest(), 40.0 / 152 * 100, 1e-9);
}

TEST_F(Builder, ClosingAsksOnlyWhenBetsWouldBeLost) {
    EXPECT_FALSE(b.holdsBets());
    EXPECT_TRUE(b.confirmClose());
    EXPECT_TRUE(host.questions.empty());
    workedExample();
    b.meetingSelected("MR");
    calc(40);
    EXPECT_TRUE(b.holdsBets());
    // The queue answers the two questions in turn, No then Yes; once it is empty, the host answers
    // Yes.
    host.answers = {false, true};
    EXPECT_FALSE(b.confirmClose());
    EXPECT_TRUE(b.confirmClose());
    ASSERT_EQ(host.questions.size(), 2u);
    EXPECT_EQ(host.questions[0].text, "Are you Sure?  ");
    EXPECT_EQ(host.questions[0].caption, "Close Program");
    // The tally alone is worth asking for.
    b.clearBets();
    EXPECT_EQ(b.resultsText(), "");
    EXPECT_TRUE(b.holdsBets());
    b.clearTally();
    EXPECT_FALSE(b.holdsBets());
}

TEST_F(Builder, ForecastRowsFollowTheRoundedCost) {
    // Three runners in every leg, All Ways: base cost 81.
    b.setTicketType(TicketType::AllWays);
    for (int leg = 1; leg <= 4; ++leg) {
        mark(leg, {1, 2, 3});
    }
    b.forecastCosts();
    ASSERT_NE(b.forecastRows(), nullptr);
    EXPECT_EQ(b.forecastRows()->size(), 200u);
    EXPECT_EQ(b.allWaysCombinations(), 81);
    // With All Ways chosen, the after-Vexter count stays 0.
    EXPECT_EQ(b.afterVexterCombinations(), 0);
    const std::tuple<int, double, double> rows[] = {{1, 1, 1.2346},    {10, 8, 9.8765}, {50, 41, 50.6173},
                                                    {51, 41, 50.6173}, {100, 81, 100},  {150, 122, 150.6173},
                                                    {200, 162, 200}};
    for (const auto& [step, cost, perc] : rows) {
        EXPECT_EQ(forecastCell(step, "COST"), cost) << step;
        EXPECT_NEAR(forecastCell(step, "PERC"), perc, 0.0001) << step;
    }
    // Once a forecast exists, the units field takes a percentage.
    EXPECT_EQ(b.unitsCaption(), "Perc To Invest");
    EXPECT_EQ(b.unitsFieldSpec()->picture, "999.99%");
    EXPECT_FALSE(b.session().selectionsChanged());
}

TEST_F(Builder, SmallBaseCostsKeepEveryRow) {
    b.setTicketType(TicketType::AllWays);
    for (int leg = 1; leg <= 4; ++leg) {
        mark(leg, {1});
    }
    b.forecastCosts();
    // With base 1, the cost at row 49 is 0.49, rounded to 0; row 50 is 0.5, rounded up to 1; row
    // 149 is 1.49, rounded to 1 (100%); row 150 is 1.5, rounded to 2. Halves round up.
    EXPECT_EQ(forecastCell(49, "COST"), 0);
    EXPECT_EQ(forecastCell(49, "PERC"), 0);
    EXPECT_EQ(forecastCell(50, "COST"), 1);
    EXPECT_EQ(forecastCell(149, "PERC"), 100);
    EXPECT_EQ(forecastCell(150, "COST"), 2);
    // Base 19: eighteen more runners in leg 1.
    for (int r = 2; r <= 19; ++r) {
        space(1, r);
    }
    // Base 19: row 2 costs 0.38, rounded to 0; row 10 costs 1.9, rounded to 2, which is 2/19 =
    // 10.53%; rows 99 to 101 (18.81, 19, 19.19) all round to 19.
    b.forecastCosts();
    EXPECT_EQ(forecastCell(2, "COST"), 0);
    EXPECT_EQ(forecastCell(10, "COST"), 2);
    EXPECT_NEAR(forecastCell(10, "PERC"), 10.53, 0.005);
    for (int step : {99, 100, 101}) {
        EXPECT_EQ(forecastCell(step, "COST"), 19);
    }
    EXPECT_EQ(forecastCell(200, "COST"), 38);
    // A row of cost 0 taken as the stake is refused at the amount.
    b.takeForecastRow(1);
    b.meetingSelected("MR");
    b.calculate();
    EXPECT_EQ(host.alerts.back().text, "PLEASE ENTER AMOUNT to INVEST  ");
    // The refused amount sends focus to the forecast button.
    EXPECT_EQ(host.focused.back(), Control::ONFORECASTCOSTS);
}

TEST_F(Builder, FailedCheckLeavesTheForecastAsItWas) {
    workedExample();
    b.forecastCosts();
    b.takeForecastRow(125);
    EXPECT_EQ(b.dollarsToInvest(), 40);
    EXPECT_EQ(b.unitsToInvest(), 125);
    const int before = b.forecastNumber();
    doubleClick(1, 3); // leg 1 loses its Top Rater
    // The check fails before anything is replaced. The old rows, forecast number and 40 dollar
    // stake remain, and selectionsChanged stays set, so CALC still refuses.
    b.forecastCosts();
    EXPECT_EQ(host.alerts.back().caption, "ERROR! Top Rater Not Selected");
    EXPECT_EQ(host.focused.back(), Control::BBROWSER1);
    EXPECT_NE(b.forecastRows(), nullptr);
    EXPECT_EQ(b.forecastNumber(), before);
    EXPECT_EQ(b.dollarsToInvest(), 40);
    EXPECT_TRUE(b.session().selectionsChanged());
    // The forecast that passes drops the old stake; rows that are no forecast row take nothing.
    doubleClick(1, 3);
    b.forecastCosts();
    EXPECT_EQ(b.dollarsToInvest(), 0);
    // Rows 0 and 201 fall outside the 200 rows and leave the stake at 0.
    b.takeForecastRow(0);
    b.takeForecastRow(201);
    EXPECT_EQ(b.dollarsToInvest(), 0);
}

TEST_F(Builder, WorkedExampleFromSelectionsToClipboard) {
    workedExample();
    b.meetingSelected("MR");
    b.forecastCosts();
    EXPECT_EQ(b.afterVexterCombinations(), 32);
    EXPECT_EQ(b.allWaysCombinations(), 36);
    // Row 125 of base 32 costs 40 units, so 40 dollars.
    b.takeForecastRow(125); // $40 at 125%
    b.calculate();
    ASSERT_TRUE(host.alerts.empty());
    // Two lines of 15 and two of 5 add up to the 40 dollars staked.
    const std::string lines = "MR-QL-00015.0-F/3/2,7/4,8,13/1,6/\r\nMR-QL-00015.0-F/1,5/7/4,8,13/1,6/\r\n"
                              "MR-QL-00005.0-F/1,5/2/4/1,6/\r\nMR-QL-00005.0-F/1,5/2/8,13/1/";
    EXPECT_EQ(b.resultsText(), lines);
    EXPECT_EQ(b.TicketCount(), 4);
    // A placed bet clears the forecast and the stake, so the next CALC needs both again.
    EXPECT_EQ(b.forecastRows(), nullptr);
    EXPECT_EQ(b.dollarsToInvest(), 0);
    EXPECT_EQ(b.unitsToInvest(), 0);
    b.copyBets();
    EXPECT_EQ(host.clipboard, lines);

    // Straight after, CALC needs a new stake; after a new forecast it appends the second bet.
    b.calculate();
    EXPECT_EQ(host.alerts.back().text, "PLEASE ENTER AMOUNT to INVEST  ");
    EXPECT_EQ(b.BetCounter(), 1);
    b.forecastCosts();
    b.takeForecastRow(100);
    b.calculate();
    EXPECT_EQ(b.BetCounter(), 2);
    // The second bet's lines follow the first bet's lines after a CRLF.
    EXPECT_TRUE(b.resultsText().starts_with(lines + "\r\nMR-QL-"));
}

TEST_F(Builder, CalcRefusalsComeInOrder) {
    workedExample();
    b.forecastCosts();
    b.takeStake(0.5);
    // The heading item is no meeting: refused like an empty meeting.
    b.calculate();
    EXPECT_EQ(host.alerts.back().text, "PLEASE SELECT MEETING  ");
    EXPECT_EQ(host.focused.back(), Control::CBXMEETING);
    b.meetingSelected("MR");
    b.calculate();
    EXPECT_EQ(host.alerts.back().text, "PLEASE ENTER THE TOTAL AMOUNT YOU WANT TO BET  ");
    // The 0.5 dollar amount is refused but kept.
    EXPECT_EQ(b.dollarsToInvest(), 0.5);
    // LastMessage holds the text of the latest alert.
    EXPECT_EQ(b.LastMessage(), host.alerts.back().text);
    b.takeStake(1);
    b.calculate();
    EXPECT_EQ(b.BetCounter(), 1);
    EXPECT_EQ(b.tally().size(), 1u);
    // Only the two refusals raised alerts; the placed bet added none.
    EXPECT_EQ(host.alerts.size(), 2u);
}

TEST_F(Builder, ResultsOfBlanksTakeTheFirstLineDirectly) {
    b.results().setText("   ");
    b.setTicketType(TicketType::AllWays);
    b.setBetType(BetType::Treble);
    mark(1, {1});
    mark(2, {2});
    mark(3, {3});
    b.meetingSelected("BR");
    calc(5);
    // A box of blanks counts as empty, so the line follows the blanks without a CRLF. Treble All
    // Ways with one runner per leg makes one ticket carrying all 5 dollars.
    EXPECT_EQ(b.resultsText(), "   BR-TL-00005.0-F/1/2/3/");
    EXPECT_EQ(b.TicketCount(), 1);
}

TEST_F(Builder, ClearBetsAsksFirstAndLeavesTheTally) {
    workedExample();
    b.meetingSelected("MR");
    calc(40);
    const std::string text = b.resultsText();
    // No keeps the box as it was; the second clearBets meets an empty queue, so the answer is Yes.
    host.answers = {false};
    b.clearBets();
    EXPECT_EQ(b.resultsText(), text);
    EXPECT_EQ(host.questions.back().caption, "Clear ALL TAB BETS");
    EXPECT_EQ(host.questions.back().text, "Are you Sure?  ");
    EXPECT_EQ(host.questions.back().defaultButton, 1);
    b.clearBets();
    EXPECT_EQ(b.resultsText(), "");
    b.copyBets();
    EXPECT_EQ(host.clipboard, ""); // the clipboard is emptied even for an empty box
    // Clearing bets leaves the tally's one record.
    EXPECT_EQ(b.tally().size(), 1u);
}

TEST_F(Builder, TallyRenumbersAndTotals) {
    workedExample();
    b.meetingSelected("MR");
    // All Ways: the one ticket carries the whole stake, so each bet totals its stake.
    b.setTicketType(TicketType::AllWays);
    for (double d : {40.0, 60.0, 25.0}) {
        calc(d);
    }
    // The footer shows one decimal place.
    EXPECT_EQ(b.investedFooter(), "125.0");
    EXPECT_EQ(b.TallyTotal(), 125.0);
    // Deleting record 2 (60) leaves 40 + 25 = 65, and the record after it is renumbered from 3 to
    // 2.
    b.deleteTallyRecord(2);
    EXPECT_EQ(host.questions.back().caption, "Delete Current Bet List Record");
    ASSERT_EQ(b.tally().size(), 2u);
    EXPECT_EQ(b.tallyRecord(1).betNo, 1);
    EXPECT_EQ(b.tallyRecord(2).betNo, 2);
    EXPECT_EQ(b.tallyRecord(2).invested, 25.0);
    EXPECT_EQ(b.investedFooter(), "65.0");
    EXPECT_EQ(b.TallyTotal(), 65.0);
    calc(10);
    EXPECT_EQ(b.tallyRecord(3).betNo, 3);
    // Deleting the last record renumbers nothing; its number comes back.
    b.deleteTallyRecord(3);
    calc(10);
    EXPECT_EQ(b.tallyRecord(3).betNo, 3);
    // No keeps the record.
    host.answers = {false};
    b.deleteTallyRecord(1);
    EXPECT_EQ(b.tally().size(), 3u);
    // Clear Tally: empty, footer 0, next bet number 1.
    b.clearTally();
    EXPECT_EQ(host.questions.back().caption, "Clear the Bets TALLY");
    EXPECT_EQ(b.tally().size(), 0u);
    EXPECT_EQ(b.investedFooter(), "0");
    EXPECT_EQ(b.TallyTotal(), 0.0);
    b.deleteTallyRecord(1); // confirmed on an empty tally: nothing more
    EXPECT_EQ(b.BetCounter(), 0);
    calc(10);
    EXPECT_EQ(b.tallyRecord(1).betNo, 1);
    EXPECT_EQ(b.investedFooter(), "10.0");
}

// Each bet reaches the book before its lines reach the results box, and the tally keeps it whole:
// its lines are those of its own tickets and stakes, and deleting it voids it in the book.
TEST_F(Builder, CalcRecordsTheBetBeforeShowingIt) {
    // The host reads the results box at each recordBet, so resultsWhenRecorded shows what was on
    // screen when the book received each bet.
    host.results = [this] {
        return b.resultsText();
    };
    workedExample();
    b.meetingSelected("MR");
    calc(40);
    b.setTicketType(TicketType::AllWays);
    calc(60);
    ASSERT_EQ(host.recorded.size(), 2u);
    std::string first;
    for (const std::string& line : b.tally().bet(1).placed.lines) {
        first += (first.empty() ? "" : "\r\n") + line;
    }
    // When the second bet was recorded, the box held only the first bet's lines joined by CRLF.
    EXPECT_EQ(host.resultsWhenRecorded[1], first);
    for (std::size_t n = 1; n <= 2; ++n) {
        const TallyEntry& e = b.tally().bet(n);
        EXPECT_EQ(e.bookId, static_cast<std::int64_t>(n));
        EXPECT_EQ(e.placed.bet, host.recorded[n - 1].bet);
        EXPECT_EQ(e.placed.lines, betSlipLines(e.placed.split, e.placed.bet.type, "NSW", "MR"));
        // The placed tickets' combinations match the Vexter count on a Vexter record and the All
        // Ways count otherwise.
        EXPECT_EQ(combinations(e.placed.split.tickets),
                  b.tallyRecord(static_cast<int>(n)).ticket == TicketType::Vexter
                      ? b.tallyRecord(static_cast<int>(n)).vexter
                      : b.tallyRecord(static_cast<int>(n)).normal);
    }
    EXPECT_EQ(host.resultsWhenRecorded[0], "");
    // Voids book id 1, and the entry with book id 2 becomes record 1.
    b.deleteTallyRecord(1);
    EXPECT_EQ(host.voided, (std::vector<std::int64_t>{1}));
    EXPECT_EQ(b.tally().bet(1).bookId, 2);
    EXPECT_EQ(b.tallyRecord(1).betNo, 1);
    EXPECT_EQ(b.TallyTotal(), 60.0);
}

TEST_F(Builder, TallyRecordsKeepEveryValueWhole) {
    b.toteSelected("THE TOTE");
    b.meetingSelected("TAS1");
    b.setTicketType(TicketType::AllWays);
    b.setBetType(BetType::Treble);
    mark(1, {1, 2});
    mark(2, {1});
    mark(3, {1});
    calc(12345);
    b.meetingSelected("TAS2");
    calc(2);
    // 617250 is 12345 over the 2x1x1 = 2 combinations, times 100, just as the Vexter record's 125
    // is 40 over 32.
    EXPECT_EQ(b.tallyRecord(1), (TallyRecord{1, 12345, 617250, BetType::Treble, TicketType::AllWays,
                                             "THE TOTE", "TAS1", 1, 2, 0}));
    EXPECT_EQ(b.tallyRecord(2).meeting, "TAS2");
    // 12,345 + 2, shown with a thousands separator.
    EXPECT_EQ(b.investedFooter(), "12,347.0");
    for (int i = 0; i < 100; ++i) {
        calc(1);
    }
    // Record 102 comes after the first two bets plus 100 more, so numbering keeps counting past
    // 100.
    EXPECT_EQ(b.tallyRecord(102).betNo, 102);
}

TEST_F(Builder, VexterQuaddieRecord) {
    workedExample();
    b.meetingSelected("MR");
    calc(40);
    const TallyRecord r = b.tallyRecord(1);
    EXPECT_EQ(r.bet, BetType::Quaddie);
    EXPECT_EQ(r.ticket, TicketType::Vexter);
    EXPECT_EQ(r.tickets, 4);
    EXPECT_EQ(r.vexter, 32);
    EXPECT_EQ(r.normal, 36);
    EXPECT_EQ(r.invested, 40);
    // 40 dollars over 32 Vexter combinations gives 125 percent.
    EXPECT_NEAR(r.unitPerc, 125, 1e-9);
}

TEST_F(Builder, TallyTotalGrowsOnlyWithTheTally) {
    mark(1, {1});
    mark(2, {2});
    mark(3, {3});
    b.setTicketType(TicketType::AllWays);
    b.setBetType(BetType::Treble);
    b.meetingSelected("BR");
    calc(20);
    calc(36);
    EXPECT_EQ(b.TallyTotal(), 56.0);
    // A refused CALC adds nothing.
    b.calculate();
    EXPECT_EQ(b.TallyTotal(), 56.0);
    // A forecast alone leaves the tally's total as it was.
    b.forecastCosts();
    EXPECT_EQ(b.TallyTotal(), 56.0);
}

TEST_F(Builder, TrebleLocksTheFourthLegAndQuaddieBringsItBack) {
    workedExample();
    b.forecastCosts();
    b.takeStake(40);
    // Treble empties leg 4, including its Top Rater, drops the forecast and the stake, and locks
    // the leg's column in grey.
    b.setBetType(BetType::Treble);
    EXPECT_EQ(b.session().leg(4).count(), 0);
    EXPECT_EQ(b.session().leg(4).topRater().value_or(0), 0);
    EXPECT_FALSE(b.fourthLegShown());
    EXPECT_TRUE(b.legLocked(4));
    EXPECT_FALSE(b.legLocked(3));
    EXPECT_FALSE(b.columnLook(4, false).selectable);
    EXPECT_EQ(b.columnLook(4, false).background, colours::LockedGrey);
    EXPECT_EQ(b.columnLook(4, false).text, colours::White);
    EXPECT_EQ(b.columnLook(4, true).text, colours::LockedGrey);
    EXPECT_TRUE(b.columnLook(3, true).selectable);
    EXPECT_EQ(b.forecastRows(), nullptr);
    EXPECT_EQ(b.dollarsToInvest(), 0);
    EXPECT_FALSE(b.session().selectionsChanged()); // the reset empties the stake instead
    space(4, 2);                                   // a locked leg takes no marks
    doubleClick(4, 3);
    EXPECT_EQ(b.grade(4, 2), std::optional<Grade>());
    EXPECT_EQ(b.grade(4, 3), std::optional<Grade>());
    // The refused presses still set selectionsChanged.
    EXPECT_TRUE(b.session().selectionsChanged());

    b.setBetType(BetType::Quaddie);
    EXPECT_TRUE(b.fourthLegShown());
    EXPECT_FALSE(b.legLocked(4));
    EXPECT_EQ(b.columnLook(4, true), ColumnLook{}); // drawn in its state colours again
}

TEST_F(Builder, ToteChangeRefillsMeetingsAndResetsTheStakeButMeetingChangeDoesNot) {
    workedExample();
    b.forecastCosts();
    b.takeStake(40);
    b.meetingSelected("MR");
    EXPECT_EQ(b.dollarsToInvest(), 40);
    // A new tote refills the list with its 13 meetings, headed by **THE TOTE**, and drops the
    // forecast and the stake, whereas the meeting change above kept the 40 dollars.
    b.toteSelected("THE TOTE");
    EXPECT_EQ(b.meetingChooser().items.size(), 13u);
    EXPECT_EQ(b.meetingChooser().text(), "**THE TOTE**");
    EXPECT_EQ(b.dollarsToInvest(), 0);
    EXPECT_EQ(b.forecastRows(), nullptr);
    b.toteSelected("NOWHERE"); // keeps the list, chooses the heading
    EXPECT_EQ(b.meetingChooser().items.size(), 13u);
    EXPECT_EQ(b.meetingChooser().text(), "**THE TOTE**");
}

TEST_F(Builder, ClearButtonsResetOneLegAndTheStake) {
    workedExample();
    b.forecastCosts();
    b.takeStake(40);
    // Leg 1 keeps its three marks, but the stake is emptied, so CALC asks for an amount.
    b.clearSecondLeg();
    EXPECT_EQ(b.session().leg(2).count(), 0);
    EXPECT_EQ(b.session().leg(1).count(), 3);
    EXPECT_EQ(b.dollarsToInvest(), 0);
    b.meetingSelected("MR");
    b.calculate();
    EXPECT_EQ(host.alerts.back().text, "PLEASE ENTER AMOUNT to INVEST  ");
}

TEST_F(Builder, ExitAsksAndStakeNeedsAForecast) {
    host.answers = {false, true};
    EXPECT_FALSE(b.confirmExit());
    EXPECT_TRUE(b.confirmExit());
    EXPECT_EQ(host.questions[0].caption, "Close Program");
    // A stake before any forecast throws logic_error; legs run from 1 to 4 and runners from 1 to
    // 24.
    EXPECT_THROW(b.takeStake(10), std::logic_error);
    EXPECT_THROW(b.columnLook(5, false), std::out_of_range);
    EXPECT_THROW(b.toggleSelected(5, 1), std::out_of_range);
    EXPECT_THROW(b.toggleTopRater(1, 25), std::out_of_range);
}

// Every engine call given a leg, runner or ticket outside its range throws a
// failure that tells its kind and its text, so that the error log names it (not a bare
// std::out_of_range, which it could only file as a foreign exception).
TEST_F(Builder, ArgumentsOutOfRangeAreBoundFailures) {
    // Each entry pairs a call with text its failure's message must contain; the last entry calls
    // the free function selectRunnersUpTo with a field size of 25.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"leg 5",
         [&] {
             (void)b.columnLook(5, false);
         }},
        {"leg 5",
         [&] {
             b.toggleSelected(5, 1);
         }},
        {"runner 25",
         [&] {
             b.toggleTopRater(1, 25);
         }},
        {"runner 25",
         [&] {
             selectRunnersUpTo(b, 1, 25);
         }},
    };
    for (const auto& [expected, call] : calls) {
        SCOPED_TRACE(expected);
        try {
            call();
            // Reached only if the call returned normally. An exception not derived from
            // std::out_of_range leaves the test through gtest instead.
            ADD_FAILURE() << "no failure thrown";
        } catch (const std::out_of_range& e) {
            // The exception is caught as std::out_of_range and must also be a Failure, so a
            // handler for either type reaches it.
            const auto* failure = dynamic_cast<const Failure*>(&e);
            ASSERT_NE(failure, nullptr) << e.what();
            EXPECT_EQ(failure->kind(), FailureKind::Bound);
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}
