#include "cli/commandline.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome run(std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = norq::cli::main(args, out, err);
    return {code, out.str(), err.str()};
}

} // namespace

TEST(NorqBet, StakePrintsTheTicketLines) {
    const Outcome r = run({"--meeting", "MR", "--stake", "40", "5,1,3*", "7*,2", "13,4*,8", "1*,6"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "MR-QL-00015.0-F/3/2,7/4,8,13/1,6/\nMR-QL-00015.0-F/1,5/7/4,8,13/1,6/\n"
                     "MR-QL-00005.0-F/1,5/2/4/1,6/\nMR-QL-00005.0-F/1,5/2/8,13/1/\n");
    EXPECT_EQ(r.err, "");
    const Outcome oz = run({"--all-ways", "--tote", "OZBET", "--meeting", "MR", "--stake", "36", "1,3,5",
                            "2,7", "4,8,13", "1,6"});
    EXPECT_EQ(oz.out, "MRH 1.3.5..2.7..4.8.13..1.6..36F\n");
    const Outcome treble = run({"--treble", "--meeting", "BR", "--stake", "20", "2*,9", "1,4*,11", "6*,15"});
    EXPECT_EQ(treble.out,
              "BR-TL-00012.0-F/2/1,4,11/6,15/\nBR-TL-00004.0-F/9/4/6,15/\nBR-TL-00004.0-F/9/1,11/6/\n");
}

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
        if (rows == 100) {
            EXPECT_EQ(line, "100\t32\t100.00");
        }
        if (rows == 1) {
            EXPECT_EQ(line, "1\t0\t0.00");
        }
    }
    EXPECT_EQ(rows, 200);
}

TEST(NorqBet, RefusalsPrintTheAlertAndExitOne) {
    const Outcome noTop = run({"--forecast", "1,3,5", "2,7*", "4*,8", "1*,6"});
    EXPECT_EQ(noTop.code, 1);
    EXPECT_EQ(noTop.out, "");
    EXPECT_EQ(noTop.err, "You have NOT selected a TOP RATER in Leg/s [ 1 ]   \r\n\r\n"
                         "                       PLEASE TRY AGAIN!\r\n\n");
    const Outcome twice = run({"--forecast", "1*,3*", "2,7*", "4*,8", "1*,6"});
    EXPECT_EQ(twice.code, 1);
    EXPECT_TRUE(twice.err.starts_with("You have already selected Number ( 1 ) ")) << twice.err;
    const Outcome heading = run({"--stake", "40", "1,3*,5", "2,7*", "4*,8,13", "1*,6"});
    EXPECT_EQ(heading.code, 1);
    EXPECT_EQ(heading.err, "PLEASE SELECT MEETING  \n");
    EXPECT_EQ(heading.out, "");
    const Outcome zero = run({"--meeting", "MR", "--stake", "0", "1,3*,5", "2,7*", "4*,8,13", "1*,6"});
    EXPECT_EQ(zero.err, "PLEASE ENTER AMOUNT to INVEST  \n");
    const Outcome half = run({"--meeting", "MR", "--stake", "0.5", "1,3*,5", "2,7*", "4*,8,13", "1*,6"});
    EXPECT_EQ(half.err, "PLEASE ENTER THE TOTAL AMOUNT YOU WANT TO BET  \n");
}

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
    };
    for (const auto& args : bad) {
        const Outcome r = run(args);
        EXPECT_EQ(r.code, 2) << args[0] << " " << args[1];
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("usage: norq-bet"), std::string::npos);
        EXPECT_TRUE(r.err.starts_with("norq-bet: ")) << r.err;
    }
    const Outcome ok =
        run({"--tote", "THE TOTE", "--meeting", "TAS1", "--stake", "10", "1,2*", "1,2*", "1,2*", "1,2*"});
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_TRUE(ok.out.starts_with("TAS1-QL-")) << ok.out;
}
