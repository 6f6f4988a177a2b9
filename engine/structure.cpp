/*
 * Parses graded structure text into Terms, tests whether a Structure covers a pattern of winners'
 * grades, and writes a Structure back in canonical spelling. `parseStructure` splits the text at
 * commas and hands each piece to a TermReader with that piece's offset, so an error's position
 * counts from the start of the whole text. The reader takes grades, then comparison, then count,
 * skipping blanks between them. Finding tickets is left to `coverStructure`.
 */
#include "structure.h"

#include "base/conventions.h"
#include "base/failure.h"

#include <algorithm>
#include <charconv>

namespace norq {

namespace {

std::string num(long long v) {
    return conventions::formatWhole(v);
}

// Only space and tab are blanks, so a newline inside a term fails it.
bool blank(char c) {
    return c == ' ' || c == '\t';
}

// Reads one term: `text` is the term as written, `offset` where it starts in the whole list.
class TermReader {
public:
    // `lead_` quotes the trimmed term, so the term 2 text " c<=1 " appears as term 2 ("c<=1") in
    // messages.
    TermReader(std::string_view text, std::size_t offset, int number, int legs)
        : text_(text), offset_(offset), number_(number), legs_(legs),
          lead_("term " + num(number) + " (\"" + std::string(conventions::trim(text)) + "\")") {}

    Term read() {
        skipBlanks();
        // A term of blanks alone fails, so "a>=1,,c=0" reports term 2 as empty.
        if (at_ == text_.size()) {
            fail("term " + num(number_) + " is empty");
        }
        Term term;
        term.grades = readGrades();
        skipBlanks();
        term.comparison = readComparison();
        skipBlanks();
        term.count = readCount();
        skipBlanks();
        if (at_ != text_.size()) {
            fail(lead_ + ": \"" + std::string(text_.substr(at_)) + "\" follows the number of legs");
        }
        return term;
    }

private:
    // The position is the term's offset plus the reader's place in it. In "a>=2, x", term 2 starts
    // at offset 5, its blank is skipped, and the grade failure is reported at position 6.
    [[noreturn]] void fail(const std::string& message) const { throw StructureError(message, offset_ + at_); }

    void skipBlanks() {
        while (at_ < text_.size() && blank(text_[at_])) {
            ++at_;
        }
    }

    GradeSet readGrades() {
        GradeSet grades = 0;
        for (; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            // ASCII letters are folded to lower case, so "aA" is caught as grade a named twice.
            const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            if (lower < 'a' || lower > 'c') {
                break;
            }
            // The letter's distance from 'a' is the Grade value: 'b' gives Grade 1 and bit 2.
            const GradeSet bit = gradeBit(static_cast<Grade>(lower - 'a'));
            if ((grades & bit) != 0) {
                fail(lead_ + ": grade " + std::string(1, lower) + " is named twice");
            }
            grades = static_cast<GradeSet>(grades | bit);
        }
        if (grades == 0) {
            fail(lead_ + ": a term starts with its grades, the letters a, b and c");
        }
        return grades;
    }

    Comparison readComparison() {
        const std::string_view rest = text_.substr(at_);
        if (rest.starts_with(">=")) {
            at_ += 2;
            return Comparison::AtLeast;
        }
        if (rest.starts_with("<=")) {
            at_ += 2;
            return Comparison::AtMost;
        }
        if (rest.starts_with("=")) {
            at_ += 1;
            return Comparison::Exactly;
        }
        // `fail` does not return, so the function needs no value after it.
        fail(lead_ + ": the grades must be followed by >=, <= or =");
    }

    int readCount() {
        int count = -1;
        const char* first = text_.data() + at_;
        const char* last = text_.data() + text_.size();
        const auto [end, error] = std::from_chars(first, last, count);
        // `from_chars` reads a leading '-' for int, so the first character must be a digit, which
        // rejects "-1". Out-of-range numbers set `error`, and counts above the leg count are
        // refused too: with 4 legs, "a>=5" fails.
        const bool digits = end != first && *first >= '0' && *first <= '9';
        if (!digits || error != std::errc() || count > legs_) {
            fail(lead_ + ": the comparison must be followed by a number of legs from 0 to " + num(legs_));
        }
        at_ += static_cast<std::size_t>(end - first);
        return count;
    }

    std::string_view text_;
    std::size_t offset_;
    int number_;
    int legs_;
    std::string lead_;
    std::size_t at_ = 0;
};

} // namespace

bool Term::holds(int legs) const {
    switch (comparison) {
    case Comparison::AtLeast:
        return legs >= count;
    case Comparison::AtMost:
        return legs <= count;
    case Comparison::Exactly:
        return legs == count;
    }
    // Reached only for a value outside the three comparisons.
    return false;
}

// Every term must hold. With the terms a>=2,c<=1 and winners A, A, C, B, the a count is 2 and the
// c count is 1, so the combination is covered. A structure without terms covers everything.
bool Structure::covers(const std::vector<Grade>& winners) const {
    for (const Term& term : terms) {
        int legs = 0;
        for (const Grade g : winners) {
            legs += (term.grades & gradeBit(g)) != 0 ? 1 : 0;
        }
        if (!term.holds(legs)) {
            return false;
        }
    }
    return true;
}

Structure parseStructure(std::string_view text, int legs) {
    // The leg count is checked before the text, so a bad count throws ArgumentFailure even when
    // the text is blank.
    if (legs < 1 || legs > MaxStructureLegs) {
        throw ArgumentFailure("structure: a bet of " + num(legs) +
                              " legs takes no structure; it takes 1 to " + num(MaxStructureLegs));
    }
    if (conventions::trim(text).empty()) {
        throw StructureError("the structure has no terms: write them as a>=2,c<=1", 0);
    }
    Structure structure;
    std::size_t start = 0;
    for (int number = 1;; ++number) {
        // `find` gives npos past the last comma, and `min` turns that into the text's end, so the
        // last piece runs to the end. A trailing comma leaves an empty last term, which the reader
        // refuses.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        structure.terms.push_back(TermReader(text.substr(start, comma - start), start, number, legs).read());
        if (comma == text.size()) {
            return structure;
        }
        start = comma + 1;
    }
}

std::string structureText(const Structure& structure) {
    std::string text;
    for (const Term& term : structure.terms) {
        if (!text.empty()) {
            text += ',';
        }
        // Grades are always written a, b, c in that order, so "cA>=1" is written "ac>=1".
        for (int g = 0; g < GradeCount; ++g) {
            if ((term.grades & gradeBit(static_cast<Grade>(g))) != 0) {
                text += static_cast<char>('a' + g);
            }
        }
        text += term.comparison == Comparison::AtLeast  ? ">="
                : term.comparison == Comparison::AtMost ? "<="
                                                        : "=";
        text += num(term.count);
    }
    return text;
}

std::vector<Ticket> structureTickets(const std::vector<Leg>& legs, const Structure& structure) {
    // Only the tickets are kept; the search figures are dropped.
    return coverStructure(legs, structure).tickets;
}

} // namespace norq
