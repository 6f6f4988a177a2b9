// norq-bet suggest: refusals and exit codes, and the suggested legs fed back to norq-bet --stake
// giving the same bet-slip lines, with the JSON figures checked against the card's chances.
#include "clirun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using norq::test::Outcome;
using norq::test::run;

namespace {

// Race 5 has runner 2 scratched, race 6 runner 7; race 9 has a runner without a price.
constexpr std::string_view Card = R"({"meeting": "MR", "races": [
  {"race": 5, "runners": [{"number": 1, "name": "Silent Knight", "price": 4.2},
    {"number": 2, "name": "Bold Venture", "price": 11, "scratched": true},
    {"number": 3, "name": "Harbour Lights", "price": 2.8}, {"number": 4, "name": "Red Tempest", "price": 7.5}]},
  {"race": 6, "runners": [{"number": 1, "name": "Copper Coast", "price": 3.6},
    {"number": 2, "name": "Winter Solstice", "price": 5}, {"number": 3, "name": "Lucky Strike", "price": 6.5},
    {"number": 7, "name": "Golden Wattle", "price": 4.4, "scratched": true}]},
  {"race": 7, "runners": [{"number": 1, "name": "Dancing Queen", "price": 2.4},
    {"number": 2, "name": "Star Gazer", "price": 4.8}, {"number": 4, "name": "River Song", "price": 8}]},
  {"race": 8, "runners": [{"number": 1, "name": "Thunder Road", "price": 3.2},
    {"number": 2, "name": "Blue Horizon", "price": 4}, {"number": 6, "name": "Desert Rose", "price": 6}]},
  {"race": 9, "runners": [{"number": 1, "name": "Iron Duke", "price": 2}, {"number": 2, "name": "First Light"}]}
]})";

// Splits text at each newline, dropping the newline itself; a trailing newline adds no empty last
// element, and empty text gives an empty vector.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

