/*
 * Drives the norq-bet command line end to end, mostly through run(), whose Outcome gives the exit
 * code, standard output and standard error, and through norq::cli::main with a failing stream
 * where output must not be writable. The tests check exact text, CSV-free bet lines, JSON and exit
 * codes for tickets, forecasts, faults, help, meeting lists, warnings, results, scratchings and
 * structures. Nearly every test reuses WorkedExample, a four-leg bet of 3, 2, 3 and 2 runners, and
 * builds its arguments with with() and legOf(). The exit codes the tests expect are 0 when done, 1
 * for a refusal, 2 for a malformed command line and 3 for unwritable output.
 */
#include "clirun.h"

#include "cli/commandline.h"
#include "norq/version.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <streambuf>

using norq::test::Outcome;
using norq::test::run;

// With a meeting and a stake, one line per ticket is printed. The star marks the Top Rater, and
// the Vexter split of WorkedExample gives four tickets of $15, $15, $5 and $5.
TEST(NorqBet, StakePrintsTheTicketLines) {
    const Outcome r = run({"--meeting", "MR", "--stake", "40", "5,1,3*", "7*,2", "13,4*,8", "1*,6"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "MR-QL-00015.0-F/3/2,7/4,8,13/1,6/\nMR-QL-00015.0-F/1,5/7/4,8,13/1,6/\n"
                     "MR-QL-00005.0-F/1,5/2/4/1,6/\nMR-QL-00005.0-F/1,5/2/8,13/1/\n");
    EXPECT_EQ(r.err, "");
    // OZBET writes a different slip layout: legs joined by dots and double dots, and the stake of
    // 36 with an F after the legs.
    const Outcome oz = run({"--all-ways", "--tote", "OZBET", "--meeting", "MR", "--stake", "36", "1,3,5",
                            "2,7", "4,8,13", "1,6"});
    EXPECT_EQ(oz.out, "MRH 1.3.5..2.7..4.8.13..1.6..36F\n");
    // With --treble the bet takes three legs and its lines carry TL where a Quaddie carries QL.
    const Outcome treble = run({"--treble", "--meeting", "BR", "--stake", "20", "2*,9", "1,4*,11", "6*,15"});
    EXPECT_EQ(treble.out,
              "BR-TL-00012.0-F/2/1,4,11/6,15/\nBR-TL-00004.0-F/9/4/6,15/\nBR-TL-00004.0-F/9/1,11/6/\n");
}

// Prints the two counts, then 200 rows of row number, cost and percentage. WorkedExample has
// 3×2×3×2 = 36 combinations in all and 32 after Vexter.
TEST(NorqBet, ForecastPrintsCountsAndTwoHundredRows) {
    const Outcome r = run({"--forecast", "1,3*,5", "2,7*", "4*,8,13", "1*,6"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "After Vexter: 32");
    std::getline(lines, line);
    EXPECT_EQ(line, "All Ways: 36");
    int rows = 0;
    while (std::getline(lines, line)) {
        ++rows;
        // Row 100 costs the full 32 of After Vexter, which is shown as 100.00; row 1 costs
        // nothing.
        if (rows == 100) {
            EXPECT_EQ(line, "100\t32\t100.00");
        }
        if (rows == 1) {
            EXPECT_EQ(line, "1\t0\t0.00");
        }
    }
    EXPECT_EQ(rows, 200);
}

// The messages are the interface: each is one line on standard error starting "norq-bet: ", with
// the exit code for its kind: 1 for a bet the bet builder refuses (its alert on one line, blanks and
// line breaks folded) or a return too large to count, 2 for a malformed command line.
TEST(NorqBet, EachFaultHasItsMessageAndExitCode) {
    // One fault: the exit code it must give, the message after the "norq-bet: " prefix, and the
    // arguments that cause it.
    struct Case {
        int code;
        std::string message;
        std::vector<std::string> args;
    };
    // Written as one word with "=", so the meeting takes a single argument slot in each case.
    const std::string mr = "--meeting=MR";
    const std::vector<Case> cases = {
        {1,
         "You have NOT selected a TOP RATER in Leg/s [ 1 ] PLEASE TRY AGAIN!",
         {"--forecast", "1,3,5", "2,7*", "4*,8", "1*,6"}},
        {1,
         "You have NOT selected enough Runners in Leg/s [ 1, 3 ] PLEASE TRY AGAIN!",
         {mr, "--stake", "40", "1*", "2,7*", "3*", "1*,6"}},
        {1, "PLEASE SELECT MEETING", {"--stake", "40", "1,3*,5", "2,7*", "4*,8,13", "1*,6"}},
        {1, "PLEASE ENTER AMOUNT to INVEST", {mr, "--stake", "0", "1,3*,5", "2,7*", "4*,8,13", "1*,6"}},
        {1,
         "PLEASE ENTER THE TOTAL AMOUNT YOU WANT TO BET",
         {mr, "--stake", "0.01", "1,3*,5", "2,7*", "4*,8,13", "1*,6"}},
        {1,
         "the return is too large to count",
         {mr, "--stake", "400000000", "--result", "3/7/4/1", "--dividend", "999999999999", "1,3*,5", "2,7*",
          "4*,8,13", "1*,6"}},
        {2,
         "the stake $1,000,000,000.01 is over the limit of $999,999,999.99",
         {mr, "--stake", "1000000000.01", "1,3*,5", "2,7*", "4*,8,13", "1*,6"}},
        {2, "leg 1 has two Top Raters (1 and 2)", {"--forecast", "1*,2*", "2,7*", "4*,8", "1*,6"}},
        {2,
         "leg 4 of the result: \"all\" cannot be part of a dead heat",
         {mr, "--stake", "40", "--result", "3/7/4/all+1", "1,3*,5", "2,7*", "4*,8,13", "1*,6"}},
        {2,
         "\"1,234.50\" looks like one dividend written with a thousands separator: write 1234.50",
         {mr, "--stake", "40", "--result", "3/7/4/1", "--dividend", "1,234.50", "1,3*,5", "2,7*", "4*,8,13",
          "1*,6"}},
        {2,
         "leg 2 runner 7 is scratched and its substitute is unknown (give --substitute 2:R)",
         {mr, "--stake", "40", "--result", "3/2/4/1", "--scratched", "2:7", "1,3*,5", "2,7*", "4*,8,13",
          "1*,6"}},
        {2,
         "--scratched goes with --result or --scratchings",
         {mr, "--stake", "40", "--scratched", "2:7", "1,3*,5", "2,7*", "4*,8,13", "1*,6"}},
        {2,
         "the substitute \"5:1\" is not in a leg of the bet; it has 4 legs",
         {mr, "--stake", "40", "--result", "3/2/4/1", "--substitute", "5:1", "1,3*,5", "2,7*", "4*,8,13",
          "1*,6"}},
        {2,
         "--scratchings needs --card FILE --race N and --stake DOLLARS",
         {mr, "--stake", "40", "--scratchings", "1,3*,5", "2,7*", "4*,8,13", "1*,6"}},
        {2, "--format: 'xml' is neither text nor json", {"--format", "xml"}},
        {2, "--format: 'xml' is none of text, csv and json", {"book", "list", "--format", "xml"}},
        {2, "book settle needs --result R", {"book", "settle", "1", "--dividend", "5"}},
        {2, "give the number of the bet after settle, void or rebuild", {"book", "void"}},
        {2, "unknown option --bogus", {"book", "void", "1", "--bogus"}},
        {2, "unexpected argument extra", {"book", "list", "extra"}},
    };
    // Every case must leave standard output empty, whatever its exit code.
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.message;
        EXPECT_EQ(r.out, "");
        // Only the first line is compared, so the usage that follows a malformed command line does
        // not get in the way.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "norq-bet: " + c.message);
        // A refusal is the whole of standard error; a malformed line is followed by the usage.
        EXPECT_EQ(r.err.size() == c.message.size() + 11, c.code == 1) << r.err;
    }
}

// Each argument list is malformed and must exit 2 with a reason and the usage, and nothing on
// standard output.
TEST(NorqBet, MalformedCommandLinesExitTwoWithReasonAndUsage) {
    const std::vector<std::vector<std::string>> bad = {
        {"--forecast", "1,2*", "1,2*", "1,2*"},                              // three legs for a Quaddie
        {"--treble", "--forecast", "1,2*", "1,2*", "1,2*", "1,2*"},          // four for a Treble
        {"--forecast", "0,2*", "1,2*", "1,2*", "1,2*"},                      // runner 0
        {"--forecast", "25,2*", "1,2*", "1,2*", "1,2*"},                     // runner 25
        {"--forecast", "2,2*", "1,2*", "1,2*", "1,2*"},                      // a runner twice
        {"--forecast", "1,,2*", "1,2*", "1,2*", "1,2*"},                     // an empty entry
        {"--forecast", "1,x*", "1,2*", "1,2*", "1,2*"},                      // not a number
        {"--bogus", "--forecast", "1,2*", "1,2*", "1,2*", "1,2*"},           // unknown option
        {"1,2*", "1,2*", "1,2*", "1,2*"},                                    // neither mode
        {"--forecast", "--stake", "5", "1,2*", "1,2*", "1,2*", "1,2*"},      // both modes
        {"--stake", "-5", "1,2*", "1,2*", "1,2*", "1,2*"},                   // a negative stake
        {"--stake", "5e3", "1,2*", "1,2*", "1,2*", "1,2*"},                  // not plain dollars
        {"--meeting", "TAS1", "--forecast", "1,2*", "1,2*", "1,2*", "1,2*"}, // not an NSW meeting
        {"--tote", "QLD", "--forecast", "1,2*", "1,2*", "1,2*", "1,2*"},     // no such tote
        {"--forecast", "1,2*", "1,2*", "1,2*", "1,2*", "--tote"},            // option without value
        {"--meeting", "--stake", "40", "1,2*", "1,2*", "1,2*", "1,2*"},      // option without value
        {"--stake", "4", "--stake", "5", "1,2*", "1,2*", "1,2*", "1,2*"},    // an option twice
        {"--list-meetings", "QLD"},                                          // no such tote
        {"--list-meetings", "NSW", "VIC"},                                   // two totes
        {"--meeting", "MR", "--stake", "4", "--result", "2/25/2/2", "1,2*", "1,2*", "1,2*", "1,2*"},
        {"--meeting", "MR", "--stake", "4", "--result", "2/2/2", "1,2*", "1,2*", "1,2*", "1,2*"},
        {"--meeting", "MR", "--stake", "4", "--result", "2/2/2/2", "--dividend", "-1", "1,2*", "1,2*", "1,2*",
         "1,2*"},
        {"--meeting", "MR", "--stake", "4", "--result", "1+2/2/2/2", "--dividend", "1,2,3", "1,2*", "1,2*",
         "1,2*", "1,2*"},
        {"--forecast", "--result", "2/2/2/2", "1,2*", "1,2*", "1,2*", "1,2*"}, // a result needs a stake
        {"--stake", "4", "--dividend", "5", "1,2*", "1,2*", "1,2*", "1,2*"},   // a dividend needs a result
    };
    for (const auto& args : bad) {
        const Outcome r = run(args);
        // Every list has at least two words, so printing args[0] and args[1] stays in range.
        EXPECT_EQ(r.code, 2) << args[0] << " " << args[1];
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("usage: norq-bet"), std::string::npos);
        EXPECT_TRUE(r.err.starts_with("norq-bet: ")) << r.err;
        // The reason is in the help's words, not the parser's.
        const std::string reason = r.err.substr(0, r.err.find('\n'));
        // These are words a parser library might put in its own messages; none may show in the
        // reason line.
        for (const char* internal : {"required", "At Most", "not expected", "TEXT", "excludes"}) {
            EXPECT_EQ(reason.find(internal), std::string::npos) << reason;
        }
    }
    // An option with no value does not take the next option as its value: "--stake" is not read as
    // the meeting.
    EXPECT_TRUE(run({"--meeting", "--stake", "40", "1,2*", "1,2*", "1,2*", "1,2*"})
                    .err.starts_with("norq-bet: --meeting needs a value\n"));
    // TAS1 is refused for the NSW tote above but is a meeting of THE TOTE. The tote name, spaces
    // and all, arrives as one argument.
    const Outcome ok =
        run({"--tote", "THE TOTE", "--meeting", "TAS1", "--stake", "10", "1,2*", "1,2*", "1,2*", "1,2*"});
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_TRUE(ok.out.starts_with("TAS1-QL-")) << ok.out;
}

