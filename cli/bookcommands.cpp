// The bet book from the command line: recording a calculated bet, and listing, settling and
// voiding the bets of the book.
#include "bookcommands.h"

#include "commandline.h"
#include "rebuildcommand.h"

#include "book/book.h"
#include "book/bookcsv.h"
#include "book/settlement.h"
#include "engine/payoff.h"
#include "engine/racecard.h"
#include "engine/substitution.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <ostream>

namespace norq::cli {

namespace {

using Json = nlohmann::ordered_json;

// Printed after the reason whenever the book's arguments do not parse or the bet number does not
// read.
constexpr std::string_view BookUsage =
    "usage: norq-bet [--book FILE] book list [--format text|csv|json] [--all]\n"
    "       norq-bet [--book FILE] book settle ID --result R --dividend D[,D...]\n"
    "                [--scratched L:R[,...]] [--substitute L:R[,...]] [--card FILE --race N]\n"
    "                [--force]\n"
    "       norq-bet [--book FILE] book void ID [--force]\n"
    "       norq-bet [--book FILE] book rebuild ID --card FILE --race N\n";

std::filesystem::path bookPath(const std::string& path) {
    // An empty path, which means --book was not given, opens book::Book::defaultPath().
    return path.empty() ? book::Book::defaultPath() : std::filesystem::path(path);
}

std::optional<std::int64_t> parseId(std::string_view text) {
    // The whole text must be read as the number. "12x" stops before its end and "0" is below 1, so
    // both give nullopt; "-3" reads but fails the id < 1 check, and from_chars refuses a leading
    // "+" outright.
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size() || id < 1) {
        return std::nullopt;
    }
    return id;
}

// Dollars as a JSON number: whole dollars as an integer, else with their cents.
Json money(book::Cents cents) {
    // Whole dollars become a JSON integer and the rest a decimal: 1200 cents give 12, and 1255
    // give 12.55.
    if (cents % 100 == 0) {
        return cents / 100;
    }
    return static_cast<double>(cents) / 100.0;
}

// One dividend as a number, several as a list of numbers; a text that does not read as it is.
Json dividendsJson(const std::string& dividends) {
    const auto amounts = book::dividendAmounts(dividends);
    // A stored dividend text that dividendAmounts cannot read goes out as a JSON string,
    // unchanged.
    if (!amounts) {
        return dividends;
    }
    if (amounts->size() == 1) {
        return money(amounts->front());
    }
    Json list = Json::array();
    for (const long long amount : *amounts) {
        list.push_back(money(amount));
    }
    return list;
}

Json jsonEntry(const book::Entry& entry) {
    // Every export column first goes in as a string, then the typed keys below overwrite theirs.
    // In an ordered_json, a key that is already a column keeps its column's place, and a new key
    // is added at the end. fields is indexed by the column count, so exportFields must give one
    // field per column.
    const std::vector<std::string> fields = book::exportFields(entry);
    const std::vector<std::string>& columns = book::exportColumns();
    Json object;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        object[columns[i]] = fields[i];
    }
    // Result, dividend, return, profit and scratched are given only when the bet is settled and
    // has a return, and they are null otherwise; *entry.profit() is read only in that case.
    const bool settled = entry.status == book::Status::Settled && entry.returned;
    object["id"] = entry.id;
    object["tickets"] = entry.tickets;
    object["combinations"] = entry.combinations;
    object["stake"] = money(entry.stake);
    object["result"] = settled ? Json(entry.result) : Json(nullptr);
    object["dividend"] = settled ? dividendsJson(entry.dividends) : Json(nullptr);
    object["return"] = settled ? money(*entry.returned) : Json(nullptr);
    object["profit"] = settled ? money(*entry.profit()) : Json(nullptr);
    object["chance"] = entry.chance ? Json(*entry.chance) : Json(nullptr);
    object["scratched"] = settled ? Json(entry.scratched) : Json(nullptr);
    return object;
}

std::string listText(const std::vector<book::Entry>& entries, const std::string& format) {
    // The format has already passed the IsMember transform, so it is lower case and one of text,
    // csv and json; text is the fallback.
    if (format == "csv") {
        return book::exportCsv(entries);
    }
    if (format == "json") {
        Json array = Json::array();
        for (const book::Entry& entry : entries) {
            array.push_back(jsonEntry(entry));
        }
        return array.dump(2) + "\n";
    }
    // A note may hold tabs and line breaks: each is one blank here, so a bet stays one line.
    auto line = [](const std::vector<std::string>& fields) {
        std::string text;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            std::string field = fields[i];
            std::replace_if(
                field.begin(), field.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
            text += (i == 0 ? "" : "\t") + field;
        }
        return text + "\n";
    };
    // The text listing is a header line of the export columns, then one line per entry, with
    // fields separated by tabs.
    std::string text = line(book::exportColumns());
    for (const book::Entry& entry : entries) {
        text += line(book::exportFields(entry));
    }
    return text;
}

