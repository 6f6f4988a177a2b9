// norq-bet card: the runners of a card in each format, and a broken card refused with exit 2.
#include "clirun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using norq::test::Outcome;
using norq::test::run;

namespace {

// Fixture giving each test a scratch directory for card files; run() is then given the paths these
// files are written to.
class CardCommand : public testing::Test {
protected:
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directories.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("norq-card-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    // remove_all takes the directory and every card written into it, so each test starts with an
    // empty directory.
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string write(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        // The temporary ofstream is destroyed at the end of this statement, which flushes and
        // closes the file before its path is handed to run().
        std::ofstream(path) << text;
        return path;
    }
};

// Rows go in out of order, one price missing and a quoted name holding a comma. Each format must
// sort them by race, then number. Chances in race 5 agree with 1/price over the unscratched
// runners: 0.5 and 0.25 out of 0.75 give 2/3 and 1/3, and the scratched runner shows 0.
TEST_F(CardCommand, ListsEveryRunnerInRaceAndNumberOrder) {
    const std::string card = write("card.csv", "race,number,name,price,scratched\n"
                                               "6,2,\"Bold, Venture\",,\n"
                                               "5,3,Harbour Lights,4,no\n"
                                               "5,1,Silent Knight,2,\n"
                                               "5,2,Red Tempest,8,yes\n");
    const Outcome text = run({"card", card});
    EXPECT_EQ(text.code, 0) << text.err;
    EXPECT_EQ(text.out, "race\tnumber\tname\tprice\tchance\tscratched\n"
                        "5\t1\tSilent Knight\t2\t0.6666666666666666\tno\n"
                        "5\t2\tRed Tempest\t8\t0\tyes\n"
                        "5\t3\tHarbour Lights\t4\t0.3333333333333333\tno\n"
                        "6\t2\tBold, Venture\t\t\tno\n");
    // The format name is taken in upper case. CSV rows end in CRLF and a field holding a comma is
    // quoted again on output.
    const Outcome csv = run({"card", "--format=CSV", card});
    EXPECT_TRUE(csv.out.starts_with("race,number,name,price,chance,scratched\r\n5,1,")) << csv.out;
    EXPECT_TRUE(csv.out.ends_with("6,2,\"Bold, Venture\",,,no\r\n")) << csv.out;
    // The option may come after the file as two words. In JSON a missing price and its chance
    // become null rather than empty strings.
    const Outcome json = run({"card", card, "--format", "json"});
    const auto rows = nlohmann::json::parse(json.out);
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows[0]["race"], 5);
    EXPECT_EQ(rows[1]["scratched"], true);
    EXPECT_EQ(rows[2]["chance"].get<double>(), 1.0 / 3.0);
    EXPECT_TRUE(rows[3]["price"].is_null());
    EXPECT_TRUE(rows[3]["chance"].is_null());
}

// A JSON card whose runner number 25 lies outside 1 to 24 is refused with exit 2. Nothing goes to
// standard output, and the message names the file and the path of the runner inside it.
TEST_F(CardCommand, RefusesABrokenCardOrCommandWithExitTwo) {
    const std::string card =
        write("card.json", R"({"races": [{"race": 5, "runners": [{"number": 25, "name": "A"}]}]})");
    const Outcome bad = run({"card", card});
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "norq-bet: " + card + " races[0].runners[0]: number 25 is not 1 to 24\n");
    // Each of these command lines is malformed: no file, two files, an unknown format, --format
    // with no value, an unknown option. Each must end its error with the usage line.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"card"},
                                                 {"card", card, card},
                                                 {"card", card, "--format", "xml"},
                                                 {"card", "--format"},
                                                 {"card", "--all", card}}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_TRUE(r.err.ends_with("usage: norq-bet card FILE [--format text|csv|json]\n")) << r.err;
    }
    // Asked for, the same usage line goes to standard output instead.
    EXPECT_EQ(run({"card", "--help"}).out, "usage: norq-bet card FILE [--format text|csv|json]\n");
}

} // namespace