namespace {

// A stream whose every write fails, as standard output does on a full disk.
class FailingBuffer : public std::streambuf {
protected:
    // Returning eof reports a failed write of one character, and xsputn returning 0 reports that
    // nothing was written. Together they make the ostream set badbit on any output.
    int overflow(int) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// Builds a leg argument of runners first to last, with a star on topRater. For example, legOf(1,
// 3, 1) gives "1*,2,3". A topRater outside the range gives no star.
std::string legOf(int first, int last, int topRater) {
    std::string leg;
    for (int r = first; r <= last; ++r) {
        leg += (leg.empty() ? "" : ",") + std::to_string(r) + (r == topRater ? "*" : "");
    }
    return leg;
}

// Top Raters 3, 7, 4 and 1; 36 combinations in all, 32 after Vexter.
const std::vector<std::string> WorkedExample = {"1,3*,5", "2,7*", "4*,8,13", "1*,6"};

// Takes args by value so the caller's options are left alone, then appends the legs after the
// options.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& legs) {
    args.insert(args.end(), legs.begin(), legs.end());
    return args;
}

} // namespace

// Checks that help is written to standard output with exit 0, that every option it documents is
// listed, and that every example it prints runs without error.
TEST(NorqBet, HelpListsEveryOptionAndItsExamplesRun) {
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(run({"-h"}).out, help.out);
    // --help wins over any other option given with it.
    EXPECT_EQ(run({"--forecast", "--help"}).out, help.out);
    for (const char* option :
         {"--treble", "--all-ways", "--tote NAME", "--meeting CODE", "--forecast", "--stake DOLLARS",
          "--format FORMAT", "--result R", "--dividend D[,D...]", "--structure TERMS", "--record",
          "--book FILE", "--card FILE --race N", "--force", "--list-meetings [TOTE]", "-h, --help",
          "--version", "exit status: 0 done", "3 standard output could not be written"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    // Every example after "examples:" is a command line that runs.
    const auto examples = help.out.find("examples:\n");
    ASSERT_NE(examples, std::string::npos);
    // The 10 skips the "examples:\n" heading itself.
    std::istringstream lines(help.out.substr(examples + 10));
    std::string line;
    int ran = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> args;
        std::string word;
        // The first word of an example is the program name, which run() is not given.
        words >> word;
        EXPECT_EQ(word, "norq-bet");
        while (words >> word) {
            // A quoted word, as a shell takes it: the terms of a structure hold > and <.
            if (word.size() > 1 && word.front() == '\'' && word.back() == '\'') {
                word = word.substr(1, word.size() - 2);
            }
            args.push_back(word);
        }
        const Outcome r = run(args);
        EXPECT_EQ(r.code, 0) << line << "\n" << r.err;
        ++ran;
    }
    // The help holds exactly four examples, each run once.
    EXPECT_EQ(ran, 4);

    const Outcome version = run({"--version"});
    EXPECT_EQ(version.code, 0);
    // The version line comes from norq::build::VersionLine, so this test follows it without being
    // changed.
    EXPECT_EQ(version.out, std::string(norq::build::VersionLine) + "\n");
    EXPECT_TRUE(version.out.starts_with("NORQ Quaddie Vexter ")) << version.out;
}

// Every spelling must give the same output as the baseline: "=" or a separate word for values,
// lower-case meeting and tote names, and "--" to end the options before the legs.
TEST(NorqBet, OptionsTakeTheirValuesEitherWayAndNamesInAnyCase) {
    const std::string expected = run(with({"--meeting", "MR", "--stake", "40"}, WorkedExample)).out;
    ASSERT_TRUE(expected.starts_with("MR-QL-00015.0-F/3/")) << expected;
    EXPECT_EQ(run(with({"--meeting=MR", "--stake=40"}, WorkedExample)).out, expected);
    EXPECT_EQ(run(with({"--meeting", "mr", "--tote=nsw", "--stake", "40", "--"}, WorkedExample)).out,
              expected);
    const Outcome oz =
        run({"--tote", "ozbet", "--meeting", "br", "--stake", "20", "--treble", "2*,9", "1,4*,11", "6*,15"});
    EXPECT_EQ(oz.code, 0) << oz.err;
    // A lower-case OZBET tote with a Treble must still give the OZBET slip layout and the BRT
    // prefix.
    EXPECT_TRUE(oz.out.starts_with("BRT 2..1.4.11..6.15..12F\n")) << oz.out;
    const Outcome theTote =
        run(with({"--tote", "the tote", "--meeting", "Tas1", "--stake", "40"}, WorkedExample));
    EXPECT_TRUE(theTote.out.starts_with("TAS1-QL-00015.0-F/")) << theTote.out;
    // Dollars and cents are taken; a third decimal is not.
    EXPECT_EQ(run(with({"--all-ways", "--meeting", "MR", "--stake", "40.50"}, WorkedExample)).out,
              "MR-QL-00041.0-F/1,3,5/2,7/4,8,13/1,6/\n");
    // Refused stakes: a third decimal, a bare trailing point, no leading digit, an exponent, over
    // $999,999,999.99, and hex.
    for (const char* stake : {"40.505", "40.", ".5", "4e1", "1000000000.01", "0x10"}) {
        EXPECT_EQ(run(with({"--meeting", "MR", "--stake", stake}, WorkedExample)).code, 2) << stake;
    }
}

// An unknown meeting or tote is exit 2, and its message lists every name that would have been
// accepted.
TEST(NorqBet, UnknownNamesListWhatThereIs) {
    const Outcome meeting = run(with({"--meeting", "XX", "--stake", "40"}, WorkedExample));
    EXPECT_EQ(meeting.code, 2);
    EXPECT_TRUE(
        meeting.err.starts_with("norq-bet: meeting 'XX' is not in the list of tote NSW; its codes are "
                                "AR, BH, BR, BRX, CH, CR, CT, MG, MH, MR, MRX, MT, OR, PG, PH, PR, PT, "
                                "SG, SH, SR, SRX, ST, TG, TR, WR, WT, YH, YR\n"))
        << meeting.err;
    const Outcome tote = run(with({"--tote", "QLD", "--forecast"}, WorkedExample));
    EXPECT_EQ(tote.code, 2);
    EXPECT_TRUE(
        tote.err.starts_with("norq-bet: unknown tote 'QLD'; the totes are NSW, OZBET, UNI, VIC, THE TOTE\n"))
        << tote.err;

    const Outcome oz = run({"--list-meetings", "ozbet"});
    EXPECT_EQ(oz.code, 0);
    EXPECT_EQ(oz.out, "AR\nARB\nARX\nBR\nBRX\nCR\nCRX\nMR\nMRX\nOR\nORX\nORB\nPR\nSR\nSRX\nSRB\n");
    const Outcome all = run({"--list-meetings"});
    EXPECT_EQ(all.code, 0);
    EXPECT_TRUE(all.out.starts_with("NSW: AR BH BR ")) << all.out;
    EXPECT_NE(all.out.find("\nTHE TOTE: NR NSW QLD SA TAS1 TAS2 VIC VR WA WAR X1 X2\n"), std::string::npos);
    // Five newlines means one line per tote, for all five totes named in the message above.
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 5);
    const auto json = nlohmann::json::parse(run({"--list-meetings=UNI", "--format", "json"}).out);
    EXPECT_EQ(json["totes"][0]["tote"], "UNI");
    EXPECT_EQ(json["totes"][0]["meetings"].size(), 29u);
    EXPECT_EQ(run({"--list-meetings", "QLD"}).code, 2);
    // --list-meetings may not be joined with a bet.
    EXPECT_EQ(run(with({"--list-meetings", "--forecast"}, WorkedExample)).code, 2);
}

