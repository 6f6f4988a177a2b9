#pragma once

#include "bet.h"
#include "ticket.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Graded structures: a count condition over the grades of a combination's winners, and the fewest
// disjoint tickets that hold exactly the combinations it covers.
//
// A structure is a conjunction of terms such as "a>=2,c<=1": a term is a set of grades, a comparison
// and a whole number k, and it holds for a combination when the number of legs whose winner has a
// grade of the set compares true with k.
namespace norq {

// The most legs a structure takes, those of a Quaddie: 3^4 grade patterns.
inline constexpr int MaxStructureLegs = 4;

enum class Comparison { AtLeast, AtMost, Exactly };

// A set of grades: bit g stands for Grade g (A = 1, B = 2, C = 4).
using GradeSet = unsigned char;
inline constexpr GradeSet gradeBit(Grade grade) {
    return static_cast<GradeSet>(1U << static_cast<unsigned>(grade));
}

struct Term {
    GradeSet grades = 0;
    Comparison comparison = Comparison::AtLeast;
    int count = 0;

    // Whether `legs` legs won by a grade of the set satisfy the term.
    bool holds(int legs) const;
    bool operator==(const Term&) const = default;
};

struct Structure {
    std::vector<Term> terms;

    // Whether the combination whose winners have these grades, one per leg, is covered.
    bool covers(const std::vector<Grade>& winners) const;
    bool operator==(const Structure&) const = default;
};

// A term list that does not parse. what() says what is wrong in the punter's words; position() is
// the offset in the text where it was found.
class StructureError : public std::invalid_argument {
public:
    StructureError(const std::string& message, std::size_t position)
        : std::invalid_argument(message), position_(position) {}
    std::size_t position() const noexcept { return position_; }

private:
    std::size_t position_;
};

// Parses terms separated by commas: a set of grades (letters a, b, c in either case, each at most
// once), then ">=", "<=" or "=", then k from 0 to `legs`. Blanks around the parts are ignored.
// Throws StructureError for anything else, and ArgumentFailure for legs outside 1 to
// MaxStructureLegs.
Structure parseStructure(std::string_view text, int legs);

// The terms in the canonical spelling: "a>=2,c<=1", grades in the order a, b, c.
std::string structureText(const Structure& structure);

// The tickets of a structure: pairwise disjoint, together holding exactly the combinations of the
// legs' runners that the structure covers, and as few as any such set can be. Empty when the
// structure covers no combination. Listed by the leg where each first narrows, then by grade (A
// before B before C, a leg's grades read in that order). Throws StateFailure for a leg without a
// runner, ArgumentFailure for more than MaxStructureLegs legs.
std::vector<Ticket> structureTickets(const std::vector<Leg>& legs, const Structure& structure);

// Whether the structure covers any combination of the legs' runners: whether structureTickets()
// has any, without finding them. Throws as structureTickets() does.
bool coversAny(const std::vector<Leg>& legs, const Structure& structure);

// How the tickets were found, for those who measure it.
struct StructureCover {
    std::vector<Ticket> tickets;
    int diagramTickets = 0; // the tickets of the leg-by-leg decision diagram
    int lowerBound = 0;     // the search's proven bound at its root
    long long searchNodes = 0;
    // False when the search gave up its proof after too many steps; the tickets are then the fewest
    // it found, still disjoint and exact.
    bool proven = true;
};
StructureCover coverStructure(const std::vector<Leg>& legs, const Structure& structure);

} // namespace norq
