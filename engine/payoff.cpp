/*
 * Turns the punter's texts (a result, dividends and scratchings) into a payoff: which combinations
 * win, which ticket holds each, its flexi percentage and, once dividends are given, the return in
 * exact cents. The text entry points parse the result and dividends through payoffOfTexts. A Split
 * is turned into a SubstitutedBet before it is paid. That payoff finds each leg's winners with
 * winnersOf, walks every combination with eachCombination and records one line per holding ticket.
 * withDividends then prices those lines. Bad input comes back as a PayoffError inside Parsed,
 * while a caller breaking a precondition gets an ArgumentFailure thrown.
 */
#include "payoff.h"

#include "base/conventions.h"
#include "base/failure.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace norq {

namespace {

// The 128-bit unsigned type holds the products dividend x stake and stake x 10'000, which can pass
// 64 bits before the division brings them back under MaxCents. __extension__ keeps pedantic GCC
// and Clang builds from warning about __int128.
__extension__ typedef unsigned __int128 Wide;

std::string num(long long v) {
    return conventions::formatWhole(v);
}

// "1 leg", "4 legs"
std::string count(long long n, const std::string& noun) {
    // Any count other than exactly 1 takes the plural, so 0 reads "0 legs" and 1 reads "1 leg".
    return num(n) + " " + noun + (n == 1 ? "" : "s");
}

// Lets container sizes be passed straight in; they are converted to long long for the shared
// wording.
std::string count(std::size_t n, const std::string& noun) {
    return count(static_cast<long long>(n), noun);
}

// The returned PayoffError converts implicitly into whichever Parsed<T> the caller returns, so
// every parser can write `return error(...)`.
PayoffError error(PayoffErrorKind kind, std::string text) {
    return {kind, std::move(text)};
}

// Splits at every `separator`, trimming each piece unless told not to; an empty text gives one
// empty piece.
std::vector<std::string_view> pieces(std::string_view text, char separator, bool trimmed = true) {
    std::vector<std::string_view> out;
    for (;;) {
        const auto at = text.find(separator);
        const std::string_view piece = text.substr(0, at);
        out.push_back(trimmed ? conventions::trim(piece) : piece);
        // The last piece is taken when no separator remains. "3/7" gives "3" and "7", while "3/"
        // gives "3" and an empty piece, which the callers then refuse as not a number.
        if (at == std::string_view::npos) {
            return out;
        }
        text.remove_prefix(at + 1);
    }
}

bool allDigits(std::string_view s) {
    // An empty view is not digits, and neither signs nor blanks are accepted, so callers must trim
    // first.
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

bool digitCount(std::string_view s, std::size_t fewest, std::size_t most) {
    // For example, "234" passes with 3 to 3, while "23" and "2a4" do not.
    return s.size() >= fewest && s.size() <= most && allDigits(s);
}

std::string_view withoutDollar(std::string_view s) {
    // Only one leading "$" is removed, so "$$5" keeps a "$" and is refused later.
    return s.starts_with('$') ? s.substr(1) : s;
}

// One amount in dollars with at most two decimals and no grouping ("1234.50"), a leading "$"
// allowed; `quoted` names it in the messages.
Parsed<Cents> parseAmount(std::string_view text, const std::string& quoted) {
    // Twelve whole digits at most: below a trillion dollars, far beyond any pool.
    constexpr std::size_t MaxWholeDigits = 12;
    const std::string_view d = withoutDollar(text);
    // The check looks both before and after the dollar sign, so "-5" and "$-5" are both reported
    // as negative rather than malformed.
    if (text.starts_with('-') || d.starts_with('-')) {
        return error(PayoffErrorKind::NegativeDividend, "the dividend " + quoted + " is negative");
    }
    const auto dot = d.find('.');
    const std::string_view whole = d.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : d.substr(dot + 1);
    // The whole part must be non-empty digits, so ".5" is refused. A point must be followed by one
    // or two digits, so "12." (point, empty fraction) and "12.345" are both refused.
    const bool wellFormed = allDigits(whole) && fraction.size() <= 2 &&
                            (fraction.empty() ? dot == std::string_view::npos : allDigits(fraction));
    if (!wellFormed) {
        return error(PayoffErrorKind::Malformed,
                     "the dividend " + quoted + " is not an amount in dollars with at most two decimals");
    }
    // Leading zeros are skipped before the length check, so "0000000000001" is not too large. An
    // all-zero whole part leaves an empty view, because find_first_not_of gives npos and min
    // clamps it to the size, and it reads as 0 cents.
    const std::string_view significant = whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
    if (significant.size() > MaxWholeDigits) {
        return error(PayoffErrorKind::Malformed, "the dividend " + quoted + " is too large");
    }
    // Twelve digits times 100 plus 99 stays below 10^14, far inside long long and MaxCents, so
    // this loop cannot overflow.
    Cents cents = 0;
    for (char c : significant) {
        cents = cents * 10 + (c - '0');
    }
    cents *= 100;
    if (!fraction.empty()) {
        // One decimal counts as tenths. For example, "12.5" gives 1200 + 50 = 1250 cents and
        // "12.05" gives 1200 + 5 = 1205.
        cents += (fraction[0] - '0') * 10 + (fraction.size() > 1 ? fraction[1] - '0' : 0);
    }
    return cents;
}

std::string_view withoutTrailingBlanks(std::string_view s) {
    // For all-blank text, find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
    // empty.
    return s.substr(0, s.find_last_not_of(" \t\r\n") + 1);
}

// How many items from `first` of a list separated by commas read as one amount written with
// thousands separators ("1", "234.50"): an item of one to three digits without a decimal point,
// then items of exactly three digits, the last of which may carry decimals. 0 when they do not.
std::size_t groupedItems(const std::vector<std::string_view>& items, std::size_t first) {
    // The first item is trimmed on both sides and may carry a "$". It must be one to three digits
    // with no decimal point, so "12.5" never starts a grouped amount.
    if (!digitCount(withoutDollar(conventions::trim(items[first])), 1, 3)) {
        return 0;
    }
    std::size_t n = 1;
    while (first + n < items.size()) {
        // A blank after the comma separates dividends: no thousands separator is followed by one.
        const std::string_view item = withoutTrailingBlanks(items[first + n]);
        const auto dot = item.find('.');
        // For an item without a point, substr with npos takes the whole item. The leading blank is
        // kept, so " 234" fails here.
        if (!digitCount(item.substr(0, dot), 3, 3)) {
            break;
        }
        ++n;
        // A decimal part can only close an amount, so grouping stops at the first item that has
        // one.
        if (dot != std::string_view::npos) {
            break;
        }
    }
    // At least one following group is required. For example, items "1", "234.50" give 2 and items
    // "1", "234", "567" give 3, while items "12", "88" give 0 because "88" is not three digits.
    return n > 1 ? n : 0;
}

bool isAll(std::string_view s) {
    // OR-ing 0x20 folds ASCII capitals to lower case, so "all", "ALL" and "All" all match.
    return s.size() == 3 && (s[0] | 0x20) == 'a' && (s[1] | 0x20) == 'l' && (s[2] | 0x20) == 'l';
}

Parsed<LegResult> parseLeg(std::string_view text, std::size_t leg) {
    const std::string where = "leg " + num(static_cast<long long>(leg + 1)) + " of the result";
    // A leg that is exactly "all" becomes abandoned with an empty winner set. The text is already
    // trimmed by pieces.
    if (isAll(text)) {
        return LegResult{{}, true};
    }
    LegResult result;
    const std::vector<std::string_view> winners = pieces(text, '+');
    for (std::string_view winner : winners) {
        // "all" on its own is handled above, so inside a dead heat such as "3+all" it is refused.
        if (winners.size() > 1 && isAll(winner)) {
            return error(PayoffErrorKind::Malformed, where + ": \"all\" cannot be part of a dead heat");
        }
        // A leading minus is stripped before the digit check. "-3" is then reported as out of
        // range instead of as not a runner.
        const bool negative = winner.starts_with('-');
        const std::string_view digits = winner.substr(negative ? 1 : 0);
        if (!allDigits(digits)) {
            return error(PayoffErrorKind::Malformed,
                         where + ": \"" + std::string(winner) + "\" is not a runner, a dead heat or \"all\"");
        }
        int runner = 0;
        // from_chars reports overflow through ec, so a figure like "99999999999" also falls into
        // the out-of-range error.
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), runner);
        if (negative || ec != std::errc() || runner < 1 || runner > MaxRunners) {
            return error(PayoffErrorKind::RunnerOutOfRange,
                         where + ": runner " + std::string(winner) + " is outside 1 to 24");
        }
        const auto bit = static_cast<std::size_t>(runner - 1);
        // Runner r is stored at bit r - 1, and a repeat such as "7+7" is refused instead of being
        // merged.
        if (result.winners.test(bit)) {
            return error(PayoffErrorKind::Malformed, where + ": runner " + num(runner) + " is given twice");
        }
        result.winners.set(bit);
    }
    return result;
}