// The JSON document echoes the settings, gives both counts, and holds each ticket with its line,
// legs, combinations, share and stake, then the total and warnings.
TEST(NorqBet, JsonHoldsSettingsCountsTicketsAndWarnings) {
    const Outcome r = run(with({"--format", "json", "--meeting", "MR", "--stake", "40"}, WorkedExample));
    ASSERT_EQ(r.code, 0) << r.err;
    const auto doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["settings"]["bet"], "Quaddie");
    EXPECT_EQ(doc["settings"]["ticketType"], "Vexter");
    EXPECT_EQ(doc["settings"]["tote"], "NSW");
    EXPECT_EQ(doc["settings"]["meeting"], "MR");
    EXPECT_EQ(doc["settings"]["stake"], 40);
    EXPECT_EQ(doc["settings"]["legs"][2]["runners"], (std::vector<int>{4, 8, 13}));
    EXPECT_EQ(doc["settings"]["legs"][2]["topRater"], 4);
    EXPECT_EQ(doc["counts"]["afterVexter"], 32);
    EXPECT_EQ(doc["counts"]["allWays"], 36);
    ASSERT_EQ(doc["tickets"].size(), 4u);
    const auto& t2 = doc["tickets"][1];
    EXPECT_EQ(t2["ticket"], 2);
    EXPECT_EQ(t2["line"], "MR-QL-00015.0-F/1,5/7/4,8,13/1,6/");
    EXPECT_EQ(t2["legs"], (std::vector<std::vector<int>>{{1, 5}, {7}, {4, 8, 13}, {1, 6}}));
    // 12 combinations is 2×1×3×2 for ticket 2's legs, and $15 over them is a share of 15.
    EXPECT_EQ(t2["combinations"], 12);
    EXPECT_DOUBLE_EQ(t2["share"].get<double>(), 15.0);
    EXPECT_EQ(t2["stake"], 15);
    EXPECT_EQ(doc["tickets"][3]["legs"], (std::vector<std::vector<int>>{{1, 5}, {2}, {8, 13}, {1}}));
    EXPECT_EQ(doc["total"], 40);
    EXPECT_TRUE(doc["warnings"].empty());
    // A stake run has no forecast key, and a forecast run below has neither a stake nor tickets.
    EXPECT_FALSE(doc.contains("forecast"));

    const Outcome f = run({"--format=JSON", "--forecast", "--all-ways", "1,2,3", "1,2,3", "1,2,3", "1,2,3"});
    ASSERT_EQ(f.code, 0) << f.err;
    const auto forecast = nlohmann::json::parse(f.out);
    ASSERT_EQ(forecast["forecast"].size(), 200u);
    // For 81 combinations (3^4), row 50 costs 41, and 41/81 is 50.62 percent.
    EXPECT_EQ(forecast["forecast"][49], nlohmann::json({{"row", 50}, {"cost", 41}, {"percentage", 50.62}}));
    EXPECT_EQ(forecast["counts"]["allWays"], 81);
    // A leg written with no star has a null topRater.
    EXPECT_EQ(forecast["settings"]["legs"][0]["topRater"], nullptr);
    EXPECT_FALSE(forecast["settings"].contains("stake"));
    EXPECT_FALSE(forecast.contains("tickets"));
    EXPECT_EQ(run({"--format", "xml", "--forecast", "1,2*", "1,2*", "1,2*", "1,2*"}).code, 2);
}

