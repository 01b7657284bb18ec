// The command line's choice of engine and its warnings about the classic
// theory's years.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/precise.h"
#include "shell/cli_run.h"

namespace {

// Runs charts and ephemerides through the command line in this process and checks which engine
// they use and when they warn about the years. A run leaves its mark in two globals,
// ActivePositions and position_engine. The fixture keeps a copy of the first and sets the second
// back to classic, so a precise run cannot change the tests that come after it.
class CommandLineEngine : public testing::Test {
protected:
    void SetUp() override { positions_ = ActivePositions; }
    void TearDown() override {
        ActivePositions = positions_;
        position_engine = PositionEngine::kClassic;
    }
    PositionSet positions_{};
};

CliRun run(std::vector<std::string> args) {
    return run_cli(std::move(args));
}

// The command stays at index 0 and the date at index 2, where the traces below read them; extra
// options go at the end.
std::vector<std::string> chart_on(const std::string& date, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"chart", "--date", date,   "--time", "12.00", "--zone",
                                     "0",     "--lat",  "51.29", "--lon", "0",     "--json"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

const char* const kClassicWarning =
    "warning: the classic theory holds from 1800 to 2100 only; see docs/accuracy.md, or use "
    "--engine precise\n";

TEST_F(CommandLineEngine, ClassicChartsOutsideItsYearsWarnOnceOnStderr) {
    struct Case {
        std::vector<std::string> args;
        bool warns;
    };
    // Both limits are tried from either side: 1800-01-01 and 2100-12-31 are still inside. An
    // ephemeris warns when either end of its range is outside, even if the other is not.
    const std::vector<Case> cases = {
        {chart_on("1799-12-31"), true},
        {chart_on("1800-01-01"), false},
        {chart_on("2100-12-31"), false},
        {chart_on("2101-01-01"), true},
        {chart_on("1650-06-01", {"--engine", "classic"}), true},
        {{"ephemeris", "--from", "2100-12-30", "--to", "2101-01-02"}, true},
        {{"ephemeris", "--from", "1799-12-30", "--to", "1800-01-02", "--csv"}, true},
        {{"ephemeris", "--from", "1800-01-01", "--to", "1800-01-03"}, false},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args);
        SCOPED_TRACE(c.args[0] + " " + c.args[2]);
        ASSERT_EQ(r.status, 0) << r.err;
        // Equality with the whole of stderr means one warning and nothing else, however many days
        // of a range lie outside.
        EXPECT_EQ(r.err, c.warns ? "kelvoran " + c.args[0] + ": " + kClassicWarning : "");
        EXPECT_FALSE(r.out.empty());
        EXPECT_EQ(r.out.find("warning"), std::string::npos);
    }
}

TEST_F(CommandLineEngine, EngineOptionOnEveryCommand) {
    const CliRun unknown = run(chart_on("2000-01-01", {"--engine", "fast"}));
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err,
              "kelvoran chart: --engine: 'fast' is not an engine (classic or precise)\n");
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(run(chart_on("2000-01-01", {"--engine"})).status, 2);

    // The option is given both as two arguments and joined by "=". The dates in 1650 and 1700
    // would draw the warning in the classic theory, so an empty stderr there shows that the choice
    // took effect.
    const std::vector<std::vector<std::string>> commands = {
        chart_on("2000-01-01", {"--engine", "precise"}),
        chart_on("1650-06-01", {"--engine=precise"}),
        {"ephemeris", "--from", "1700-01-01", "--to", "1700-01-02", "--engine", "precise"},
    };
    const std::string classic = run(chart_on("2000-01-01")).out;
    for (const std::vector<std::string>& args : commands) {
        SCOPED_TRACE(args[0] + " " + args[2]);
        const CliRun r = run(args);
        // Without the precise engine the command must refuse; falling back to classic positions in
        // silence would fail here.
        if (!precise_engine_available()) {
            EXPECT_EQ(r.status, 2);
            EXPECT_NE(r.err.find("the precise engine is not available"), std::string::npos);
            EXPECT_EQ(r.out, "");
            continue;
        }
        EXPECT_EQ(r.status, 0) << r.err;
        // No warning about the classic theory's years for a precise chart.
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(position_engine, PositionEngine::kPrecise);
    }
    if (precise_engine_available()) {
        // The Sun of 2000-01-01 12h: 280.38 in the classic theory, 280.36 in truth.
        const std::string precise = run(chart_on("2000-01-01", {"--engine", "precise"})).out;
        EXPECT_NE(precise.find("\"longitude\": 280.36"), std::string::npos);
        EXPECT_NE(classic.find("\"longitude\": 280.38"), std::string::npos);
    }
    // A command without the option is classic again.
    run(chart_on("2000-01-01"));
    EXPECT_EQ(position_engine, PositionEngine::kClassic);
}

}  // namespace