// The runners the tickets take in each leg.
std::vector<RunnerSet> betRunners(const std::vector<Ticket>& tickets, std::size_t legs) {
    std::vector<RunnerSet> runners(legs);
    for (const Ticket& t : tickets) {
        for (std::size_t k = 0; k < legs; ++k) {
            // Each ticket must have at least `legs` entries in its legs. Otherwise this indexing
            // runs past its end.
            runners[k] |= t.legs[k];
        }
    }
    return runners;
}

// Calls `visit` with every combination of one runner from each set, leg 1's runner varying slowest.
template <class Visit> void eachCombination(const std::vector<std::vector<int>>& legs, Visit visit) {
    for (const auto& leg : legs) {
        // If any leg has no runners there is no combination, and `visit` is never called.
        if (leg.empty()) {
            return;
        }
    }
    std::vector<std::size_t> at(legs.size(), 0);
    std::vector<int> runners(legs.size());
    for (;;) {
        for (std::size_t k = 0; k < legs.size(); ++k) {
            runners[k] = legs[k][at[k]];
        }
        visit(runners);
        std::size_t k = legs.size();
        // The indices advance like an odometer. The last leg moves fastest, and a wrap resets it
        // to 0 and carries one leg to the left. For example, legs {3,7} and {1,4} give 3/1, 3/4,
        // 7/1, 7/4.
        while (k > 0 && ++at[k - 1] == legs[k - 1].size()) {
            at[--k] = 0;
        }
        // k reaching 0 means leg 1 wrapped and every combination has been visited. With no legs at
        // all, `visit` runs once with an empty vector.
        if (k == 0) {
            return;
        }
    }
}