// Warnings go to standard error while the lines still print and the exit is 0. Both kinds appear
// in JSON as plain strings, without the "warning: " prefix.
TEST(NorqBet, TicketsThatAreNotTheStakeAreWarnedOnStandardError) {
    // 82 combinations after Vexter (8, 2, 3 and 2 runners) for $3: tickets of 0, 2, 1 and 1.
    const std::vector<std::string> legs = {legOf(1, 8, 1), legOf(1, 2, 1), legOf(1, 3, 1), legOf(1, 2, 1)};
    const Outcome r = run(with({"--meeting", "MR", "--stake", "3"}, legs));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "warning: ticket 1 rounds to $0 and is not a bet\n"
                     "warning: the tickets total $4 for a stake of $3\n");
    std::istringstream lines(r.out);
    std::vector<std::string> stakes;
    for (std::string line; std::getline(lines, line);) {
        // The 6 skips "MR-QL-", leaving the five-digit stake field of each line.
        stakes.push_back(line.substr(6, 5));
    }
    EXPECT_EQ(stakes, (std::vector<std::string>{"00000", "00002", "00001", "00001"}));
    const auto doc =
        nlohmann::json::parse(run(with({"--format", "json", "--meeting", "MR", "--stake", "3"}, legs)).out);
    EXPECT_EQ(doc["warnings"], (std::vector<std::string>{"ticket 1 rounds to $0 and is not a bet",
                                                         "the tickets total $4 for a stake of $3"}));
    EXPECT_EQ(doc["total"], 4);

    // The large stake of the review: exact rounding, ticket 1 at 9632399, the tickets total the stake;
    // every ticket is over the five digits of a bet slip, and only that is warned.
    const std::string all = legOf(1, 24, 1);
    const Outcome big = run({"--meeting", "MR", "--stake", "36187693", all, all, all, all});
    EXPECT_EQ(big.code, 0);
    EXPECT_TRUE(
        big.err.starts_with("warning: ticket 1 takes $9,632,399, more than the bet slip's 5 digits hold\n"))
        << big.err;
    // Four newlines means exactly one warning for each of the four tickets and nothing else: the
    // tickets add up to the stake.
    EXPECT_EQ(std::count(big.err.begin(), big.err.end(), '\n'), 4) << big.err;
    // A stake too large for five digits is still printed in full on the line.
    EXPECT_TRUE(big.out.starts_with("MR-QL-9632399.0-F/1/")) << big.out.substr(0, 40);
    EXPECT_NE(big.out.find("\nMR-QL-8477822.0-F/"), std::string::npos);
}