// Every value is kept as given. The id is read later by parseId, and command is filled after
// parsing with the name of the subcommand that was used.
struct BookArguments {
    std::string path;
    std::string format = "text";
    bool all = false;
    std::string id;
    std::string result;
    std::string dividend;
    std::string scratched;
    std::string substitute;
    std::string card;   // --card FILE: the scratched runners and substitutes of the legs' races
    std::string race;   // --race N, with --card
    bool force = false; // settle or void a settled bet
    std::string command;
};

// CLI11's parse of a vector takes the arguments in reverse order, hence `reversed`. fallthrough on
// book and its subcommands lets an option the subcommand does not know, such as --book, pass up to
// the parent, so `book list --book FILE` parses too. require_subcommand(1, 1) at both levels means
// exactly one command is parsed.
std::variant<BookArguments, std::string> parseBookArguments(const std::vector<std::string>& args) {
    BookArguments a;
    CLI::App app("norq-bet", "norq-bet");
    wordFailuresPlainly(app);
    app.set_help_flag();
    app.add_option("--book", a.path);
    CLI::App* book = app.add_subcommand("book");
    app.require_subcommand(1, 1);
    book->require_subcommand(1, 1);
    book->fallthrough();
    CLI::App* list = book->add_subcommand("list");
    list->add_option("--format", a.format)
        ->transform(CLI::IsMember({"text", "csv", "json"}, CLI::ignore_case));
    list->add_flag("--all", a.all);
    CLI::App* settle = book->add_subcommand("settle");
    settle->add_option("ID", a.id)->required();
    settle->add_option("--result", a.result)->required();
    settle->add_option("--dividend", a.dividend)->required();
    settle->add_option("--scratched", a.scratched);
    settle->add_option("--substitute", a.substitute);
    settle->add_option("--card", a.card);
    settle->add_option("--race", a.race);
    settle->add_flag("--force", a.force);
    CLI::App* voiding = book->add_subcommand("void");
    voiding->add_option("ID", a.id)->required();
    voiding->add_flag("--force", a.force);
    CLI::App* rebuild = book->add_subcommand("rebuild");
    rebuild->add_option("ID", a.id)->required();
    rebuild->add_option("--card", a.card);
    rebuild->add_option("--race", a.race);
    for (CLI::App* command : {list, settle, voiding, rebuild}) {
        command->fallthrough();
    }
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // When no command after book was parsed, CLI11's message is replaced by the list of
        // commands.
        if (!book->parsed() || book->get_subcommands().empty()) {
            return std::string("book: give list, settle ID, void ID or rebuild ID");
        }
        return failureText(app, e);
    }
    // CLI11 leaves --card and --race optional for rebuild, so both are checked here; for settle
    // the pair is checked in cardScratchingsFor.
    if (rebuild->parsed() && (a.card.empty() || a.race.empty())) {
        return std::string("book rebuild needs --card FILE --race N");
    }
    for (CLI::App* command : {list, settle, voiding, rebuild}) {
        if (command->parsed()) {
            a.command = command->get_name();
        }
    }
    return a;
}

// Only --force lets settle or void change a bet that is already settled.
book::IfSettled ifSettled(const BookArguments& a) {
    return a.force ? book::IfSettled::Change : book::IfSettled::Refuse;
}

// Why the scratchings cannot settle a bet, with the exit code that says so.
struct ScratchingsFailure {
    int code;
    std::string reason;
};

// The scratchings of the card given with --card for the bet's legs, or why there are none.
std::variant<std::vector<LegScratchings>, ScratchingsFailure> cardScratchingsFor(const BookArguments& a,
                                                                                 int legs) {
    // --card and --race must come together; having neither means the card adds no scratchings,
    // which gives an empty list.
    if (a.card.empty() != a.race.empty()) {
        return ScratchingsFailure{Malformed,
                                  a.race.empty() ? "--card needs --race N" : "--race needs --card FILE"};
    }
    if (a.card.empty()) {
        return std::vector<LegScratchings>{};
    }
    const auto race = parseRaceOption(a.race);
    if (const auto* error = std::get_if<UsageError>(&race)) {
        return ScratchingsFailure{Malformed, error->reason};
    }
    try {
        // legRaces takes the `legs` races from race N on. A race missing from the card refuses the
        // settling, while a card that cannot be read, or breaks a rule, is malformed input.
        auto races = legRaces(readRaceCard(a.card), std::get<int>(race), legs);
        if (const auto* refusal = std::get_if<std::string>(&races)) {
            return ScratchingsFailure{Refused, *refusal};
        }
        return cardScratchings(std::get<std::vector<Race>>(races));
    } catch (const CardError& error) {
        return ScratchingsFailure{Malformed, error.what()};
    }
}

