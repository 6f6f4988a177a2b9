// norq-bet --card FILE --race N: the legs' races refused as the card has them, the chances in the
// JSON and nothing else changed, and the chance kept in the bet book.
#include "clirun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using norq::test::Outcome;
using norq::test::run;
using Json = nlohmann::json;

namespace {

// Prices whose chances are exact in binary: race 3 gives .5, .25 and .25 (4 is scratched), race 4
// .5 and .5, race 5 .25 each; race 6 has a runner without a price, so its chances are unknown.
constexpr const char* Card = "meeting,race,number,name,price,scratched\n"
                             "MR,3,1,Ace,2,\nMR,3,2,Bee,4,\nMR,3,3,Cee,4,\nMR,3,4,Dee,8,yes\n"
                             "MR,4,1,Eel,2,\nMR,4,2,Fox,2,\nMR,4,7,Gnu,4,yes\n"
                             "MR,5,1,Hen,4,\nMR,5,2,Ivy,4,\nMR,5,3,Jay,4,\nMR,5,4,Kit,4,\n"
                             "MR,6,1,Lux,2,\nMR,6,2,Moa,,\n";

class CardBet : public testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("norq-cardbet-" + std::to_string(::getpid()));
    std::string card = (dir / "card.csv").string();
    std::string book = (dir / "bets.sqlite").string();
    void SetUp() override {
        std::filesystem::create_directories(dir);
        std::ofstream(card) << Card;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::vector<std::string> treble(std::vector<std::string> args, const std::string& leg2 = "1*,2") const {
        args.insert(args.end(), {"--card", card, "--race", "3", "--treble", "1*,2", leg2, "1,2*,3"});
        return args;
    }
};

// One line on standard error with its exit code; a refused or malformed bet is never recorded.
TEST_F(CardBet, RefusesWhatTheCardDoesNotRun) {
    const std::string bad = (dir / "bad.csv").string();
    std::ofstream(bad) << "race,number,name\n3,25,Zed\n";
    const std::string badMessage = run({"card", bad}).err;
    ASSERT_TRUE(badMessage.starts_with("norq-bet: " + bad + " line 2: ")) << badMessage;
    const std::vector<std::string> quaddie = {"1*,2", "1*,2", "1*,2", "1*,2"};
    struct Case {
        int code;
        std::string message;
        std::vector<std::string> args;
    };
    const std::vector<Case> cases = {
        {1, "race 7 is not on the card", {"--card", card, "--race", "4", "1*,2", "1*,2", "1*,2", "1*,2"}},
        {1, "runner 7 of leg 2 (race 4) is scratched", treble({}, "1*,7")},
        {1, "race 4 has no runner 19", treble({}, "1*,19")},
        {2, "--card needs --race N", {"--card", card, "1*,2", "1*,2", "1*,2", "1*,2"}},
        {2, "--race needs --card FILE", {"--race", "3", "1*,2", "1*,2", "1*,2", "1*,2"}},
        {2,
         "--race: '100' is not a race number 1 to 99",
         {"--card", card, "--race", "100", "1*", "1*", "1*", "1*"}},
        {2,
         badMessage.substr(10, badMessage.size() - 11),
         {"--card", bad, "--race", "3", "1*", "1*", "1*", "1*"}},
    };
    for (const Case& c : cases) {
        auto args = c.args;
        args.insert(args.begin(), {"--record", "--book", book, "--stake", "20"});
        const Outcome r = run(args);
        EXPECT_EQ(r.code, c.code) << c.message;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "norq-bet: " + c.message);
        EXPECT_FALSE(std::filesystem::exists(book)) << c.message;
    }
}