// Each run, including help, version and the meeting list, must exit 3 with a single line on
// standard error when standard output fails.
TEST(NorqBet, OutputThatCannotBeWrittenExitsThree) {
    FailingBuffer failing;
    for (const auto& args :
         {with({"--meeting", "MR", "--stake", "40"}, WorkedExample), with({"--forecast"}, WorkedExample),
          std::vector<std::string>{"--help"}, std::vector<std::string>{"--version"},
          std::vector<std::string>{"--list-meetings"}}) {
        // A fresh ostream each time, because badbit stays set on a stream once a write has failed.
        std::ostream out(&failing);
        std::ostringstream err;
        EXPECT_EQ(norq::cli::main(args, out, err), 3) << args[0];
        const std::string reason = err.str();
        EXPECT_TRUE(reason.starts_with("norq-bet: standard output could not be written")) << reason;
        EXPECT_EQ(std::count(reason.begin(), reason.end(), '\n'), 1);
    }
    // A refusal writes nothing to standard output and keeps its own code.
    std::ostream out(&failing);
    std::ostringstream err;
    // With no meeting the bet is refused before anything is written, so the code stays 1 rather
    // than 3.
    EXPECT_EQ(norq::cli::main(with({"--stake", "40"}, WorkedExample), out, err), 1);
}