// Pays the dividends on the lines of a payoff; consecutive lines of the same runners are one winning
// combination, paid on each of its tickets.
Parsed<Payoff> withDividends(Payoff out, const std::vector<Cents>& dividends) {
    if (dividends.empty()) {
        // Without dividends the lines keep no dividend or payout, and total stays unset.
        return out;
    }
    std::size_t combinations = 0;
    for (std::size_t n = 0; n < out.combinations.size(); ++n) {
        // payoff pushes all lines of one combination next to each other, one per holding ticket.
        // Counting runs of equal runners therefore counts combinations, not lines.
        combinations += n == 0 || out.combinations[n].runners != out.combinations[n - 1].runners ? 1 : 0;
    }
    if (dividends.size() != 1 && dividends.size() != combinations) {
        return error(PayoffErrorKind::DividendCount, count(dividends.size(), "dividend") + " for " +
                                                         count(combinations, "winning combination") +
                                                         ": give one for all, or one for each");
    }
    Cents total = 0;
    std::size_t combination = 0;
    for (std::size_t n = 0; n < out.combinations.size(); ++n) {
        WinningCombination& c = out.combinations[n];
        if (n > 0 && c.runners != out.combinations[n - 1].runners) {
            ++combination;
        }
        c.dividend = dividends.size() == 1 ? dividends.front() : dividends[combination];
        // Direct callers may pass any figures, but the parsers in this file never produce a
        // negative one.
        if (*c.dividend < 0) {
            return error(PayoffErrorKind::NegativeDividend, "a dividend is negative");
        }
        c.payout = c.ticket ? ticketReturn(*c.dividend, c.stake, c.combinations, c.units) : Cents{0};
        // Both a return ticketReturn cannot count and a running sum beyond MaxCents are refused.
        // The sum is compared as MaxCents - total so the check itself cannot overflow.
        if (!c.payout || *c.payout > MaxCents - total) {
            return error(PayoffErrorKind::TooLarge, "the return is too large to count");
        }
        total += *c.payout;
    }
    out.total = total;
    return out;
}

// The result's winners of each leg, an abandoned leg's being every runner the bet takes there.
Parsed<std::vector<std::vector<int>>> winnersOf(const Result& result, const std::vector<RunnerSet>& taken) {
    // The leg counts of result and bet must match before leg k of one is paired with leg k of the
    // other.
    if (result.legs.size() != taken.size()) {
        return error(PayoffErrorKind::LegCount, "the result has " + count(result.legs.size(), "leg") +
                                                    "; the bet has " + count(taken.size(), "leg"));
    }
    std::vector<std::vector<int>> winners;
    for (std::size_t k = 0; k < taken.size(); ++k) {
        // An abandoned leg's winners are taken from the bet's runners there, not from the empty
        // winner set.
        winners.push_back(runnerList(result.legs[k].abandoned ? taken[k] : result.legs[k].winners));
    }
    return winners;
}

} // namespace