// Takes a by value so the caller's list is left alone; used to build argument lists such as
// {"suggest"} followed by a row's own arguments.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each test gets a folder in the temporary directory with the card written into it; SetUp creates
// the folder and TearDown removes it whole.
class SuggestCommand : public testing::Test {
protected:
    // The process id keeps test processes running at once apart, while tests in one process reuse
    // the name because TearDown empties it before the next SetUp.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("norq-suggest-" + std::to_string(::getpid()));
    std::string card;
    void SetUp() override {
        std::filesystem::create_directories(dir);
        card = write("card.json", std::string(Card));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete before the path is handed to the program.
    std::string write(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        std::ofstream(path) << text;
        return path;
    }
};

// Rows with code 2 concern the arguments or a card that cannot be read; rows with code 1 concern
// the races, runners or budget the card holds.
TEST_F(SuggestCommand, RefusesWithTheExitCodeOfItsFault) {
    // Runners given as a number instead of a list; the refusal for it starts with the file's path.
    const std::string broken = write("broken.json", R"({"races": [{"race": 5, "runners": 3}]})");
    struct Row {
        std::vector<std::string> args;
        int code;
        std::string err; // what standard error starts with
    };
    // Race 7 as a Quaddie needs races 7 to 10, but the card ends at 9; as a treble it needs 7, 8
    // and 9, and race 9's unpriced runner leaves its chances unknown.
    const std::vector<Row> rows = {
        {{"--race", "5", "--budget", "40"}, 2, "norq-bet: suggest needs --card FILE"},
        {{"--card", card, "--budget", "40"}, 2, "norq-bet: suggest needs --card FILE"},
        {{"--card", card, "--race", "5"}, 2, "norq-bet: suggest needs --card FILE"},
        {{"--card", card, "--race", "5", "--budget", "12.5"}, 2, "norq-bet: --budget: '12.5' is not"},
        {{"--card", card, "--race", "5", "--budget", "9", "--min-flexi=0"}, 2, "norq-bet: --min-flexi: '0'"},
        {{"--card", card, "--race", "5", "--budget", "9", "--all-ways", "--structures"},
         2,
         "norq-bet: --all-ways"},
        {{"--card", card, "--race", "5", "--budget", "9", "1", "2"},
         2,
         "norq-bet: a Quaddie takes 4 legs, not 2"},
        {{"--card", card, "--race", "5", "--budget", "9", "1,3*", "1", "1", "1"},
         2,
         "norq-bet: leg 1: the sugg"},
        {{"--card", broken, "--race", "5", "--budget", "9"}, 2, "norq-bet: " + broken},
        {{"--card", card, "--race", "7", "--budget", "9"}, 1, "norq-bet: race 10 is not on the card\n"},
        {{"--card", card, "--race", "7", "--budget", "9", "--treble"},
         1,
         "norq-bet: the chances of race 9 are"},
        {{"--card", card, "--race", "5", "--budget", "9", "1,2", "", "", ""},
         1,
         "norq-bet: runner 2 of leg 1 (race 5) is scratched\n"},
        {{"--card", card, "--race", "5", "--budget", "9", "1", "19", "", ""},
         1,
         "norq-bet: race 6 has no runner 19\n"},
        {{"--card", card, "--race", "5", "--budget", "3", "--min-flexi", "50"},
         1,
         "norq-bet: no bet of this kind fits $3 at a flexi of at least 50.00%; the smallest is $"},
    };
    for (const Row& row : rows) {
        const Outcome outcome = run(concat({"suggest"}, row.args));
        SCOPED_TRACE(outcome.err);
        EXPECT_EQ(outcome.code, row.code);
        // Only a prefix is compared, so a row ending in a newline pins the whole message and a
        // shorter one only its start.
        EXPECT_TRUE(outcome.err.starts_with(row.err));
        EXPECT_EQ(outcome.out, "");
    }
    // The smallest budget named is one that a bet fits, and a dollar less is still refused.
    const std::string refusal =
        run({"suggest", "--card", card, "--race", "5", "--budget", "3", "--min-flexi", "50"}).err;
    // The refusal ends in "$N\n": with '$' at index p and size p+4 for "$12\n", the substring
    // starts at p+1 and has length 2, giving "12".
    const std::string smallest =
        refusal.substr(refusal.rfind('$') + 1, refusal.size() - refusal.rfind('$') - 2);
    const auto at = [&](long long budget) {
        return run({"suggest", "--card", card, "--race", "5", "--budget", std::to_string(budget),
                    "--min-flexi", "50"});
    };
    // The smallest budget must be accepted, and a dollar less refused with the same smallest
    // named, so that figure does not depend on the budget asked.
    EXPECT_EQ(at(std::stoll(smallest)).code, 0);
    const Outcome less = at(std::stoll(smallest) - 1);
    EXPECT_EQ(less.code, 1);
    EXPECT_TRUE(less.err.ends_with("the smallest is $" + smallest + "\n")) << less.err;
}

// The first two cases let suggest choose the legs; the last two give a pool for each leg, where an
// empty string leaves that leg open.
TEST_F(SuggestCommand, LineOneFedBackToStakeGivesTheSameBetSlip) {
    struct Case {
        std::vector<std::string> options; // after the card and race
        std::vector<std::string> legs;    // the pool, or none
    };
    const std::vector<Case> cases = {
        {{"--budget", "40"}, {}},
        {{"--budget", "25", "--min-flexi", "20", "--treble"}, {}},
        {{"--budget", "40", "--all-ways"}, {"1,3,4", "", "1,2", "1,2,6"}},
        {{"--budget", "46", "--structures"}, {"1a,3,4c", "1a,2,3c", "1a,2,4", "1a,2,6c"}},
    };

    for (const Case& c : cases) {
        const std::vector<std::string> args =
            concat(concat({"suggest", "--card", card, "--race", "5"}, c.options), c.legs);
        SCOPED_TRACE(testing::PrintToString(args));
        const Outcome text = run(args);
        ASSERT_EQ(text.code, 0) << text.err;
        const std::vector<std::string> out = lines(text.out);
        // Detected from the last option, so --structures must stay last in its case; it adds a
        // structure line before the figures.
        const bool structure = c.options.back() == "--structures";
        const std::size_t head = structure ? 3 : 2;
        ASSERT_GT(out.size(), head);
        ASSERT_TRUE(out[0].starts_with("legs: "));
        // chance: C%  combinations: N  tickets: T  flexi: F%
        std::vector<std::string> figures(1);
        std::istringstream words(out[head - 1]);
        for (std::string label, value; words >> label >> value;) {
            figures.push_back(value);
        }
        ASSERT_EQ(figures.size(), 5U);
        // Rebuilding the line from the values checks the exact labels and the two-space gaps
        // between them.
        ASSERT_EQ(out[head - 1], "chance: " + figures[1] + "  combinations: " + figures[2] +
                                     "  tickets: " + figures[3] + "  flexi: " + figures[4]);
        const std::vector<std::string> slip(out.begin() + static_cast<long>(head), out.end());

        // Line 1 back through norq-bet --stake, the meeting taken from the card.
        std::vector<std::string> stake = {"--meeting", "MR", "--stake", c.options[1]};
        for (const std::string& option : c.options) {
            // Only these options are common to both commands; --min-flexi is left out, and the
            // structure goes over as --structure with the text after "structure: ", which is 11
            // characters.
            if (option == "--treble" || option == "--all-ways") {
                stake.push_back(option);
            }
        }
        if (structure) {
            ASSERT_TRUE(out[1].starts_with("structure: "));
            stake = concat(stake, {"--structure", out[1].substr(11)});
        }
        // Drops "legs: " and passes each whitespace-separated leg as its own argument.
        std::istringstream legs(out[0].substr(6));
        for (std::string leg; legs >> leg;) {
            stake.push_back(leg);
        }
        const Outcome again = run(stake);
        EXPECT_EQ(again.code, 0) << again.err;
        EXPECT_EQ(lines(again.out), slip);
        EXPECT_EQ(again.err, text.err);

        // The JSON document: the same tickets and figures, the chance the card's chances give, and
        // a frontier rising to the suggestion.
        const Outcome json = run(concat(args, {"--format", "json"}));
        ASSERT_EQ(json.code, 0) << json.err;
        const auto doc = nlohmann::json::parse(json.out);
        const auto& s = doc["suggestion"];
        ASSERT_EQ(s["tickets"].size(), slip.size());
        // Recomputes the chance: for each ticket, the product over legs of the summed chances of
        // its runners in that leg, added over all tickets; legs {1,3},{1},{1},{1} with chances
        // 0.3, 0.4, 0.5, 0.6, 0.7 give (0.3+0.4)×0.5×0.6×0.7 = 0.147.
        double chance = 0.0;
        for (std::size_t j = 0; j < slip.size(); ++j) {
            EXPECT_EQ(s["tickets"][j]["line"], slip[j]);
            double product = 1.0;
            for (std::size_t k = 0; k < s["legs"].size(); ++k) {
                const auto& leg = s["legs"][k];
                double sum = 0.0;
                for (const int runner : s["tickets"][j]["legs"][k]) {
                    const auto& runners = leg["runners"];
                    // A leg's chances are listed in the same order as its runners, so the runner's
                    // position indexes its chance.
                    const auto at = std::find(runners.begin(), runners.end(), runner) - runners.begin();
                    sum += leg["chances"][static_cast<std::size_t>(at)].get<double>();
                }
                product *= sum;
            }
            chance += product;
        }
        EXPECT_NEAR(s["chance"].get<double>(), chance, 1e-12);
        // The text shows a percentage rounded to two places, so it may differ from 100×chance by
        // up to 0.005, as 12.3456 shown as 12.35; the 1e-9 allows for floating-point error.
        EXPECT_NEAR(std::stod(figures[1]), 100.0 * chance, 0.005 + 1e-9);
        EXPECT_EQ(std::to_string(s["combinations"].get<long long>()), figures[2]);
        EXPECT_EQ(std::to_string(s["tickets"].size()), figures[3]);
        char percent[32];
        // Formats the JSON flexi the way the text line shows it, two decimals and a percent sign.
        std::snprintf(percent, sizeof percent, "%.2f", s["flexi"].get<double>());
        EXPECT_EQ(std::string(percent) + "%", figures[4]);
        EXPECT_EQ(s["structure"].is_null(), !structure);
        for (std::size_t k = 0; k < s["legs"].size(); ++k) {
            const auto& leg = s["legs"][k];
            // Legs follow on from --race 5, so leg k is race 5+k.
            EXPECT_EQ(leg["race"], 5 + static_cast<int>(k));
            EXPECT_EQ(leg["names"].size(), leg["runners"].size());
            for (const int runner : leg["runners"]) {
                // Leg 0 is race 5, whose runner 2 is scratched, and leg 1 is race 6, whose runner
                // 7 is.
                EXPECT_FALSE((k == 0 && runner == 2) || (k == 1 && runner == 7)) << "a scratched runner";
                if (!c.legs.empty() && !c.legs[k].empty()) {
                    // Wrapping the pool in commas and searching for a comma and the number finds
                    // the runner at the start of an entry even when a letter follows it, as 4 in
                    // "1a,3,4c".
                    EXPECT_NE(("," + c.legs[k] + ",").find("," + std::to_string(runner)), std::string::npos);
                }
            }
        }
        // Budgets must rise strictly along the frontier and chances never fall, and its last entry
        // must be the suggestion itself.
        const auto& frontier = doc["frontier"];
        ASSERT_FALSE(frontier.empty());
        for (std::size_t i = 1; i < frontier.size(); ++i) {
            EXPECT_GT(frontier[i]["budget"], frontier[i - 1]["budget"]);
            EXPECT_GE(frontier[i]["chance"], frontier[i - 1]["chance"]);
        }
        EXPECT_EQ(frontier.back()["chance"], s["chance"]);
        EXPECT_EQ(frontier.back()["combinations"], s["combinations"]);
        EXPECT_EQ(frontier.back()["tickets"], s["tickets"].size());
    }
}

} // namespace