// The card adds its keys to the JSON and changes nothing else, nor the text; the chance is the sum
// over the covered combinations (1 - .25 x .5 x .5 of the Vexter split with these prices: .75 x 1 x
// .75 of them all, less the .25 x .5 x .5 without a Top Rater), and unknown, never 0, without prices.
TEST_F(CardBet, JsonGainsTheCardsFiguresAndNothingElse) {
    const Outcome plain = run(treble({"--meeting", "MR", "--stake", "20"}));
    ASSERT_EQ(plain.code, 0) << plain.err;
    std::vector<std::string> bare = {"--meeting", "MR",   "--stake", "20",
                                     "--treble",  "1*,2", "1*,2",    "1,2*,3"};
    EXPECT_EQ(run(bare).out, plain.out);
    const Outcome carded = run(treble({"--format", "json", "--stake", "20"}));
    ASSERT_EQ(carded.code, 0) << carded.err;
    Json doc = Json::parse(carded.out);
    EXPECT_EQ(doc["card"], Json::parse(R"({"file": ")" + card + R"(", "races": [3, 4, 5]})"));
    const Json& leg = doc["settings"]["legs"][0];
    EXPECT_EQ(leg["race"], 3);
    EXPECT_EQ(leg["names"], Json::parse(R"(["Ace", "Bee"])"));
    EXPECT_EQ(leg["prices"], Json::parse("[2.0, 4.0]"));
    EXPECT_EQ(leg["chances"], Json::parse("[0.5, 0.25]"));
    EXPECT_EQ(doc["chance"], 0.5);
    double sum = 0.0;
    for (const Json& ticket : doc["tickets"]) {
        sum += ticket["chance"].get<double>();
    }
    EXPECT_DOUBLE_EQ(sum, 0.5);

    // Without the card's keys it is the document of the same bet without a card.
    doc.erase("card");
    doc.erase("chance");
    for (Json& l : doc["settings"]["legs"]) {
        for (const char* key : {"race", "names", "prices", "chances"}) {
            l.erase(key);
        }
    }
    for (Json& ticket : doc["tickets"]) {
        ticket.erase("chance");
    }
    bare.insert(bare.begin(), {"--format", "json"});
    EXPECT_EQ(doc, Json::parse(run(bare).out));

    const Outcome unknown = run({"--format", "json", "--forecast", "--all-ways", "--card", card, "--race",
                                 "3", "1", "1", "1", "1,2"});
    ASSERT_EQ(unknown.code, 0) << unknown.err;
    const Json forecast = Json::parse(unknown.out);
    EXPECT_TRUE(forecast.contains("chance") && forecast["chance"].is_null()) << forecast["chance"];
    EXPECT_EQ(forecast["settings"]["legs"][3]["chances"], Json::parse("[null, null]"));
    EXPECT_EQ(forecast["settings"]["legs"][3]["prices"], Json::parse("[2.0, null]"));
}

