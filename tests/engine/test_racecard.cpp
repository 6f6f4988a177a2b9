// The race card reader: the same card as JSON and as CSV, and a table of broken cards, each
// refused whole with its place and rule.
#include "engine/racecard.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace norq;

namespace {

// The races come as 6 then 5, and race 5's runners as 3 then 1, yet the test finds race 5 and
// runner 1 first, so both are sorted on reading. The unknown key "extra" is passed over, a null
// price leaves none, and the whole number 4 is taken as a price.
constexpr std::string_view JsonCard = R"({
  "meeting": "MR", "date": "2026-12-12",
  "races": [
    {"race": 6, "runners": [{"number": 7, "name": "Golden Wattle", "price": 4.4, "scratched": true},
                            {"number": 1, "name": "Copper Coast", "price": null}]},
    {"race": 5, "name": "Quaddie Leg 1 Handicap", "substitute": 3, "extra": [1e10],
     "runners": [{"number": 3, "name": "Harbour Lights", "price": 2.8, "scratched": false},
                 {"number": 1, "name": "Silent Knight \u00e9", "price": 4}]}
  ]
})";

// The same card; columns in another order, an unknown one, quoting, LF and CRLF line ends.
constexpr std::string_view CsvCard =
    "\xEF\xBB\xBFnumber,Race,name,scratched,price,notes,meeting,substitute\r\n"
    "7,6,Golden Wattle,YES,4.4,,MR,\n"
    "1,6,\"Copper Coast\",,,\"a, b\",,\r\n"
    "3,5,Harbour Lights,no,2.8,,MR,3\n"
    "1,5,Silent Knight \xC3\xA9,0,4,,,\n";

// Both cards go through here under the name "card", which has no extension, so JSON or CSV is told
// from the text itself. The "[]" case below draws a CSV column message: text not opening with "{"
// is read as CSV.
RaceCard parsed(std::string_view text) {
    return parseRaceCard(text, "card");
}

// Returns the CardError's message, or "accepted" when the card parses, so a broken card that gets
// through fails the prefix check. Any other exception escapes and fails the test.
std::string refusal(std::string_view text, const std::string& file) {
    try {
        parseRaceCard(text, file);
    } catch (const CardError& error) {
        return error.what();
    }
    return "accepted";
}

} // namespace

TEST(RaceCard, ReadsJsonAndCsvAlikeInRaceAndNumberOrder) {
    const RaceCard json = parsed(JsonCard);
    EXPECT_EQ(json.meeting, "MR");
    EXPECT_EQ(json.date, "2026-12-12");
    ASSERT_EQ(json.races.size(), 2U);
    const Race& five = *json.race(5);
    EXPECT_EQ(five.name, "Quaddie Leg 1 Handicap");
    EXPECT_EQ(five.substitute, 3);
    EXPECT_EQ(five.runners.front().name, "Silent Knight \xC3\xA9");
    EXPECT_EQ(five.runners.front().price, 4.0);
    // field() still lists the scratched runner 7, and scratched() lists only it.
    EXPECT_EQ(json.race(6)->field(), runnerSet({1, 7}));
    EXPECT_EQ(json.race(6)->scratched(), runnerSet({7}));
    EXPECT_EQ(json.race(6)->runner(1)->price, std::nullopt);
    EXPECT_EQ(json.race(7), nullptr);
    EXPECT_EQ(five.runner(2), nullptr);

    // In the CSV the meeting is on two rows and empty on the rest, and race 5's substitute is on
    // one row only. scratched is spelt YES, no, 0 or left empty. An empty price gives no price.
    // All of it must come out as the JSON card does.
    RaceCard csv = parsed(CsvCard);
    csv.races[0].name = five.name; // a CSV card names no races
    csv.date = json.date;          // nor its date
    EXPECT_EQ(csv, json);
}