Parsed<Result> parseResult(std::string_view text) {
    // A blank result is refused here with its own message. Otherwise pieces would hand parseLeg a
    // single empty leg.
    if (conventions::trim(text).empty()) {
        return error(PayoffErrorKind::Malformed, "the result is empty");
    }
    Result result;
    const std::vector<std::string_view> legs = pieces(text, '/');
    for (std::size_t k = 0; k < legs.size(); ++k) {
        // Legs are parsed in order, and the first bad leg's error is returned. Messages number the
        // legs from 1.
        Parsed<LegResult> leg = parseLeg(legs[k], k);
        if (const auto* e = std::get_if<PayoffError>(&leg)) {
            return *e;
        }
        result.legs.push_back(std::get<LegResult>(leg));
    }
    return result;
}

std::string resultText(const Result& result) {
    std::string text;
    for (std::size_t k = 0; k < result.legs.size(); ++k) {
        text += k == 0 ? "" : "/";
        // An abandoned leg is written as "all", so the text reads back through parseResult to the
        // same Result.
        if (result.legs[k].abandoned) {
            text += "all";
            continue;
        }
        const std::vector<int> winners = runnerList(result.legs[k].winners);
        for (std::size_t w = 0; w < winners.size(); ++w) {
            text += (w == 0 ? "" : "+") + num(winners[w]);
        }
    }
    return text;
}

Parsed<std::vector<Cents>> parseDividends(std::string_view text) {
    // A thousands separator is never guessed at: "1,234.50" could be one dividend or two.
    const std::vector<std::string_view> items = pieces(conventions::trim(text), ',', false);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Every position is tried, so "88,1,234.50" is caught at its second item. The message
        // rebuilds the text without commas or "$", so "$1,234" is answered with "write 1234".
        if (const std::size_t n = groupedItems(items, i)) {
            const std::string_view head = conventions::trim(items[i]);
            std::string given(head), written(withoutDollar(head));
            for (std::size_t k = 1; k < n; ++k) {
                const std::string_view group = withoutTrailingBlanks(items[i + k]);
                given += "," + std::string(group);
                written += group;
            }
            return error(PayoffErrorKind::Malformed,
                         "\"" + given +
                             "\" looks like one dividend written with a thousands separator: write " +
                             written);
        }
    }
    std::vector<Cents> dividends;
    for (std::string_view item : items) {
        // Each item is trimmed here. An empty item, as in "1,,2", has no whole part and comes back
        // Malformed from parseAmount.
        const std::string_view d = conventions::trim(item);
        Parsed<Cents> amount = parseAmount(d, "\"" + std::string(d) + "\"");
        if (const auto* e = std::get_if<PayoffError>(&amount)) {
            return *e;
        }
        dividends.push_back(std::get<Cents>(amount));
    }
    return dividends;
}

Parsed<std::vector<Cents>> parseDividendField(std::string_view text) {
    std::vector<Cents> dividends;
    std::size_t at = 0;
    while (at < text.size()) {
        // Spaces, tabs, line breaks and semicolons separate items. A missing separator clamps to
        // the end, and at = end + 1 then passes the size and ends the loop.
        const std::size_t end = std::min(text.find_first_of(" \t\r\n;", at), text.size());
        const std::string_view item = text.substr(at, end - at);
        at = end + 1;
        // Runs of separators such as "; " leave empty items, which are skipped.
        if (item.empty()) {
            continue;
        }
        const std::string quoted = "\"" + std::string(item) + "\"";
        // Commas are thousands separators here, and only where they group thousands.
        std::string plain(item);
        if (item.find(',') != std::string_view::npos) {
            const std::string_view body = withoutDollar(item);
            // dot is the position of the decimal point, or the body's length when there is none,
            // so only the whole part is split into groups.
            const auto dot = std::min(body.find('.'), body.size());
            const std::vector<std::string_view> groups = pieces(body.substr(0, dot), ',', false);
            // The first group needs one to three digits and each later group exactly three, with
            // no comma after the point. For example, "$1,234.50" passes and becomes "$1234.50",
            // while "1,23", ",234" and "1.234,5" are refused.
            bool grouped = digitCount(groups.front(), 1, 3) && body.find(',', dot) == std::string_view::npos;
            for (std::size_t k = 1; k < groups.size(); ++k) {
                grouped = grouped && digitCount(groups[k], 3, 3);
            }
            if (!grouped) {
                return error(PayoffErrorKind::Malformed,
                             quoted + " is not one dividend: separate several with spaces or semicolons");
            }
            std::erase(plain, ',');
        }
        // The "$" is still present and parseAmount strips it. Messages quote the item as the
        // punter typed it, commas included.
        Parsed<Cents> amount = parseAmount(plain, quoted);
        if (const auto* e = std::get_if<PayoffError>(&amount)) {
            return *e;
        }
        dividends.push_back(std::get<Cents>(amount));
    }
    return dividends;
}

