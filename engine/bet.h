#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <vector>

// The punter's bet as values: legs of graded runners, the bet and ticket type, tote and meeting.
// Generic in the number of legs; the bet types name the pools the totes run (a Quaddie has four
// legs, a Treble three).
namespace norq {

enum class BetType { Quaddie, Treble };
// Vexter and All Ways are the bet builder's; a graded structure takes its tickets from its terms.
enum class TicketType { Vexter, AllWays, Structure };

inline constexpr int MaxRunners = 24; // runners of a leg are numbered 1 to 24
inline constexpr int QuaddieLegs = 4;

inline int legsOf(BetType bet) {
    return bet == BetType::Quaddie ? QuaddieLegs : 3;
}

// The runners of a leg as a set: bit r - 1 stands for runner r.
using RunnerSet = std::bitset<MaxRunners>;

// How the punter rates a marked runner. A is the best chance (the Top Rater of a Vexter bet),
// B a plain selection, C a roughie.
enum class Grade : unsigned char { A, B, C };
inline constexpr int GradeCount = 3;

// The runners marked in one leg, each with its grade.
class Leg {
public:
    bool marked(int runner) const;
    // The grade of a marked runner; nullopt for one not marked.
    std::optional<Grade> grade(int runner) const;
    // Marks the runner with the grade, replacing the grade it had.
    void mark(int runner, Grade grade = Grade::B);
    void unmark(int runner);
    void clear() { grades_ = {}; }

    RunnerSet runners() const { return grades_[0] | grades_[1] | grades_[2]; }
    RunnerSet graded(Grade grade) const { return grades_[static_cast<std::size_t>(grade)]; }
    int count() const { return static_cast<int>(runners().count()); }
    bool empty() const { return runners().none(); }
    // The Top Rater: the leg's A runner, the lowest if there are several; nullopt for none.
    std::optional<int> topRater() const;

    bool operator==(const Leg&) const = default;

private:
    std::array<RunnerSet, GradeCount> grades_{}; // disjoint: a runner has one grade
};

// Throws BoundFailure for a runner outside 1 to 24.
void checkRunner(int runner);
// The runners of a set, ascending.
std::vector<int> runnerList(const RunnerSet& runners);
RunnerSet runnerSet(const std::vector<int>& runners);

struct Bet {
    BetType type = BetType::Quaddie;
    TicketType ticket = TicketType::Vexter;
    std::vector<Leg> legs = std::vector<Leg>(QuaddieLegs); // as many as the bet has
    std::string structure; // the terms of a graded structure ("a>=2,c<=1"); empty for the others
    std::string tote;
    std::string meeting;

    int legCount() const { return static_cast<int>(legs.size()); }
    // Leg 1 is the first; throws BoundFailure for a leg the bet does not have.
    Leg& leg(int leg);
    const Leg& leg(int leg) const;
    bool operator==(const Bet&) const = default;
};

// A bet of the type with empty legs.
Bet emptyBet(BetType type, TicketType ticket);

} // namespace norq
