/*
 * Splits a bet's stake among its tickets in whole dollars and turns the result into report texts.
 * splitStake works out each ticket's proportional share in floating point for display. It leaves
 * the half-up rounding to roundedShare, which reads the stake as its shortest decimal digits and
 * exponent and decides the rounding in 128-bit integers. The TicketSplit it fills is then only
 * read by the warning and preview functions.
 */
#include "ticketsplit.h"

#include "base/conventions.h"
#include "base/failure.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace norq {

namespace {

// __extension__ keeps GCC and Clang from warning about the non-standard 128-bit type under
// pedantic flags.
__extension__ typedef unsigned __int128 Wide;

// A positive finite value as digits x 10^exponent, with the fewest digits that give the value back.
struct Decimal {
    std::uint64_t digits = 0;
    int exponent = 0;
};

// Scientific to_chars without a precision writes the shortest digits that read back as the same
// double. For 40.5 the text is "4.05e+01": digits 405, two digits after the point, exponent 1 - 2
// = -1.
Decimal shortestDecimal(double value) {
    std::array<char, 64> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
    Decimal d;
    int fractionDigits = 0;
    bool afterPoint = false;
    const char* p = buf.data();
    for (; p != res.ptr && *p != 'e'; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        d.digits = d.digits * 10 + static_cast<std::uint64_t>(*p - '0');
        fractionDigits += afterPoint ? 1 : 0;
    }
    int exponent = 0;
    // from_chars takes a leading '-' but not '+', so a positive exponent's sign is skipped by
    // hand.
    if (p != res.ptr) {
        ++p;
        if (*p == '+') {
            ++p;
        }
        std::from_chars(p, res.ptr, exponent);
    }
    d.exponent = exponent - fractionDigits;
    return d;
}

Wide powerOfTen(int n) {
    Wide p = 1;
    for (int i = 0; i < n; ++i) {
        p *= 10;
    }
    return p;
}

// The bounds within which the products below stay under 2^127: digits < 2^57, 2 x counts < 2^32.
constexpr long MaxCount = 0x7fffffffL;
constexpr int MaxPositiveExponent = 11;
constexpr int MaxNegativeExponent = 28;

} // namespace

long long roundedShare(long combinations, long total, double dollars) {
    if (total < 1 || combinations < 0 || combinations > MaxCount || total > MaxCount) {
        throw ArgumentFailure("rounded share: the counts must be 0 to 2^31 - 1, the total at least 1");
    }
    if (!std::isfinite(dollars) || dollars < 0.0) {
        throw ArgumentFailure("rounded share: the stake must be a number of dollars from 0");
    }
    if (dollars == 0.0 || combinations == 0) {
        return 0;
    }
    const Decimal d = shortestDecimal(dollars);
    // share + 1/2 = (2 c M 10^e + T) / (2 T) with T the total: its floor is the share rounded half up.
    Wide numerator = Wide(2) * static_cast<Wide>(combinations) * d.digits;
    Wide denominator = Wide(2) * static_cast<Wide>(total);
    Wide half = static_cast<Wide>(total);
    if (d.exponent >= 0) {
        if (d.exponent > MaxPositiveExponent) {
            throw BoundFailure("rounded share: the stake is too large");
        }
        numerator *= powerOfTen(d.exponent);
    } else if (-d.exponent <= MaxNegativeExponent) {
        // A stake with cents, such as 40.5 = 405 x 10^-1, scales the denominator and the half by
        // 10 instead of dividing the numerator, so no fraction is lost.
        const Wide scale = powerOfTen(-d.exponent);
        denominator *= scale;
        half *= scale;
    } else {
        return 0; // a share of far less than a cent
    }
    // Example: 3 of 8 combinations at $40 reads 40 as digits 4 and exponent 1. That gives
    // numerator 2 x 3 x 4 x 10 = 240, denominator 16 and half 8, so (240 + 8) / 16 = 15.
    const Wide rounded = (numerator + half) / denominator;
    if (rounded > static_cast<Wide>(std::numeric_limits<long long>::max())) {
        throw BoundFailure("rounded share: the stake is too large");
    }
    return static_cast<long long>(rounded);
}