std::string dividendsText(const std::vector<Cents>& dividends) {
    std::string text;
    for (const Cents d : dividends) {
        // This needs a non-negative amount. For example, 1250 gives 12, the decimal separator and
        // "50", and 1205 gives "05" through the two character digits.
        const auto rest = static_cast<int>(d % 100);
        text += (text.empty() ? "" : ",") + num(d / 100) + conventions::DecimalSeparator +
                static_cast<char>('0' + rest / 10) + static_cast<char>('0' + rest % 10);
    }
    return text;
}

long long flexiHundredths(long long stake, long long combinations) {
    if (stake < 0 || combinations < 1) {
        throw ArgumentFailure("flexi: the stake must be at least 0 and the combinations at least 1");
    }
    // The stake is in dollars, so stake / combinations x 100 percent, in hundredths, is stake x
    // 10'000 / combinations. For example, stake 5 over 4 combinations gives 12500, which is
    // 125.00%, and 1 over 3 gives 3333, which is 33.33%.
    const Wide hundredths =
        Wide(static_cast<std::uint64_t>(stake)) * 10'000 / static_cast<std::uint64_t>(combinations);
    if (hundredths > static_cast<Wide>(MaxCents)) {
        throw ArgumentFailure("flexi: the percentage is too large to count");
    }
    return static_cast<long long>(hundredths);
}

std::optional<Cents> ticketReturn(Cents dividend, long long stake, long long combinations) {
    if (dividend < 0 || stake < 0 || combinations < 1) {
        throw ArgumentFailure("ticket return: the dividend and stake must be at least 0, the combinations at "
                              "least 1");
    }
    // Both factors are below 2^63, so their product stays below 2^126.
    const Wide cents = Wide(static_cast<std::uint64_t>(dividend)) * static_cast<std::uint64_t>(stake) /
                       static_cast<std::uint64_t>(combinations);
    if (cents > static_cast<Wide>(MaxCents)) {
        return std::nullopt;
    }
    return static_cast<Cents>(cents);
}

std::optional<Cents> ticketReturn(Cents dividend, long long stake, long long combinations, long long units) {
    if (units < 1) {
        throw ArgumentFailure("ticket return: the units must be at least 1");
    }
    const std::optional<Cents> once = ticketReturn(dividend, stake, combinations);
    // A single unit that is already too large stays too large when multiplied, so nullopt is
    // passed on as it is.
    if (!once || units == 1) {
        return once;
    }
    // floor(q x units / c) = floor(q / c) x units + floor((q mod c) x units / c), each part within
    // 128 bits: the first is below MaxCents x 2^63, the second below 2^126.
    const Wide q = Wide(static_cast<std::uint64_t>(dividend)) * static_cast<std::uint64_t>(stake);
    const Wide c = static_cast<std::uint64_t>(combinations);
    // For example, q = 7, c = 4 and units = 3 give 1 x 3 + (3 x 3) / 4 = 3 + 2 = 5, which equals
    // floor(21 / 4). With q = 125200 (25040 x 5) and c = 4 the remainder is 0, and 31300 x 2 =
    // 62600, which is $626.00.
    const Wide cents =
        Wide(static_cast<std::uint64_t>(*once)) * static_cast<std::uint64_t>(units) + q % c * units / c;
    if (cents > static_cast<Wide>(MaxCents)) {
        return std::nullopt;
    }
    return static_cast<Cents>(cents);
}

Parsed<Payoff> payoff(const Split& split, const Result& result, const std::vector<Cents>& dividends) {
    // An empty split or stakes that do not match the tickets one for one is caller misuse, so it
    // is thrown rather than returned as a PayoffError.
    if (split.tickets.empty() || split.stakes.stakes.size() != split.tickets.size()) {
        throw ArgumentFailure("payoff: the split needs its tickets, each with its stake");
    }
    // The split's tickets are disjoint: each winning combination is on one ticket at most, once.
    return payoff(substitutedBet(split, {}), result, dividends);
}

