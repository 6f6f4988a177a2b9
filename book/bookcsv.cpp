/*
 * Turns book entries into text: money as plain or grouped dollars, chances, dividends, and the CSV
 * export. exportCsv writes the header from exportColumns, then one line per entry from
 * exportFields, whose field order must match that column list.
 */
#include "bookcsv.h"

#include "legstext.h"

#include "base/csv.h"
#include "engine/payoff.h"

#include <array>
#include <charconv>
#include <cstdlib>

namespace norq::book {

// Sign and magnitude are split so a negative amount gets one leading sign: -1205 gives whole 12
// and part 5, so "-12.05".
std::string dollars(Cents cents) {
    const Cents whole = std::llabs(cents / 100);
    const Cents part = std::llabs(cents % 100);
    return std::string(cents < 0 ? "-" : "") + std::to_string(whole) + (part < 10 ? ".0" : ".") +
           std::to_string(part);
}

std::string moneyText(Cents cents) {
    // A comma goes before each digit whose distance from the point is a multiple of three: 123456
    // cents gives "1234.56", point 4, so "$1,234.56".
    const std::string plain = dollars(cents < 0 ? -cents : cents);
    const std::size_t point = plain.find('.');
    std::string grouped;
    for (std::size_t i = 0; i < point; ++i) {
        if (i > 0 && (point - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += plain[i];
    }
    return std::string(cents < 0 ? "-$" : "$") + grouped + plain.substr(point);
}

std::string chanceText(double chance) {
    std::array<char, 32> buffer{};
    // to_chars with no format gives the shortest text that reads back as the same double.
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), chance);
    return std::string(buffer.data(), written.ptr);
}

std::optional<std::vector<long long>> dividendAmounts(const std::string& dividends) {
    const Parsed<std::vector<norq::Cents>> parsed = parseDividends(dividends);
    // Anything parseDividends returns other than the amounts gives nullopt.
    if (const auto* amounts = std::get_if<std::vector<norq::Cents>>(&parsed)) {
        return *amounts;
    }
    return std::nullopt;
}

std::string dividendsField(const std::string& dividends) {
    const auto amounts = dividendAmounts(dividends);
    // An unreadable text is kept as stored, so the export loses nothing.
    return amounts ? dividendsText(*amounts) : dividends;
}

const std::vector<std::string>& exportColumns() {
    static const std::vector<std::string> columns = {
        "id",    "time",   "tote",   "meeting",  "bet",    "structure", "legs", "tickets", "combinations",
        "stake", "status", "result", "dividend", "return", "profit",    "note", "chance",  "scratched"};
    return columns;
}

std::vector<std::string> exportFields(const Entry& entry) {
    // The return must be set as well as the status, because the return and profit fields
    // dereference it.
    const bool settled = entry.status == Status::Settled && entry.returned;
    return {std::to_string(entry.id),
            entry.time,
            entry.bet.tote,
            entry.bet.meeting,
            betTypeText(entry.bet.type),
            structureText(entry.bet),
            legsText(entry.bet.legs),
            std::to_string(entry.tickets),
            std::to_string(entry.combinations),
            dollars(entry.stake),
            statusText(entry.status),
            settled ? entry.result : std::string(),
            settled ? dividendsField(entry.dividends) : std::string(),
            settled ? dollars(*entry.returned) : std::string(),
            settled ? dollars(*entry.profit()) : std::string(),
            entry.note,
            entry.chance ? chanceText(*entry.chance) : std::string(),
            settled ? entry.scratched : std::string()};
}

std::string exportCsv(const std::vector<Entry>& entries) {
    std::string text = csv::line(exportColumns());
    for (const Entry& entry : entries) {
        text += csv::line(exportFields(entry));
    }
    return text;
}

} // namespace norq::book