// Settling a bet placed before its runner was scratched: Gnu (7 of race 4) counts as the shortest
// price left, Eel (1, on a tie with Fox), which ticket 1 (1/1,7/1,2,3) holds already; what the punter
// gives wins over the card. The book settles it the same way.
TEST_F(CardBet, SettlingCountsTheCardsSubstitutes) {
    const Outcome card1 =
        run(treble({"--meeting", "MR", "--stake", "20", "--result", "1/1/2", "--dividend", "10"}, "1*,7"));
    ASSERT_EQ(card1.code, 0) << card1.err;
    EXPECT_TRUE(card1.out.ends_with("1/1/2: ticket 1, 200.00% x2 of $10.00 = $40.00 (1 for 7 in leg 2)\n"
                                    "return: $40.00\n"))
        << card1.out;
    const Outcome given = run(treble(
        {"--meeting", "MR", "--stake", "20", "--result", "1/2/2", "--dividend", "10", "--substitute", "2:2"},
        "1*,7"));
    EXPECT_TRUE(given.out.ends_with("1/2/2: ticket 1, 200.00% of $10.00 = $20.00 (2 for 7 in leg 2)\n"
                                    "return: $20.00\n"))
        << given.out;
    const Outcome ran = run(treble({"--meeting", "MR", "--stake", "20", "--result", "1/7/2"}, "1*,7"));
    EXPECT_EQ(ran.code, 2);
    EXPECT_TRUE(ran.err.starts_with("norq-bet: leg 2 of the result: runner 7 is scratched\n")) << ran.err;

    ASSERT_EQ(run({"--record", "--book", book, "--meeting", "MR", "--treble", "--stake", "20", "1*,2", "1*,7",
                   "1,2*,3"})
                  .code,
              0);
    const std::vector<std::string> settle = {"--book",   book,    "book",       "settle", "1",
                                             "--result", "1/1/2", "--dividend", "10"};
    auto withCard = settle;
    withCard.insert(withCard.end(), {"--card", card, "--race", "3"});
    const Outcome settled = run(withCard);
    EXPECT_EQ(settled.out, "bet 1 settled: return $40.00, profit $20.00\n") << settled.err;
    const Outcome missing = run({"--book", book, "book", "settle", "1", "--result", "1/1/2", "--dividend",
                                 "10", "--card", card, "--race", "5", "--force"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "norq-bet: race 7 is not on the card\n");
    auto noRace = settle;
    noRace.insert(noRace.end(), {"--card", card, "--force"});
    EXPECT_EQ(run(noRace).err, "norq-bet: --card needs --race N\n");
}

// Before the race: a line per ticket the card's scratchings change, the combinations now paid twice,
// and in the JSON the tickets' runners and units and the chance before and after (Fox for Gnu puts
// 2/2 on ticket 1 and 3: .375 + .09375 + .03125).
TEST_F(CardBet, ScratchingsReportTheChangedTicketsAndTheChance) {
    const Outcome text = run(treble({"--meeting", "MR", "--stake", "20", "--scratchings"}, "1*,7"));
    ASSERT_EQ(text.code, 0) << text.err;
    EXPECT_TRUE(text.out.ends_with("MR-TL-00002.0-F/2/7/2/\n"
                                   "ticket 1: leg 2 runner 7 (Gnu) scratched, substitute 1 (Eel) held twice\n"
                                   "ticket 3: leg 2 runner 7 (Gnu) scratched, substitute 1 (Eel)\n"
                                   "paid twice: 4 combinations\n"))
        << text.out;
    const Outcome json =
        run(treble({"--format", "json", "--stake", "20", "--scratchings", "--substitute", "2:2"}, "1*,7"));
    ASSERT_EQ(json.code, 0) << json.err;
    EXPECT_EQ(Json::parse(json.out)["scratchings"],
              Json::parse(R"({"substitutes": [{"leg": 2, "scratched": 7, "substitute": 2}],
                              "tickets": [{"ticket": 1, "legs": [[1], [1, 2], [1, 2, 3]],
                                           "units": [[1], [1, 1], [1, 1, 1]]},
                                          {"ticket": 3, "legs": [[2], [2], [2]], "units": [[1], [1], [1]]}],
                              "paid_twice": 0, "chance_before": 0.28125, "chance_after": 0.5})"));
}

// A bet rebuilt over the runners the card has left is the bet placed anew with them, recorded with
// its chance; the old one stays open with a note. A rule no longer met is the builder's refusal.
TEST_F(CardBet, RebuildRecordsTheBetOverTheRunnersLeft) {
    const std::vector<std::string> placed = {"--record", "--book",  book, "--treble", "--meeting",
                                             "MR",       "--stake", "20", "1*,2",     "1*,2,7"};
    auto first = placed;
    first.push_back("1,2*,3");
    ASSERT_EQ(run(first).code, 0);
    const Outcome rebuilt = run({"--book", book, "book", "rebuild", "1", "--card", card, "--race", "3"});
    ASSERT_EQ(rebuilt.code, 0) << rebuilt.err;
    EXPECT_EQ(rebuilt.out, run(treble({"--meeting", "MR", "--stake", "20"})).out);
    EXPECT_EQ(rebuilt.err, "norq-bet: recorded as bet 2\n");
    const Json listed = Json::parse(run({"--book", book, "book", "list", "--format", "json"}).out);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]["chance"], 0.5);
    EXPECT_EQ(listed[1]["id"], 1);
    EXPECT_EQ(listed[1]["status"], "open");
    EXPECT_EQ(listed[1]["note"], "rebuilt as bet 2");

    ASSERT_EQ(run({"--record", "--book", book, "--treble", "--meeting", "MR", "--stake", "20", "1*,2", "1,7*",
                   "1,2*,3"})
                  .code,
              0);
    const Outcome refused = run({"--book", book, "book", "rebuild", "3", "--card", card, "--race", "3"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "norq-bet: You have NOT selected a TOP RATER in Leg/s [ 2 ] PLEASE TRY AGAIN!\n");
    EXPECT_EQ(Json::parse(run({"--book", book, "book", "list", "--format", "json"}).out).size(), 3u);
}

// A bet recorded with a card keeps its chance in the book as it was then.
TEST_F(CardBet, RecordKeepsTheChanceInTheBook) {
    const Outcome recorded = run(treble({"--record", "--book", book, "--format", "json", "--stake", "20"}));
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    const Json listed = Json::parse(run({"--book", book, "book", "list", "--format", "json"}).out);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["chance"], Json::parse(recorded.out)["chance"]);
    EXPECT_TRUE(run({"--book", book, "book", "list", "--format", "csv"}).out.ends_with(",0.5,\r\n"));
}

} // namespace