namespace {

// The payoff from the texts the punter gives: `pay` takes the result and the dividends.
template <class Pay>
Parsed<Payoff> payoffOfTexts(const Pay& pay, std::string_view resultText, std::string_view dividendText) {
    // The result is parsed first, so a bad result is reported even when the dividends are also
    // bad.
    const Parsed<Result> result = parseResult(resultText);
    if (const auto* e = std::get_if<PayoffError>(&result)) {
        return *e;
    }
    Parsed<std::vector<Cents>> dividends = std::vector<Cents>{};
    // Blank dividend text must not reach parseDividends, which would read it as one empty item and
    // report it Malformed. It stays an empty list instead, so no return is worked out.
    if (!conventions::trim(dividendText).empty()) {
        dividends = parseDividends(dividendText);
    }
    if (const auto* e = std::get_if<PayoffError>(&dividends)) {
        return *e;
    }
    return pay(std::get<Result>(result), std::get<std::vector<Cents>>(dividends));
}

} // namespace

Parsed<Payoff> payoff(const Split& split, std::string_view resultText, std::string_view dividendText) {
    // The lambda binds the split and forwards to the overload that takes a parsed Result.
    return payoffOfTexts([&](const Result& r, const std::vector<Cents>& d) { return payoff(split, r, d); },
                         resultText, dividendText);
}

Parsed<Payoff> payoff(const SubstitutedBet& bet, const Result& result, const std::vector<Cents>& dividends) {
    if (bet.tickets.empty() || bet.stakes.size() != bet.tickets.size()) {
        throw ArgumentFailure("payoff: the bet needs its tickets, each with its stake");
    }
    std::vector<Ticket> after;
    for (const SubstitutedTicket& t : bet.tickets) {
        // The runners taken in each leg are collected from the tickets' after() forms. An
        // abandoned leg therefore counts what the substituted tickets take there.
        after.push_back(t.after());
    }
    // The leg count comes from the first ticket's legs, and betRunners reads that many legs from
    // every ticket.
    const auto winners = winnersOf(result, betRunners(after, after.front().legs.size()));
    if (const auto* e = std::get_if<PayoffError>(&winners)) {
        return *e;
    }
    Payoff out;
    eachCombination(std::get<0>(winners), [&](const std::vector<int>& runners) {
        WinningCombination c;
        c.runners = runners;
        // Every ticket holding the combination with positive units adds its own line. c is reused,
        // and each of its ticket fields is assigned again for each holder.
        for (std::size_t i = 0; i < bet.tickets.size(); ++i) {
            if (const long long units = bet.tickets[i].units(runners); units > 0) {
                c.ticket = static_cast<int>(i + 1);
                c.stake = bet.stakes[i];
                c.combinations = bet.tickets[i].combinations();
                c.units = units;
                c.substitutions = bet.tickets[i].substitutionsFor(runners);
                out.combinations.push_back(c);
            }
        }
        // Once any ticket has matched, c.ticket is set and no "not covered" line is added. A
        // combination no ticket holds gets exactly one line, with no ticket.
        if (!c.ticket) {
            out.combinations.push_back(std::move(c));
        }
    });
    return withDividends(std::move(out), dividends);
}

Parsed<Payoff> payoff(const SubstitutedBet& bet, std::string_view resultText, std::string_view dividendText) {
    return payoffOfTexts([&](const Result& r, const std::vector<Cents>& d) { return payoff(bet, r, d); },
                         resultText, dividendText);
}

Parsed<Payoff> payoff(const Split& split, const std::vector<LegScratchings>& scratchings,
                      const Result& result, const std::vector<Cents>& dividends) {
    // substitutionProblem gives a message when the scratchings cannot be applied to the tickets,
    // and that message becomes the Malformed error.
    if (const auto problem = substitutionProblem(split.tickets, scratchings)) {
        return error(PayoffErrorKind::Malformed, *problem);
    }
    // The loop stops at the shorter of the two lists. With no scratchings nothing is checked, and
    // a leg-count mismatch is left for winnersOf to report.
    for (std::size_t k = 0; k < result.legs.size() && k < scratchings.size(); ++k) {
        // A scratched runner among a dead heat's winners is refused too. The message names the
        // runner runnerList lists first.
        if (const RunnerSet ran = result.legs[k].winners & scratchings[k].scratched; ran.any()) {
            return error(PayoffErrorKind::Malformed, "leg " + num(static_cast<long long>(k + 1)) +
                                                         " of the result: runner " +
                                                         num(runnerList(ran).front()) + " is scratched");
        }
    }
    return payoff(substitutedBet(split, scratchings), result, dividends);
}

Parsed<Payoff> payoff(const Split& split, const std::vector<LegScratchings>& scratchings,
                      std::string_view resultText, std::string_view dividendText) {
    return payoffOfTexts(
        [&](const Result& r, const std::vector<Cents>& d) { return payoff(split, scratchings, r, d); },
        resultText, dividendText);
}