// Tickets are handled in input order, so shares, stakes and zeroTickets line up with it, with
// tickets numbered from 1. Example: counts {1, 100} at $10 give ticket 1 about 0.099, rounded to
// $0 and listed, and ticket 2 about 9.90, rounded to $10.
TicketSplit splitStake(const std::vector<long>& combinations, double dollars) {
    if (combinations.empty()) {
        throw ArgumentFailure("stake split: a bet has at least one ticket");
    }
    long sum = 0;
    for (long c : combinations) {
        if (c < 0) {
            throw ArgumentFailure("stake split: a ticket cannot cover fewer than 0 combinations");
        }
        sum += c;
    }
    if (combinations.size() > 1 && sum < 1) {
        throw ArgumentFailure("stake split: the tickets cover no combinations");
    }
    TicketSplit split;
    split.stake = dollars;
    const double v = static_cast<double>(sum);
    for (std::size_t j = 0; j < combinations.size(); ++j) {
        const long c = combinations[j];
        double share = dollars;
        long long stake = 0;
        if (combinations.size() > 1) {
            // The share as the bet slips have always computed it; only its rounding is exact.
            share = (static_cast<double>(c) * 100.0 / v) * (dollars / 100.0);
            stake = share == 0.0 ? 0 : roundedShare(c, sum, dollars);
        } else {
            stake = share == 0.0 ? 0 : roundedShare(1, 1, dollars);
        }
        // A share of exactly 0, from a ticket of no combinations or a $0 stake, is written as $1.
        // zeroTickets therefore only holds tickets whose nonzero share rounded down to nothing.
        if (share == 0.0) {
            share = 1.0;
            stake = 1;
        }
        split.shares.push_back(share);
        split.stakes.push_back(stake);
        if (stake == 0) {
            split.zeroTickets.push_back(static_cast<int>(j + 1));
        }
        split.total += stake;
    }
    // This is positive when rounding wrote more than the stake taken and negative when less;
    // warns() and ticketWarnings compare it with exactly 0.
    split.difference = static_cast<double>(split.total) - dollars;
    return split;
}

std::string dollarText(double dollars) {
    const bool cents = dollars != std::floor(dollars);
    return "$" + conventions::formatNumber(dollars, cents ? 2 : 0, true);
}

std::vector<int> TicketSplit::oversizeTickets() const {
    std::vector<int> tickets;
    for (std::size_t j = 0; j < stakes.size(); ++j) {
        if (stakes[j] > MaxSlipStake) {
            tickets.push_back(static_cast<int>(j + 1));
        }
    }
    return tickets;
}

// Ticket numbers are 1-based, so an oversize ticket's stake is read at its number minus 1.
std::vector<std::string> ticketWarnings(const TicketSplit& split) {
    std::vector<std::string> lines;
    for (int ticket : split.zeroTickets) {
        lines.push_back("ticket " + conventions::formatWhole(ticket) + " rounds to $0 and is not a bet");
    }
    if (split.difference != 0.0) {
        lines.push_back("the tickets total " + dollarText(static_cast<double>(split.total)) +
                        " for a stake of " + dollarText(split.stake));
    }
    for (int ticket : split.oversizeTickets()) {
        const auto stake = static_cast<double>(split.stakes[static_cast<std::size_t>(ticket - 1)]);
        lines.push_back("ticket " + conventions::formatWhole(ticket) + " takes " + dollarText(stake) +
                        ", more than the bet slip's 5 digits hold");
    }
    return lines;
}

std::string ticketWarningLine(const TicketSplit& split) {
    std::string line;
    for (const std::string& w : ticketWarnings(split)) {
        line += line.empty() ? w : "; " + w;
    }
    if (!line.empty()) {
        // Each warning begins with a lowercase letter ("ticket" or "the"), which this ASCII shift
        // turns into its capital.
        line[0] = static_cast<char>(line[0] - 'a' + 'A');
    }
    return line;
}

std::string ticketPreview(const TicketSplit& split) {
    std::string text = "Tickets: ";
    for (std::size_t j = 0; j < split.stakes.size(); ++j) {
        text += (j == 0 ? "" : ", ") + dollarText(static_cast<double>(split.stakes[j]));
    }
    text += " = " + dollarText(static_cast<double>(split.total));
    const auto& zero = split.zeroTickets;
    if (!zero.empty()) {
        text += zero.size() == 1 ? "; ticket " : "; tickets ";
        for (std::size_t i = 0; i < zero.size(); ++i) {
            if (i > 0) {
                text += i + 1 == zero.size() ? " and " : ", ";
            }
            text += conventions::formatWhole(zero[i]);
        }
        text += " would be $0";
    }
    return text;
}

} // namespace norq