TEST(RaceCard, RefusesACardThatBreaksARuleWithItsPlace) {
    // The first runner, number 1 named A, is valid. So the runner spliced in at %s is runners[1]
    // in the messages, and giving it number 1 makes it a duplicate.
    const std::string runner = R"({"races": [{"race": 5, "runners": [{"number": 1, "name": "A"}, %s]}]})";
    const auto withRunner = [&](const std::string& fields) {
        std::string text = runner;
        return text.replace(text.find("%s"), 2, "{" + fields + "}");
    };
    const std::string csvHeader = "race,number,name,price,scratched\n5,1,A,3,\n";
    // Each message starts with the file name, then a line for CSV rows and JSON syntax, or a path
    // such as races[0].runners[1] for JSON values. A price that is not a number is quoted. An
    // out-of-range price such as 1e400 or 10000.5 is written bare, as given. NaN fails as JSON
    // syntax.
    const struct {
        std::string file;
        std::string text;
        std::string message;
    } cases[] = {
        {"card.json", "{\"races\": [\n{\"race\": 5,\n",
         "card.json line 3: not valid JSON: syntax error while"},
        {"card.json", withRunner(R"("number": 2, "name": "B", "price": NaN)"),
         "card.json line 1: not valid JSON: syntax error"},
        {"card.json", R"({"races": {}})", "card.json: races {} is not a list"},
        {"card.json", R"([])", "card.json line 1: the column race is missing"}, // not JSON: no "{"
        {"card.json", R"({"races": [{"race": "5", "runners": []}]})",
         "card.json races[0]: race \"5\" is not a whole number"},
        {"card.json", R"({"races": [{"race": 5}]})", "card.json races[0]: runners is missing"},
        {"card.json", R"({"races": [{"race": 5, "runners": [7]}]})",
         "card.json races[0].runners[0]: the runner is not a JSON object"},
        {"card.json", withRunner(R"("number": 2, "name": 7)"),
         "card.json races[0].runners[1]: name 7 is not text"},
        {"card.json", withRunner(R"("number": 2, "name": "B", "scratched": "yes")"),
         "card.json races[0].runners[1]: scratched \"yes\" is not true or false"},
        {"card.json", withRunner(R"("number": 2, "name": "B", "price": "4.2")"),
         "card.json races[0].runners[1]: price \"4.2\" is not a number"},
        {"card.json", withRunner(R"("number": 2, "name": "B", "price": 3, "price": 4)"),
         "card.json races[0].runners[1]: price is given twice"},
        {"card.json", withRunner(R"("number": 25, "name": "B")"),
         "card.json races[0].runners[1]: number 25 is not 1 to 24"},
        {"card.json", withRunner(R"("number": 1, "name": "B")"),
         "card.json races[0].runners[1]: runner 1 is in race 5 twice"},
        {"card.json", withRunner(R"("number": 2, "name": "B", "price": 1)"),
         "card.json races[0].runners[1]: price 1 is not above 1 and at most 10,000"},
        {"card.json", withRunner(R"("number": 2, "name": "B", "price": 1e400)"),
         "card.json races[0].runners[1]: price 1e400 is not above 1 and at most 10,000"},
        {"card.json", withRunner(R"("number": 2, "name": "B\u0007")"),
         "card.json races[0].runners[1]: name has a control character"},
        {"card.json", withRunner(R"("number": 2, "name": ")" + std::string(61, 'x') + "\""),
         "card.json races[0].runners[1]: name is longer than 60 characters"},
        {"card.json",
         R"({"races": [{"race": 5, "runners": [{"number": 1, "name": "A"}]}, {"race": 5, "runners": []}]})",
         "card.json races[1]: race 5 is on the card twice"},
        {"card.json", R"({"races": [{"race": 100, "runners": []}]})",
         "card.json races[0]: race 100 is not 1 to 99"},
        {"card.json", R"({"races": [{"race": 5, "substitute": 4, "runners": [{"number": 1, "name": "A"}]}]})",
         "card.json races[0]: substitute 4 is not a runner of race 5"},
        {"card.json", R"({"races": [{"race": 5, "runners": []}]})",
         "card.json races[0]: race 5 has no runners"},
        {"card.json", R"({"races": []})", "card.json: the card has no races"},
        {"card.csv", csvHeader + "5,2,B,\"4,2\",\n", "card.csv line 3: price \"4,2\" is not a number"},
        {"card.csv", csvHeader + "5,2,B,0,\n", "card.csv line 3: price 0 is not above 1 and at most 10,000"},
        {"card.csv", csvHeader + "\n5,2,B,-3,\n",
         "card.csv line 4: price -3 is not above 1 and at most 10,000"},
        {"card.csv", csvHeader + "5,2,B,NaN,\n", "card.csv line 3: price \"NaN\" is not a number"},
        {"card.csv", csvHeader + "5,2,B,1e400,\n",
         "card.csv line 3: price 1e400 is not above 1 and at most 10,000"},
        {"card.csv", csvHeader + "5,2,B,10000.5,\n",
         "card.csv line 3: price 10000.5 is not above 1 and at most 10,000"},
        {"card.csv", csvHeader + "5,1,B,,\n", "card.csv line 3: runner 1 is in race 5 twice"},
        {"card.csv", csvHeader + "5,2,B,,maybe\n",
         "card.csv line 3: scratched \"maybe\" is not yes, no, true, false, 1 or 0"},
        {"card.csv", csvHeader + "5,2,\"B\x01\",,\n", "card.csv line 3: name has a control character"},
        {"card.csv", csvHeader + "5,2,,,\n", "card.csv line 3: name is empty"},
        {"card.csv", csvHeader + "5,x,B,,\n", "card.csv line 3: number x is not a whole number"},
        {"card.csv", csvHeader + "5,2,B\n", "card.csv line 3: 3 fields where the header has 5"},
        {"card.csv", csvHeader + "5,2,\"B,\n", "card.csv line 3: a quoted field is not closed"},
        {"card.csv", csvHeader + "5,2,B\xC3\x28,,\n", "card.csv line 3: the file is not UTF-8 text"},
        {"card.csv", "race,name,price\n5,A,3\n", "card.csv line 1: the column number is missing"},
        {"card.csv", "race,number,name,Race\n", "card.csv line 1: the column race is given twice"},
        {"card.csv", "race,number,name,meeting\n5,1,A,MR\n6,1,B,BR\n",
         "card.csv line 3: meeting \"BR\" differs from meeting \"MR\" given before"},
        {"card.csv", "race,number,name\n", "card.csv: the card has no races"},
        {"card.csv", std::string(MaxCardBytes + 1, ' '), "card.csv: the file is larger than 1 MiB"},
    };
    // Only a prefix is compared, because JSON syntax messages go on past the text given. On
    // failure the card and the whole message are printed.
    for (const auto& c : cases) {
        const std::string message = refusal(c.text, c.file);
        EXPECT_TRUE(message.starts_with(c.message)) << c.text << "\n" << message;
    }
}