namespace {

// Digits as a number; INT_MAX when there are too many.
int whole(std::string_view digits) {
    int n = 0;
    // Callers pass only non-empty digits. On overflow INT_MAX is returned, so the range checks
    // that follow refuse the number instead of seeing a wrapped value.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return ec == std::errc() ? n : std::numeric_limits<int>::max();
}

// "2:7,3:1" into leg and runner pairs; `what` names a pair in messages.
Parsed<std::vector<LegRunner>> parseLegRunners(std::string_view text, const std::string& what, int legs) {
    std::vector<LegRunner> out;
    // Blank text means no pairs at all. Without this check pieces would yield one empty pair and
    // report it malformed.
    if (conventions::trim(text).empty()) {
        return out;
    }
    for (std::string_view pair : pieces(text, ',')) {
        const auto colon = pair.find(':');
        const std::string_view leg = conventions::trim(pair.substr(0, colon));
        // A pair without a colon leaves an empty runner, which fails the digit check. Blanks
        // around either number are trimmed, so " 2 : 7 " reads as leg 2, runner 7.
        const std::string_view runner =
            colon == std::string_view::npos ? std::string_view() : conventions::trim(pair.substr(colon + 1));
        if (!allDigits(leg) || !allDigits(runner)) {
            return error(PayoffErrorKind::Malformed, "the " + what + " \"" + std::string(pair) +
                                                         "\" is not a leg and runner such as 2:7");
        }
        const LegRunner r{whole(leg), whole(runner)};
        // For a 4-leg bet, "5:1" is refused as outside the bet, while "2:7" becomes leg 2, runner
        // 7.
        if (r.leg < 1 || r.leg > legs) {
            return error(PayoffErrorKind::LegCount, "the " + what + " \"" + std::string(pair) +
                                                        "\" is not in a leg of the bet; it has " +
                                                        count(static_cast<long long>(legs), "leg"));
        }
        if (r.runner < 1 || r.runner > MaxRunners) {
            return error(PayoffErrorKind::RunnerOutOfRange, "the " + what + " \"" + std::string(pair) +
                                                                "\": runner " + std::string(runner) +
                                                                " is outside 1 to 24");
        }
        out.push_back(r);
    }
    return out;
}

} // namespace

Parsed<std::vector<LegScratchings>> parseScratchings(std::string_view scratchedText,
                                                     std::string_view substituteText, int legs) {
    // A bet of no legs is caller misuse and is thrown, not returned.
    if (legs < 1) {
        throw ArgumentFailure("scratchings: the bet needs a leg");
    }
    const auto scratched = parseLegRunners(scratchedText, "scratched runner", legs);
    if (const auto* e = std::get_if<PayoffError>(&scratched)) {
        return *e;
    }
    const auto substitutes = parseLegRunners(substituteText, "substitute", legs);
    if (const auto* e = std::get_if<PayoffError>(&substitutes)) {
        return *e;
    }
    std::vector<LegScratchings> out;
    // When both texts are blank the empty vector is returned, which stands for no scratchings
    // rather than for legs with nothing scratched.
    if (std::get<0>(scratched).empty() && std::get<0>(substitutes).empty()) {
        return out;
    }
    // Otherwise there is one entry per leg at index leg - 1, and each entry starts with nothing
    // scratched and no substitute.
    out.resize(static_cast<std::size_t>(legs));
    for (const LegRunner& r : std::get<0>(scratched)) {
        RunnerSet& set = out[static_cast<std::size_t>(r.leg - 1)].scratched;
        // Giving the same leg and runner twice is refused. The same runner number in different
        // legs is allowed.
        if (set.test(static_cast<std::size_t>(r.runner - 1))) {
            return error(PayoffErrorKind::Malformed,
                         "leg " + num(r.leg) + " runner " + num(r.runner) + " is scratched twice");
        }
        set.set(static_cast<std::size_t>(r.runner - 1));
    }
    for (const LegRunner& r : std::get<0>(substitutes)) {
        std::optional<int>& substitute = out[static_cast<std::size_t>(r.leg - 1)].substitute;
        // Each leg takes at most one substitute. It is not checked here against the runners
        // scratched in that leg.
        if (substitute) {
            return error(PayoffErrorKind::Malformed, "leg " + num(r.leg) + " has two substitutes");
        }
        substitute = r.runner;
    }
    return out;
}

std::string substitutionsText(const std::vector<Substitution>& substitutions) {
    std::string text;
    for (const Substitution& s : substitutions) {
        // For example, leg 2 with scratched runner 7 and substitute 1 writes "2:7>1", and entries
        // are separated by commas.
        text += (text.empty() ? "" : ",") + num(s.leg) + ":" + num(s.scratched) + ">" + num(s.substitute);
    }
    return text;
}

