#pragma once

#include "book.h"

#include <optional>
#include <string>
#include <vector>

// The book as text: money in dollars, and the rows of its CSV export, shared by both programs.
namespace norq::book {

// "1234.50", "-12.00": dollars with two decimals, no grouping, for files.
std::string dollars(Cents cents);
// "$1,234.50", "-$12.00": for the punter's eye.
std::string moneyText(Cents cents);

// "0.113": a chance from 0 to 1 in the shortest text that reads back as the same number.
std::string chanceText(double chance);

// "Quaddie", "Treble".
const char* betTypeText(BetType type);
// The ticket type ("Vexter", "All Ways") or the terms of a graded structure.
std::string structureText(const Bet& bet);

// The dividends a settled bet keeps, in cents; nullopt for a text that does not read as dividends.
std::optional<std::vector<long long>> dividendAmounts(const std::string& dividends);
// "1234.50,8.10": the dividends with two decimals; a text that does not read as dividends as it is.
std::string dividendsField(const std::string& dividends);

// The columns of the export, in order: id,time,tote,meeting,bet,structure,legs,tickets,
// combinations,stake,status,result,dividend,return,profit,note,chance,scratched
const std::vector<std::string>& exportColumns();
// One bet's fields in the order of the columns; the result, dividend, return, profit and scratched
// of a bet not settled are empty, and so is an unknown chance.
std::vector<std::string> exportFields(const Entry& entry);
// The header and one line per bet, RFC 4180 with CRLF.
std::string exportCsv(const std::vector<Entry>& entries);

} // namespace norq::book