// A "+" in the result lists dead-heat winners in a leg. Here that is 3×1×2×1 = 6 winning
// combinations, each printed with the ticket that covers it and its flexi percentage, or "not
// covered".
TEST(NorqBet, ResultPrintsWhatEachWinningCombinationPays) {
    // Tickets of $15, $15, $5 and $5 for 12, 12, 4 and 4 combinations: 125% each.
    const auto args = with({"--meeting", "MR", "--stake", "40", "--result", "1+3+5/2/4+8/6"}, WorkedExample);
    const Outcome bare = run(args);
    EXPECT_EQ(bare.code, 0) << bare.err;
    const std::string slips = run(with({"--meeting", "MR", "--stake", "40"}, WorkedExample)).out;
    ASSERT_TRUE(bare.out.starts_with(slips));
    EXPECT_EQ(bare.out.substr(slips.size()), "1/2/4/6: ticket 3, 125.00%\n"
                                             "1/2/8/6: not covered\n"
                                             "3/2/4/6: ticket 1, 125.00%\n"
                                             "3/2/8/6: ticket 1, 125.00%\n"
                                             "5/2/4/6: ticket 3, 125.00%\n"
                                             "5/2/8/6: not covered\n");
    // One dividend for all, or one each; each return rounded down to the cent.
    auto paid = args;
    // Inserting at the front keeps the legs last; paid[1] is then the dividend's value.
    paid.insert(paid.begin(), {"--dividend", "80.01"});
    const Outcome one = run(paid);
    // 125% of $80.01 is $100.0125, rounded down to $100.01. Four covered combinations return
    // $400.04.
    EXPECT_TRUE(one.out.ends_with("1/2/4/6: ticket 3, 125.00% of $80.01 = $100.01\n"
                                  "1/2/8/6: not covered\n"
                                  "3/2/4/6: ticket 1, 125.00% of $80.01 = $100.01\n"
                                  "3/2/8/6: ticket 1, 125.00% of $80.01 = $100.01\n"
                                  "5/2/4/6: ticket 3, 125.00% of $80.01 = $100.01\n"
                                  "5/2/8/6: not covered\n"
                                  "return: $400.04\n"))
        << one.out;
    // Six dividends, one per winning combination in the order they are printed.
    paid[1] = "1,2,3,4,5,1234.5";
    paid.insert(paid.begin(), {"--format", "json"});
    const auto doc = nlohmann::json::parse(run(paid).out);
    const auto& combinations = doc["result"]["combinations"];
    ASSERT_EQ(combinations.size(), 6u);
    EXPECT_EQ(combinations[0],
              nlohmann::json::parse(R"({"runners":[1,2,4,6],"ticket":3,"flexi":125,"units":1,)"
                                    R"("substitutes":[],"dividend":1,"return":1.25})"));
    // An uncovered combination has null ticket and units, and a return of 0.
    EXPECT_EQ(combinations[1]["ticket"], nullptr);
    EXPECT_EQ(combinations[1]["units"], nullptr);
    EXPECT_EQ(combinations[1]["return"], 0);
    EXPECT_EQ(combinations[5]["dividend"], 1234.5);
    // $1.25 + 0 + $3.75 + $5 + $6.25 + 0
    EXPECT_EQ(doc["result"]["return"], 16.25);
}