Coverage coverage(const PlacedBet& placed) {
    const std::vector<Leg>& legs = placed.bet.legs;
    Coverage c;
    // With no legs nothing is marked. Otherwise the count is the product of the legs' runner
    // counts, so 2, 3 and 1 marked runners give 6.
    c.marked = legs.empty() ? 0 : 1;
    for (const Leg& leg : legs) {
        c.marked *= leg.count();
    }
    for (std::size_t i = 0; i < placed.split.tickets.size(); ++i) {
        // What the ticket holds of the marked runners (all of it, for the tickets the bet builder makes).
        long long held = legs.empty() ? 0 : 1;
        for (std::size_t k = 0; k < legs.size(); ++k) {
            held *= static_cast<long long>((placed.split.tickets[i].legs.at(k) & legs[k].runners()).count());
        }
        (placed.split.stakes.stakes.at(i) > 0 ? c.covered : c.unstaked) += held;
    }
    // Each ticket's holdings are summed separately, so this remainder relies on the split's
    // tickets being disjoint.
    c.uncovered = c.marked - c.covered - c.unstaked;
    // For a Vexter bet the uncovered combinations are described as those where no leg is won by
    // its Top Rater. Other bets describe them as combinations no ticket holds.
    if (c.uncovered > 0) {
        c.description =
            count(c.uncovered, "combination") + (placed.bet.ticket == TicketType::Vexter
                                                     ? " in which no leg is won by its Top Rater."
                                                     : " of the marked runners that no ticket holds.");
    }
    if (c.unstaked > 0) {
        c.description += (c.description.empty() ? "" : " ") + count(c.unstaked, "combination") +
                         " on tickets written at $0, which are not bets.";
    }
    // With nothing uncovered and nothing unstaked, the description states full coverage instead.
    if (c.description.empty()) {
        c.description = "Every combination of the marked runners is covered.";
    }
    return c;
}

std::string centsText(Cents cents) {
    const bool negative = cents < 0;
    // Negating in unsigned arithmetic keeps the smallest long long representable, where negating
    // the signed value would overflow.
    const auto magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(cents) : static_cast<unsigned long long>(cents);
    // Whole numbers are grouped here: conventions::formatNumber goes through a double and is not
    // exact for amounts this large.
    const std::string digits = conventions::formatWhole(static_cast<long long>(magnitude / 100));
    std::string text = negative ? "-$" : "$";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit whose remaining count of digits is a multiple of
        // three. For example, "1543" becomes "1,543", so 154312 cents becomes "$1,543.12".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += conventions::ThousandsSeparator;
        }
        text += digits[i];
    }
    const auto rest = static_cast<int>(magnitude % 100);
    return text + conventions::DecimalSeparator + static_cast<char>('0' + rest / 10) +
           static_cast<char>('0' + rest % 10);
}

std::string flexiText(long long hundredths) {
    // A percentage is written as an amount is, without the dollar sign.
    std::string text = centsText(hundredths);
    // The first "$" is removed, so 12500 becomes "$125.00" and then "125.00%". A negative figure
    // keeps its minus sign.
    text.erase(text.find('$'), 1);
    return text + "%";
}

std::string combinationText(const std::vector<int>& runners) {
    std::string text;
    for (std::size_t k = 0; k < runners.size(); ++k) {
        // The runners are joined with "/", leg 1 first, and an empty list gives an empty text.
        text += (k == 0 ? "" : "/") + num(runners[k]);
    }
    return text;
}

std::string payoffLine(const WinningCombination& c) {
    std::string line = combinationText(c.runners) + ": ";
    if (!c.ticket) {
        return line + "not covered";
    }
    line += "ticket " + num(*c.ticket) + ", " + flexiText(c.flexi());
    // The units are shown only when the ticket holds the combination other than once, as "x2".
    if (c.units != 1) {
        line += " x" + num(c.units);
    }
    // Both figures are set only after withDividends has priced the line, so without dividends the
    // line ends at the percentage.
    if (c.dividend && c.payout) {
        line += " of " + centsText(*c.dividend) + " = " + centsText(*c.payout);
    }
    for (std::size_t i = 0; i < c.substitutions.size(); ++i) {
        // The substitutions follow in one pair of parentheses, separated by commas, each written
        // by substitutionText.
        line += (i == 0 ? " (" : ", ") + substitutionText(c.substitutions[i]);
    }
    return line + (c.substitutions.empty() ? "" : ")");
}

std::string returnLine(Cents total) {
    return "return: " + centsText(total);
}

} // namespace norq
