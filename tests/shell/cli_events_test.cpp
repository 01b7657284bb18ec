// The command line's exact moments: the chart JSON's julian_day_ut in both
// engines, a precise solar return checked from outside by its Julian day,
// and the eclipses' type, magnitude and greatest moment.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/position_set.h"
#include "engine/precise.h"
#include "shell/cli_run.h"
#include "support/case_names.h"

#ifdef KELVORAN_HAVE_SWE
#include <swephexp.h>
#endif

namespace {

// Reads exact moments back from the printed JSON, CSV and text and compares them with values
// worked by hand or by the ephemeris library. The runs share the globals ActivePositions and
// position_engine, so the fixture restores the one and returns the other to classic after each
// test. The parameterized chart tests build on the same fixture.
class CommandLineEvents : public testing::Test {
protected:
    void SetUp() override { positions_ = ActivePositions; }
    void TearDown() override {
        ActivePositions = positions_;
        position_engine = PositionEngine::kClassic;
    }
    PositionSet positions_{};
};

// The number after "key": in a JSON text.
double json_number(const std::string& text, const std::string& key) {
    // The closing quote is part of the search, so "julian_day" does not match "julian_day_ut". The
    // first match counts; to read one eclipse, pass its line alone. A missing key is reported here
    // and gives NAN, which fails the caller's comparison too.
    const std::size_t at = text.find("\"" + key + "\": ");
    EXPECT_NE(at, std::string::npos) << key << " in " << text;
    if (at == std::string::npos) return NAN;
    return std::stod(text.substr(at + key.size() + 4));
}

struct MomentCase {
    const char* engine;
    const char* date;
    const char* time;
    const char* zone;
    double julian_day_ut;   // by hand: 2000-01-01 0h UT is 2451544.5
};
void PrintTo(const MomentCase& c, std::ostream* os) {
    *os << c.engine << " " << c.date << " " << c.time << " zone " << c.zone;
}

class ChartMoment : public CommandLineEvents, public testing::WithParamInterface<MomentCase> {};

// The tolerance of 1e-7 day is 8.64 ms. Julian days turn at noon, so 0h of a date ends in .5,
// which the last check asks of "julian_day" whatever the clock time or zone.
TEST_P(ChartMoment, TheChartJsonNamesItsMomentInUniversalTime) {
    const MomentCase& c = GetParam();
    if (std::string(c.engine) == "precise" && !precise_engine_available()) GTEST_SKIP();
    const CliRun r = run_cli({"chart", "--date", c.date, "--time", c.time, "--zone", c.zone, "--lat",
                              "51.29", "--lon", "0", "--json", "--engine", c.engine});
    ASSERT_EQ(r.status, 0) << r.err;
    // The clock and zone are single precision: within their last bit (some ms).
    EXPECT_NEAR(json_number(r.out, "julian_day_ut"), c.julian_day_ut, 1e-7);
    // The Julian day of 0h of the local date stays beside it.
    EXPECT_EQ(std::fmod(json_number(r.out, "julian_day"), 1.0), 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Engines, ChartMoment,
    testing::Values(MomentCase{"classic", "2000-01-01", "12.00", "0", 2451545.0},
                    MomentCase{"precise", "2000-01-01", "12.00", "0", 2451545.0},
                    // 6:30 an hour and a half east is 5:00 UT.
                    MomentCase{"classic", "2000-01-01", "6.30", "-1.30", 2451544.5 + 5.0 / 24},
                    MomentCase{"precise", "2000-01-01", "6.30", "-1.30", 2451544.5 + 5.0 / 24},
                    // 20:15 five hours west is 1:15 UT of the next day.
                    MomentCase{"precise", "1999-12-31", "20.15", "5.00", 2451544.5 + 1.25 / 24}),
    CaseName{});

#ifdef KELVORAN_HAVE_SWE

// The Sun's longitude in degrees at a Julian day in universal time. The library reports an error
// as a negative return value.
double library_sun(double jd) {
    double x[6];
    char error[AS_MAXCH];
    EXPECT_GE(swe_calc_ut(jd, SE_SUN, SEFLG_SWIEPH | SEFLG_SPEED, x, error), 0);
    return x[0];
}

TEST_F(CommandLineEvents, APreciseReturnsJulianDayIsTheLibrarysMomentToTheSecond) {
    // Born in Rome 1961-03-09 6:30 an hour east (5:30 UT); the return of 2024 at Sydney.
    const CliRun r = run_cli({"chart", "--date", "1961-03-09", "--time", "6.30", "--zone", "-1",
                              "--lat", "41.54", "--lon", "12E29", "--solar-return", "2024",
                              "--at-lat", "33S52", "--at-lon", "151E13", "--at-zone", "-11",
                              "--engine", "precise", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const double natal_sun = library_sun(swe_julday(1961, 3, 9, 5.5, SE_GREG_CAL));
    const double moment = json_number(r.out, "julian_day_ut");
    // The Sun moves about a degree a day, so a day to either side of the printed moment brackets
    // the return, from about -1 to +1 degree.
    double low = moment - 1, high = moment + 1;
    // remainder brings the difference into -180 to 180, so the sign stays right even across 0
    // degrees: 359 - 1 gives -2, not 358.
    ASSERT_LT(std::remainder(library_sun(low) - natal_sun, 360.0), 0);
    ASSERT_GT(std::remainder(library_sun(high) - natal_sun, 360.0), 0);
    // Halving 2 days 31 times gives 9.3e-10, just under the limit. That is two steps of a double
    // of this size (4.7e-10 each); with a limit below one step, the middle would round to an end
    // and the loop might never finish.
    while (high - low > 1e-9) {
        const double middle = (low + high) / 2;
        (std::remainder(library_sun(middle) - natal_sun, 360.0) < 0 ? low : high) = middle;
    }
    EXPECT_LT(std::fabs(moment - low) * 86400, 1.0);
    EXPECT_NE(r.out.find("\"kind\": \"Solar Return\""), std::string::npos);
    // 12:13 UT on 8 March is 23:13 in Sydney's summer.
    EXPECT_NE(r.out.find("\"date\": \"2024-03-08\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"time\": \"23.13\""), std::string::npos) << r.out;
}

TEST_F(CommandLineEvents, PreciseEclipsesCarryTypeMagnitudeAndGreatest) {
    const CliRun json = run_cli({"eclipses", "--year", "2017", "--engine", "precise", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const std::vector<std::string> lines = lines_of(json.out);
    // 2017: penumbral lunar Feb 11, annular Feb 26, partial lunar Aug 7, total Aug 21.
    bool total = false;
    for (const std::string& line : lines) {
        if (line.find("\"date\": \"2017-08-21\"") == std::string::npos) continue;
        // Without this flag, output lacking the 21 August row would skip every check in the loop
        // and still pass.
        total = true;
        EXPECT_NE(line.find("\"kind\": \"solar\""), std::string::npos) << line;
        EXPECT_NE(line.find("\"type\": \"total\""), std::string::npos) << line;
        EXPECT_NEAR(json_number(line, "magnitude"), 1.031, 0.002) << line;
        EXPECT_EQ(json_number(line, "greatest"), json_number(line, "julian_day")) << line;
        // Greatest eclipse 18:25:3x UT.
        EXPECT_NEAR(json_number(line, "greatest"), swe_julday(2017, 8, 21, 18 + 25.5 / 60, SE_GREG_CAL),
                    1.0 / 1440);
        // 25 minutes and some 30 seconds shows as 26: the minutes are rounded, not cut off.
        EXPECT_NE(line.find("\"time\": \"18:26\""), std::string::npos) << line;
    }
    EXPECT_TRUE(total) << json.out;

    const CliRun csv = run_cli({"eclipses", "--year", "2017", "--engine", "precise", "--csv"});
    ASSERT_EQ(csv.status, 0);
    EXPECT_EQ(lines_of(csv.out)[0], "kind,date,time,julian_day,type,magnitude,greatest");
    EXPECT_NE(csv.out.find("\nsolar,2017-02-26,14:54,"), std::string::npos) << csv.out;
    EXPECT_NE(csv.out.find(",annular,0.99"), std::string::npos) << csv.out;
    const CliRun text = run_cli({"eclipses", "--year", "2017", "--engine", "precise"});
    EXPECT_NE(text.out.find("lunar 2017-02-11 00:44 penumbral 0.98"), std::string::npos) << text.out;
}

#endif

TEST_F(CommandLineEvents, TheClassicWalkKnowsNoTypeMagnitudeOrGreatest) {
    const CliRun json = run_cli({"eclipses", "--year", "2017", "--json"});
    ASSERT_EQ(json.status, 0);
    const std::vector<std::string> lines = lines_of(json.out);
    // More than two lines means at least one row between the brackets, so lines[1] is an eclipse.
    ASSERT_GT(lines.size(), 2u);
    EXPECT_NE(lines[1].find(", \"type\": null, \"magnitude\": null, \"greatest\": null}"),
              std::string::npos)
        << lines[1];
    const CliRun csv = run_cli({"eclipses", "--year", "2017", "--csv"});
    // The three unknown values stay as empty cells: a comma after the Julian day and two more
    // between the cells, which keeps the row at the heading's seven columns.
    EXPECT_EQ(lines_of(csv.out)[1].substr(lines_of(csv.out)[1].size() - 3), ",,,");
}

}  // namespace