// The scratchings for the bet: the card's, with those given over them; or why they do not fit it.
// None for a bet not in the book, which settling then refuses.
std::variant<std::vector<LegScratchings>, ScratchingsFailure>
scratchingsFor(book::Book& book, std::int64_t id, const BookArguments& a) {
    const std::optional<PlacedBet> placed = book.placedBet(id);
    if (!placed) {
        return std::vector<LegScratchings>{};
    }
    // The leg count comes from the recorded bet's type, so the card's races and the given
    // scratchings are checked against the bet as it was placed.
    const int legs = legsOf(placed->bet.type);
    const auto fromCard = cardScratchingsFor(a, legs);
    if (const auto* failure = std::get_if<ScratchingsFailure>(&fromCard)) {
        return *failure;
    }
    const auto given = parseScratchings(a.scratched, a.substitute, legs);
    if (const auto* error = std::get_if<PayoffError>(&given)) {
        return ScratchingsFailure{Malformed, error->text};
    }
    const std::vector<LegScratchings> scratchings = mergedScratchings(
        std::get<std::vector<LegScratchings>>(fromCard), std::get<std::vector<LegScratchings>>(given));
    // The merged scratchings are checked against the tickets the book keeps for the bet, so a
    // scratched runner the bet holds must have a known substitute.
    if (const auto problem = scratchingsProblem(placed->split.tickets, scratchings)) {
        return ScratchingsFailure{Malformed, *problem};
    }
    return scratchings;
}

// Settles the bet with the return its tickets pay for the result and dividends, after the
// scratchings.
int settle(book::Book& book, std::int64_t id, const BookArguments& a, std::ostream& out, std::ostream& err) {
    // The scratchings are worked out before settleByResult is called, so a failure here leaves the
    // book as it was.
    const auto scratchings = scratchingsFor(book, id, a);
    if (const auto* failure = std::get_if<ScratchingsFailure>(&scratchings)) {
        err << "norq-bet: " << failure->reason << '\n';
        return failure->code;
    }
    if (const auto refused =
            book::settleByResult(book, id, a.result, a.dividend,
                                 std::get<std::vector<LegScratchings>>(scratchings), ifSettled(a))) {
        // A dividend that is empty, or only spaces and tabs, gets the option's name in front of
        // the message, so the user knows which value is missing.
        const bool blank = a.dividend.find_first_not_of(" \t") == std::string::npos;
        err << "norq-bet: " << (blank ? "--dividend: " : "") << refused->text << '\n';
        // A return too large to count is refused; the rest is a result or dividend that is not one.
        return refused->kind == PayoffErrorKind::TooLarge ? Refused : Malformed;
    }
    // A successful settling leaves the entry in the book with its return, so find and returned are
    // dereferenced without checks.
    const book::Entry entry = *book.find(id);
    return finish("bet " + std::to_string(id) + " settled: return " + book::moneyText(*entry.returned) +
                      ", profit " + book::moneyText(*entry.profit()) + "\n",
                  out, err, Done);
}

} // namespace

bool isBookCommand(const std::vector<std::string>& args) {
    // Only the first position is checked for --book. "--book FILE" uses two arguments and
    // "--book=FILE" one, so ["--book", "b.sqlite", "book", "list"] reaches index 2 and is a book
    // command; --book in any other place is not.
    std::size_t i = 0;
    if (i < args.size() && args[i] == "--book") {
        i += 2;
    } else if (i < args.size() && args[i].starts_with("--book=")) {
        i += 1;
    }
    return i < args.size() && args[i] == "book";
}

std::variant<long long, std::string> recordBet(const PlacedBet& bet, const std::string& path,
                                               std::optional<double> chance) {
    try {
        // The book is opened for each record and closed when `book` goes out of scope; a BookError
        // becomes its text and nothing is recorded.
        book::Book book(bookPath(path));
        return static_cast<long long>(book.record(bet, chance));
    } catch (const book::BookError& error) {
        return std::string(error.what());
    }
}

int bookMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto parsed = parseBookArguments(args);
    if (auto* reason = std::get_if<std::string>(&parsed)) {
        err << "norq-bet: " << *reason << '\n' << BookUsage;
        return Malformed;
    }
    const BookArguments& a = std::get<BookArguments>(parsed);
    std::optional<std::int64_t> id;
    // The bet number is checked before the book is opened, so a bad number exits as Malformed
    // without touching the book.
    if (a.command != "list") {
        id = parseId(a.id);
        if (!id) {
            err << "norq-bet: '" << a.id << "' is not a bet number\n" << BookUsage;
            return Malformed;
        }
    }
    try {
        book::Book book(bookPath(a.path));
        if (a.command == "list") {
            book::Filter filter;
            filter.includeVoid = a.all;
            return finish(listText(book.list(filter), a.format), out, err, Done);
        }
        if (a.command == "settle") {
            return settle(book, *id, a, out, err);
        }
        if (a.command == "rebuild") {
            return rebuildBet(book, *id, a.card, a.race, out, err);
        }
        // parseBookArguments leaves void as the only command that reaches this line.
        book.markVoid(*id, ifSettled(a));
        return finish("bet " + std::to_string(*id) + " void\n", out, err, Done);
    } catch (const book::BookError& error) {
        // Any BookError ends the command as Refused. When the bet is already settled, a hint to
        // give --force follows, worded for settle or else for void.
        err << "norq-bet: " << error.what();
        if (error.kind() == book::BookError::Kind::Settled) {
            err << ": give --force to " << (a.command == "settle" ? "settle it again" : "void it");
        }
        err << '\n';
        return Refused;
    }
}

} // namespace norq::cli