// Dividend $250.40 at 125% returns $313.00 a unit. The two units of ticket 1 give $626.00, and the
// total is 313 + 313 + 626 = $1,252.00. Scratching 3:9 touches no ticket, since leg 3 holds 4, 8
// and 13.
TEST(NorqBet, ScratchedRunnersCountTheirSubstituteOnEveryTicket) {
    // 7 scratched for 2 in leg 2: ticket 1 (3/2,7/...) holds 2 twice, ticket 2 (1,5/7/...) now
    // holds 2, which ticket 3 (1,5/2/4/1,6) holds too.
    const auto args = with({"--meeting", "MR", "--stake", "40", "--result", "3+1/2/4/1", "--dividend",
                            "250.40", "--scratched", "2:7,3:9", "--substitute", "2:2"},
                           WorkedExample);
    const Outcome r = run(args);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string slips = run(with({"--meeting", "MR", "--stake", "40"}, WorkedExample)).out;
    ASSERT_TRUE(r.out.starts_with(slips));
    EXPECT_EQ(r.out.substr(slips.size()),
              "1/2/4/1: ticket 2, 125.00% of $250.40 = $313.00 (2 for 7 in leg 2)\n"
              "1/2/4/1: ticket 3, 125.00% of $250.40 = $313.00\n"
              "3/2/4/1: ticket 1, 125.00% x2 of $250.40 = $626.00 (2 for 7 in leg 2)\n"
              "return: $1,252.00\n");
    auto json = args;
    json.insert(json.begin(), {"--format", "json"});
    const auto doc = nlohmann::json::parse(run(json).out);
    EXPECT_EQ(doc["result"]["combinations"][2],
              nlohmann::json::parse(R"({"runners":[3,2,4,1],"ticket":1,"flexi":125,"units":2,)"
                                    R"("substitutes":[{"leg":2,"scratched":7,"substitute":2}],)"
                                    R"("dividend":250.4,"return":626})"));
    // Ticket 3 already held 2 in leg 2, so its combination lists no substitute.
    EXPECT_EQ(doc["result"]["combinations"][1]["substitutes"], nlohmann::json::array());
    // A scratched runner no ticket holds needs no substitute and changes nothing.
    const Outcome unheld = run(with(
        {"--meeting", "MR", "--stake", "40", "--result", "3/2/4/1", "--scratched", "3:9"}, WorkedExample));
    EXPECT_EQ(unheld.code, 0) << unheld.err;
    EXPECT_TRUE(unheld.out.ends_with(slips + "3/2/4/1: ticket 1, 125.00%\n")) << unheld.out;
}

