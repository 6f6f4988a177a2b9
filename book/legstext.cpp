/*
 * Converts bet legs to and from text: legs are joined by "/" and runners by ",", and each runner
 * may carry a grade suffix. split and runnerNumber cut the text and check each piece. parseEach
 * walks the text once and hands every runner to a callback. parseLegs (graded Leg marks) and
 * parseRunners (plain runner bits) therefore share one parser and differ only in what they store.
 */
#include "legstext.h"

#include <charconv>

namespace norq::book {

namespace {

// Empty pieces are kept: "1,,2" gives "1", "", "2", and "" gives one empty piece, so callers see
// every separator.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// The whole view must be a decimal number from 1 to MaxRunners: "12" gives 12, while "", "12x",
// "0" and "-3" give nullopt.
std::optional<int> runnerNumber(std::string_view digits) {
    int runner = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), runner);
    if (error != std::errc{} || end != digits.data() + digits.size() || runner < 1 || runner > MaxRunners) {
        return std::nullopt;
    }
    return runner;
}

// Parses the legs, calling `mark(leg, runner, grade)` for each runner; returns the number of legs,
// nullopt for malformed text. An empty leg is allowed (a bet being built may have one).
// More legs than any bet has: the parser refuses text beyond it.
constexpr std::size_t MaxLegsText = 16;

template <class Mark> std::optional<std::size_t> parseEach(std::string_view text, bool graded, Mark mark) {
    if (text.empty()) {
        return std::nullopt;
    }
    const std::vector<std::string_view> legs = split(text, '/');
    if (legs.size() > MaxLegsText) {
        return std::nullopt;
    }
    int index = 0;
    for (const std::string_view leg : legs) {
        // An empty leg marks nothing but still counts and still advances index, so "1//2" parses
        // as three legs with the middle one empty.
        for (std::string_view token : leg.empty() ? std::vector<std::string_view>{} : split(leg, ',')) {
            Grade grade = Grade::B;
            // Only graded text reads a suffix: "3*" and "3a" are A, "3c" is C, and "3b" and bare
            // "3" are B. The letter is then stripped so the digits remain. Ungraded text keeps the
            // suffix, so "3*" fails as a runner number there.
            if (graded && !token.empty()) {
                const char last = token.back();
                if (last == '*' || last == 'a' || last == 'A') {
                    grade = Grade::A;
                } else if (last == 'c' || last == 'C') {
                    grade = Grade::C;
                }
                if (last == '*' || last == 'a' || last == 'A' || last == 'b' || last == 'B' || last == 'c' ||
                    last == 'C') {
                    token.remove_suffix(1);
                }
            }
            const std::optional<int> runner = runnerNumber(token);
            if (!runner) {
                return std::nullopt;
            }
            mark(index, *runner, grade);
        }
        ++index;
    }
    return legs.size();
}

} // namespace

std::string legsText(const std::vector<Leg>& legs) {
    std::string text;
    for (std::size_t i = 0; i < legs.size(); ++i) {
        if (i > 0) {
            text += '/';
        }
        bool first = true;
        // A runner graded A gets "*" and one graded C gets "c"; any other grade is written bare,
        // the form parseLegs reads back.
        for (int runner : runnerList(legs[i].runners())) {
            if (!first) {
                text += ',';
            }
            first = false;
            text += std::to_string(runner);
            const std::optional<Grade> grade = legs[i].grade(runner);
            if (grade == Grade::A) {
                text += '*';
            } else if (grade == Grade::C) {
                text += 'c';
            }
        }
    }
    return text;
}

std::optional<std::vector<Leg>> parseLegs(std::string_view text) {
    // The vector is sized to the limit parseEach enforces, so every leg index it reports is in
    // range; it is cut to the parsed count afterwards.
    std::vector<Leg> legs(MaxLegsText);
    const auto count = parseEach(text, true, [&](int leg, int runner, Grade grade) {
        legs[static_cast<std::size_t>(leg)].mark(runner, grade);
    });
    if (!count) {
        return std::nullopt;
    }
    legs.resize(*count);
    return legs;
}

std::string runnersText(const std::vector<RunnerSet>& legs) {
    std::vector<Leg> plain(legs.size());
    for (std::size_t i = 0; i < legs.size(); ++i) {
        for (int runner : runnerList(legs[i])) {
            plain[i].mark(runner);
        }
    }
    return legsText(plain);
}

std::optional<std::vector<RunnerSet>> parseRunners(std::string_view text) {
    std::vector<RunnerSet> legs(MaxLegsText);
    const auto count = parseEach(text, false, [&](int leg, int runner, Grade) {
        // Runner n is bit n - 1 of the set; runnerNumber has already bounded n to 1..MaxRunners.
        legs[static_cast<std::size_t>(leg)].set(static_cast<std::size_t>(runner - 1));
    });
    if (!count) {
        return std::nullopt;
    }
    legs.resize(*count);
    return legs;
}

} // namespace norq::book
