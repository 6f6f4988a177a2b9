// One bet, three front ends: for random Vexter, All Ways and graded bets, the bet builder's CALC, the
// Graded Quaddie's CALC and norq-bet write the same bet-slip lines.
#include "cli/betreport.h"
#include "engine/structure.h"
#include "engine/totes.h"
#include "ui/betbuilder/betbuilder.h"
#include "ui/betbuilder/recordinghost.h"
#include "ui/graded/wingraded.h"

#include <QtTest>

#include <algorithm>
#include <numeric>
#include <random>

using namespace norq;

namespace {

struct Marked {
    int runner = 0;
    Grade grade = Grade::B;
};

// A random bet as norq-bet takes it: 1 to 6 distinct runners a leg (2 to 6 for Vexter), one of them
// the Top Rater of a Vexter leg, any grades for a structure; a tote, one of its meetings and a stake.
cli::Options randomBet(std::mt19937& random, TicketType ticket) {
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution(low, high)(random);
    };
    cli::Options o;
    o.bet = pick(0, 1) == 0 ? BetType::Quaddie : BetType::Treble;
    o.ticket = ticket;
    o.tote = toteList()[static_cast<std::size_t>(pick(0, static_cast<int>(toteList().size()) - 1))];
    const std::vector<std::string>& meetings = *meetingList(o.tote);
    o.meeting = meetings[static_cast<std::size_t>(pick(1, static_cast<int>(meetings.size()) - 1))];
    o.stake = pick(1, 400);
    for (int leg = 0; leg < legsOf(o.bet); ++leg) {
        std::vector<int> field(MaxRunners);
        std::iota(field.begin(), field.end(), 1);
        std::shuffle(field.begin(), field.end(), random);
        field.resize(static_cast<std::size_t>(pick(ticket == TicketType::Vexter ? 2 : 1, 6)));
        std::vector<cli::LegEntry> entries;
        for (const int runner : field) {
            const bool top = ticket == TicketType::Vexter && entries.empty();
            const Grade grade = ticket == TicketType::Structure ? static_cast<Grade>(pick(0, 2))
                                                                : (top ? Grade::A : Grade::B);
            entries.push_back({runner, top, grade});
        }
        std::shuffle(entries.begin(), entries.end(), random);
        o.legs.push_back(entries);
    }
    if (ticket == TicketType::Structure) {
        const int legs = legsOf(o.bet);
        o.structure = structureText(parseStructure(
            "a>=" + std::to_string(pick(0, 2)) + ",c<=" + std::to_string(pick(0, legs)), legs));
    }
    return o;
}

// norq-bet's lines, or the refusal's text.
QStringList commandLineLines(const cli::Options& options) {
    const auto run = cli::runBet(options);
    if (const auto* refusal = std::get_if<cli::Refusal>(&run)) {
        return {QString::fromStdString(refusal->alert)};
    }
    QStringList lines;
    for (const cli::TicketReport& t : std::get<cli::BetReport>(run).tickets) {
        lines << QString::fromStdString(t.line);
    }
    return lines;
}

// The bet builder's presenter, driven as its window drives it.
QStringList betBuilderLines(const cli::Options& o) {
    test::RecordingHost host;
    BetBuilder builder(host);
    builder.setBetType(o.bet);
    builder.setTicketType(o.ticket);
    builder.toteSelected(o.tote);
    builder.meetingSelected(o.meeting);
    for (std::size_t k = 0; k < o.legs.size(); ++k) {
        for (const cli::LegEntry& e : o.legs[k]) {
            if (e.topRater) {
                builder.toggleTopRater(static_cast<int>(k + 1), e.runner);
            } else {
                builder.toggleSelected(static_cast<int>(k + 1), e.runner);
            }
        }
    }
    builder.forecastCosts();
    if (!host.alerts.empty()) {
        return {QString::fromStdString(host.alerts.front().text)};
    }
    builder.takeStake(o.stake);
    builder.calculate();
    QStringList lines;
    for (const std::string& line : builder.lastBetLines()) {
        lines << QString::fromStdString(line);
    }
    return lines;
}

// The Graded Quaddie window, its runners graded and its terms typed.
QStringList gradedWindowLines(const cli::Options& o) {
    graded::GradedWindow window;
    BetSession& session = window.builder();
    session.setBetType(o.bet);
    session.chooseTote(o.tote);
    session.chooseMeeting(o.meeting);
    for (std::size_t k = 0; k < o.legs.size(); ++k) {
        for (const cli::LegEntry& e : o.legs[k]) {
            session.grade(static_cast<int>(k + 1), e.runner, static_cast<GradeAction>(e.grade));
        }
    }
    session.setFreeTerms(o.structure);
    if (const auto refusal = session.forecastCosts()) {
        return {QString::fromStdString(refusal->text)};
    }
    session.takeStake(o.stake);
    window.calculate();
    return window.resultsText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace

class TestSameLines : public QObject {
    Q_OBJECT

private slots:
    void everyFrontEndWritesTheSameLines() {
        std::mt19937 random(20261208);
        int placed = 0;
        for (int round = 0; round < 90; ++round) {
            const auto ticket = static_cast<TicketType>(round % 3);
            const cli::Options bet = randomBet(random, ticket);
            const QStringList expected = commandLineLines(bet);
            const QStringList lines =
                ticket == TicketType::Structure ? gradedWindowLines(bet) : betBuilderLines(bet);
            QCOMPARE(lines, expected);
            placed += expected.front().startsWith(QStringLiteral("The structure")) ? 0 : 1;
        }
        QVERIFY(placed > 60); // most bets are placed, not refused
    }
};

QTEST_MAIN(TestSameLines)
#include "tst_samelines.moc"