// --structure takes runners graded a, b or c in either case. Its terms are conditions on how many
// of each grade a ticket's legs take.
TEST(NorqBet, StructuresTakeGradedRunnersAndWriteTheirTickets) {
    // With one A per leg, "a>=1" is the Vexter split: the same lines for the same bet.
    const Outcome vexter = run(with({"--meeting", "MR", "--stake", "40"}, WorkedExample));
    const Outcome a = run(
        {"--meeting", "MR", "--structure", "A>=1", "--stake", "40", "1,3a,5", "2,7*", "4A,8,13b", "1a,6"});
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, vexter.out);

    // Every leg with A, B and C runners: "a>=2,c<=1" takes twelve tickets.
    const std::vector<std::string> graded = {"1a,2,3c", "4a,5b,6c,7", "8a,9a,10,11c", "12*,13,14c"};
    const Outcome j = run(
        with({"--format", "json", "--meeting", "MR", "--structure", "a>=2, c<=1", "--stake", "100"}, graded));
    ASSERT_EQ(j.code, 0) << j.err;
    const auto doc = nlohmann::json::parse(j.out);
    EXPECT_EQ(doc["settings"]["ticketType"], "Structure");
    // The terms are echoed in lower case with the blank after the comma dropped.
    EXPECT_EQ(doc["settings"]["structure"], "a>=2,c<=1");
    EXPECT_EQ(doc["settings"]["legs"][2]["runners"], (std::vector<int>{8, 9, 10, 11}));
    // Runner 10 has no grade mark and reads as b.
    EXPECT_EQ(doc["settings"]["legs"][2]["grades"], (std::vector<std::string>{"a", "a", "b", "c"}));
    EXPECT_EQ(doc["counts"]["tickets"], 12);
    EXPECT_EQ(doc["counts"]["proven"], true);
    long combinations = 0;
    for (const auto& t : doc["tickets"]) {
        combinations += t["combinations"].get<long>();
    }
    // The counted combinations must equal the sum over the twelve tickets, which the forecast
    // below then prints.
    EXPECT_EQ(doc["counts"]["combinations"], combinations);
    EXPECT_EQ(doc["tickets"].size(), 12u);
    EXPECT_EQ(doc["total"], 100);

    const Outcome f = run(with({"--forecast", "--structure", "a>=2,c<=1"}, graded));
    ASSERT_EQ(f.code, 0) << f.err;
    // All Ways 144 is 3×4×4×3 for the graded legs.
    EXPECT_TRUE(
        f.out.starts_with("Combinations: " + std::to_string(combinations) + "\nTickets: 12\nAll Ways: 144\n"))
        << f.out;

    // Terms that cover nothing are refused; grades without --structure, --structure with --all-ways
    // and terms that do not read are malformed.
    const Outcome none = run(with({"--forecast", "--structure", "c>=4"}, {"1a,2,3c", "4a,5", "6,7c", "8c"}));
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_TRUE(none.err.starts_with("norq-bet: The structure \"c>=4\" covers no combination")) << none.err;
    // Malformed: grades with no --structure, --structure with --all-ways, "a>=5", the operator
    // ">", and grade d.
    for (const auto& args :
         {with({"--forecast"}, graded), with({"--forecast", "--all-ways", "--structure", "a>=1"}, graded),
          with({"--forecast", "--structure", "a>=5"}, graded),
          with({"--forecast", "--structure", "a>1"}, graded),
          with({"--forecast", "--structure", "a>=1"}, {"1d", "2", "3", "4"})}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_EQ(r.out, "");
    }
}