TEST(RaceCard, ReadsAFileNoLargerThanOneMebibyte) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("racecard-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string small = (dir / "small.csv").string();
    const std::string large = (dir / "large.csv").string();
    std::string text = "race,number,name\n5,1,A\n";
    // Padding with newlines makes the small file exactly MaxCardBytes long, the largest size
    // accepted. The large one is over twice that.
    std::ofstream(small) << text << std::string(MaxCardBytes - text.size(), '\n');
    std::ofstream(large) << text << std::string(2 * MaxCardBytes, '\n');
    EXPECT_EQ(readRaceCard(small).races.size(), 1U);
    EXPECT_THROW(
        {
            try {
                readRaceCard(large);
            } catch (const CardError& e) {
                // The message names the path as passed in. Rethrowing lets EXPECT_THROW see the
                // CardError.
                EXPECT_EQ(std::string(e.what()), large + ": the file is larger than 1 MiB");
                throw;
            }
        },
        CardError);
    std::filesystem::remove_all(dir);
    // Once the directory is removed, a file that cannot be opened is also refused with CardError.
    EXPECT_THROW(readRaceCard(small), CardError);
}

TEST(RaceCard, GivesTheLegsRacesAndRefusesMarkedRunnersThatCannotRun) {
    const RaceCard card = parsed(JsonCard);
    // The card holds races 5 and 6, so three legs from race 5 would need race 7, and legRaces
    // gives the refusal text instead.
    EXPECT_EQ(std::get<std::string>(legRaces(card, 5, 3)), "race 7 is not on the card");
    const auto races = std::get<std::vector<Race>>(legRaces(card, 5, 2));
    ASSERT_EQ(races.size(), 2U);
    EXPECT_EQ(races[1].number, 6);
    // legs[k] is run on races[k]. Leg 1 marks runners 1 and 3 of race 5 and leg 2 marks runner 1
    // of race 6, all running, so there is no refusal.
    std::vector<Leg> legs(2);
    legs[0].mark(1);
    legs[0].mark(3);
    legs[1].mark(1);
    EXPECT_EQ(markedRunnerRefusal(races, legs), std::nullopt);
    legs[1].mark(7);
    EXPECT_EQ(markedRunnerRefusal(races, legs), "runner 7 of leg 2 (race 6) is scratched");
    EXPECT_EQ(scratchedMarks(races, legs), (std::vector<ScratchedMark>{{2, 7, "Golden Wattle"}}));
    // Runner 19 is not in race 5. That refusal is the one returned, though the scratched 7 is
    // still marked in leg 2.
    legs[0].mark(19);
    EXPECT_EQ(markedRunnerRefusal(races, legs), "race 5 has no runner 19");
}

TEST(RaceCard, ReadsTheSameUnderACommaDecimalLocale) {
    const RaceCard before = parsed(JsonCard);
    // The card is first read in the C locale as the reference. If the comma-decimal locale is
    // missing, setlocale leaves the locale as it was and the test is skipped.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    }
    const RaceCard json = parsed(JsonCard);
    const RaceCard csv = parsed(CsvCard);
    // The checks run once the C locale is back. 2.8 is a CSV price that a reader going by the
    // locale's decimal point would misread.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(json, before);
    EXPECT_EQ(csv.race(5)->runner(3)->price, 2.8);
}
