// The command line: charts and ephemerides as text, CSV and JSON, and its errors.
#include "shell/cli.h"
#include "shell/cli_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/exchange.h"
#include "engine/houses.h"
#include "engine/position_set.h"
#include "persons/record.h"
#include "shell/cli_args.h"
#include "shell/cli_output.h"
#include "support/headless.h"

namespace {

// The command line computes into the program's record slots and position
// sets; each test gives them back as it found them.
class KeepsEngineState : public testing::Test {
protected:
    // Copies the values themselves, not pointers to them, because a run overwrites the global
    // slots in place. The four single values describe the chart last computed and have to be kept
    // together with the records and sets.
    void SetUp() override {
        for (int k = 0; k < 5; ++k) {
            records_[k] = *kRecords[k];
            sets_[k] = *kSets[k];
        }
        kind_ = chart_kind;
        sidereal_ = SiderealTimeHours;
        obliquity_ = Obliquity;
        converged_ = houses_converged;
    }
    // GoogleTest calls this even when an ASSERT has ended the test early, so a failing test does
    // not leave its chart behind for the next one.
    void TearDown() override {
        for (int k = 0; k < 5; ++k) {
            *kRecords[k] = records_[k];
            *kSets[k] = sets_[k];
        }
        chart_kind = kind_;
        SiderealTimeHours = sidereal_;
        Obliquity = obliquity_;
        houses_converged = converged_;
    }

private:
    // The same k picks a record here and its position set in kSets, so both lists keep one order.
    // A further slot needs an entry in each list, larger arrays and a higher bound in the loops of
    // SetUp and TearDown.
    static constexpr PersonRecord* kRecords[5] = {&ActiveRecord, &ProgressedRecord,
                                                   &DirectionsRecord, &TransitRecord,
                                                   &SolarReturnRecord};
    static constexpr PositionSet* kSets[5] = {&ActivePositions, &ProgressedPositions,
                                               &DirectionsPositions, &TransitPositions,
                                               &SolarReturnPositions};
    PersonRecord records_[5]{};
    PositionSet sets_[5]{};
    ChartKind kind_ = ChartKind::kRadix;
    float sidereal_ = 0, obliquity_ = 0;
    bool converged_ = true;
};
using CommandLineChart = KeepsEngineState;
using CommandLine = KeepsEngineState;
using CommandLineEphemeris = KeepsEngineState;

// The arguments begin with the command, since run_cli supplies the program's name. When a stream
// is passed, the text goes there and CliRun::out is empty, so checks on the output have to look at
// the stream.
CliRun run(std::vector<std::string> args, std::ostream* out_stream = nullptr) {
    return run_cli(std::move(args), out_stream);
}

// Several tests replace a value by its position: 2 is the date, 4 the time, 6 the zone, 8 the
// latitude and 10 the longitude. Keep this order, or those tests will change another option than
// the one they mean.
const std::vector<std::string> kGreenwich2000 = {"chart", "--date", "2000-01-01", "--time",
                                                 "12.00", "--zone", "0",          "--lat",
                                                 "51.29", "--lon",  "0"};

// Appends without looking for options already there. Giving --lon again therefore passes it twice,
// which is an error of its own, and tests that want another value replace it in place instead.
std::vector<std::string> with(std::vector<std::string> base, const std::vector<std::string>& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// The text after "key": up to the next ',' '}' or ']'.
std::string json_value(const std::string& text, const std::string& key, std::size_t from = 0) {
    // The single space after the colon is part of the marker, so the search relies on the writer's
    // exact spacing. The first match at or after `from` wins, which lets a caller start at one
    // body's object and read that body's value.
    const std::string marker = "\"" + key + "\": ";
    const std::size_t at = text.find(marker, from);
    // An absent key gives an empty text, which differs from an empty string in the JSON: that one
    // would come back as two quotes.
    if (at == std::string::npos) return "";
    const std::size_t start = at + marker.size();
    // Strings keep their quotes, so the sign comes back as "Capricorn" with the quotes included. A
    // string with a comma or a bracket inside would be cut there, so this suits plain values only.
    return text.substr(start, text.find_first_of(",}]\n", start) - start);
}

// Finds the name, goes back to the nearest opening brace and forward to the nearest closing one.
// That gives the whole object only as long as a body's object has no braces nested in it.
std::string body_line(const std::string& json, const std::string& name) {
    const std::size_t at = json.find("\"name\": \"" + name + "\"");
    if (at == std::string::npos) return "";
    const std::size_t begin = json.rfind('{', at);
    return json.substr(begin, json.find('}', at) - begin + 1);
}

float read_float(const std::string& text) {
    // from_chars leaves the value alone when it can read nothing, so an empty text or null comes
    // back as NaN. NaN equals nothing, not even itself, so an equality check on a missing number
    // fails instead of passing with 0.
    float value = NAN;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Reads the first array with this key and returns its items as text, so that tests can compare the
// printed digits as well as the values. From `"cusps": [1.5, 2]` come "1.5" and "2"; a missing key
// gives an empty list.
std::vector<std::string> numbers_in_brackets(const std::string& text, const std::string& key) {
    const std::size_t at = text.find("\"" + key + "\": [");
    std::vector<std::string> numbers;
    if (at == std::string::npos) return numbers;
    std::size_t pos = text.find('[', at) + 1;
    const std::size_t end = text.find(']', pos);
    while (pos < end) {
        std::size_t next = text.find(',', pos);
        // The last item has no comma of its own: the search finds either none or one beyond the
        // closing bracket, and in both cases the item ends at the bracket.
        if (next == std::string::npos || next > end) next = end;
        std::string item = text.substr(pos, next - pos);
        item.erase(0, item.find_first_not_of(' '));
        numbers.push_back(item);
        pos = next + 1;
    }
    return numbers;
}

TEST_F(CommandLineChart, JsonCarriesTheFiguresReadingBackExactly) {
    const CliRun r = run(with(kGreenwich2000, {"--json"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    struct Body {
        const char* name;
        int index;
        const char* longitude;
        const char* latitude;
        const char* retrograde;
        const char* sign;
    };
    // The signs follow from the longitudes in steps of 30 degrees: 280.38 lies between 270 and
    // 300, the tenth sign, and 40.28 between 30 and 60, the second. Saturn is the retrograde one,
    // so both values of that field are covered.
    const std::vector<Body> bodies = {
        {"Sun", 1, "280.38", "0", "false", "\"Capricorn\""},
        {"Moon", 2, "223.32", "5.17", "false", "\"Scorpius\""},
        {"Mars", 5, "327.97", "-1.07", "false", "\"Aquarius\""},
        {"Saturn", 7, "40.28", "-2.45", "true", "\"Taurus\""},
    };
    for (const Body& b : bodies) {
        const std::string line = body_line(r.out, b.name);
        ASSERT_FALSE(line.empty()) << b.name;
        EXPECT_EQ(json_value(line, "index"), std::to_string(b.index)) << b.name;
        EXPECT_EQ(json_value(line, "longitude"), b.longitude) << b.name;
        EXPECT_EQ(json_value(line, "latitude"), b.latitude) << b.name;
        EXPECT_EQ(json_value(line, "retrograde"), b.retrograde) << b.name;
        EXPECT_EQ(json_value(line, "sign"), b.sign) << b.name;
    }
    // This is the Julian day at 0h of 1 January 2000; the noon of the chart's time is not added to
    // it.
    EXPECT_EQ(json_value(r.out, "julian_day"), "2451544.5");
    EXPECT_EQ(json_value(r.out, "houses_converged"), "true");
    // Every printed number is the stored float itself, in its shortest form.
    const PositionSet& p = ActivePositions;
    for (int i = 1; i <= 11; ++i) {
        // The comma after the number matters: without it the search for body 1 could also stop at
        // 10 or 11. The position found is then the starting point for reading that body's own
        // longitude and latitude.
        const std::size_t at = r.out.find("{\"index\": " + std::to_string(i) + ",");
        ASSERT_NE(at, std::string::npos) << i;
        EXPECT_EQ(read_float(json_value(r.out, "longitude", at)), p.BodyLongitude[i]) << i;
        EXPECT_EQ(read_float(json_value(r.out, "latitude", at)), p.BodyLatitude[i]) << i;
    }
    const std::vector<std::string> cusps = numbers_in_brackets(r.out, "cusps");
    ASSERT_EQ(cusps.size(), 12u);
    // Cusps are numbered from 1 in the position set and from 0 in the list read from the JSON,
    // hence h - 1. The comparison is exact, with no tolerance, because the shortest text must read
    // back to the same float.
    for (int h = 1; h <= 12; ++h) EXPECT_EQ(read_float(cusps[h - 1]), p.Cusp[h]) << h;
    EXPECT_EQ(read_float(json_value(r.out, "sidereal_time_hours")), SiderealTimeHours);
    EXPECT_EQ(read_float(json_value(r.out, "obliquity")), Obliquity);
    // The float nearest to 280.38 comes out as 280.380005 when printed with nine digits. That
    // longer form must not appear, although it too would read back correctly.
    EXPECT_EQ(r.out.find("280.380005"), std::string::npos);
}

TEST_F(CommandLineChart, PolarLatitudeReportsNonConvergenceWithFiniteCusps) {
    std::vector<std::string> args = kGreenwich2000;
    // Replaces the latitude, the value after --lat. At 67 degrees the place is beyond the polar
    // circle, where some points of the ecliptic do not rise or set and Placidus houses can have no
    // solution.
    args[8] = "67";
    const CliRun json = run(with(args, {"--json"}));
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json_value(json.out, "houses_converged"), "false");
    // The missing solution is a warning and not an error: the status stays 0, the chart is still
    // printed, and the message goes to the error stream, where it cannot spoil the JSON.
    EXPECT_EQ(json.err,
              "kelvoran chart: warning: the Placidus houses did not converge (no solution at "
              "this latitude and moment)\n");
    const std::vector<std::string> cusps = numbers_in_brackets(json.out, "cusps");
    ASSERT_EQ(cusps.size(), 12u);
    for (const std::string& c : cusps) {
        const float v = read_float(c);
        EXPECT_TRUE(std::isfinite(v)) << c;
        EXPECT_GE(v, 0.0f) << c;
        EXPECT_LT(v, 360.0f) << c;
    }
    const CliRun text = run(args);
    EXPECT_NE(text.out.find("did not converge"), std::string::npos);
    EXPECT_EQ(run(kGreenwich2000).out.find("did not converge"), std::string::npos);
    // Houses taken from unordered estimates would mean nothing: no body has one.
    std::size_t nulls = 0;
    // The search is repeated inside the condition, and stepping one character past each hit keeps
    // it from finding the same one again. The count must reach 11, one for each body.
    for (std::size_t at = 0; (at = json.out.find("\"house\": null", at)) != std::string::npos; ++at)
        ++nulls;
    EXPECT_EQ(nulls, 11u) << json.out;
    // The space after each name, with the line break put in front below, ties the match to a whole
    // first word of a line, so that a name elsewhere in the listing is not taken for the row.
    const char* const bodies[] = {"Sun ",    "Moon ",   "Mercury ", "Venus ",   "Mars ",  "Jupiter ",
                                  "Saturn ", "Uranus ", "Neptune ", "Pluto ",   "M Node "};
    for (const char* body : bodies) {
        const std::size_t at = text.out.find(std::string("\n") + body);
        ASSERT_NE(at, std::string::npos) << body;
        // Cuts out the row without its line breaks, so that its last character is the house
        // column, which holds a dash when there is no house.
        const std::string line = text.out.substr(at + 1, text.out.find('\n', at + 1) - at - 1);
        EXPECT_EQ(line.back(), '-') << line;
    }
    // A chart that converged numbers its houses as before.
    const CliRun solved = run(with(kGreenwich2000, {"--json"}));
    EXPECT_EQ(solved.out.find("\"house\": null"), std::string::npos);
    EXPECT_NE(solved.out.find("\"house\": 10}"), std::string::npos);
}

TEST_F(CommandLineChart, TextListingInUtf8) {
    const CliRun r = run(with(kGreenwich2000, {"--name", "Jos\xC3\xA9"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("KELVORAN chart: Jos\xC3\xA9"), std::string::npos);
    // 280.38 is 10 deg 22.8 min of Capricorn; minutes are shown whole.
    struct Line {
        const char* starts;
        const char* contains;
    };
    // The literal is split after \xB0 because a hex escape takes in every hex digit that follows:
    // written together, the 22 of the minutes would become part of the escape. The X at the end is
    // the Sun's house, ten in Roman numerals, and the r before Taurus marks Saturn as retrograde.
    for (const Line& l : std::vector<Line>{{"Sun ",
                                            " 10\xC2\xB0"
                                            "22'    Capricorn    X"},
                                           {"Saturn ", "  r Taurus"},
                                           {"Moon ", "Scorpius"},
                                           {"I  ", "Aries"}}) {
        // The line break in front holds the match to the start of a row, which matters most for
        // the cusp row that begins with a bare I.
        const std::size_t at = r.out.find(std::string("\n") + l.starts);
        ASSERT_NE(at, std::string::npos) << l.starts;
        const std::string line = r.out.substr(at + 1, r.out.find('\n', at + 1) - at - 1);
        EXPECT_NE(line.find(l.contains), std::string::npos) << line;
    }
    EXPECT_NE(r.out.find("2451544.5"), std::string::npos);
    EXPECT_NE(r.out.find("Sidereal time"), std::string::npos);
    EXPECT_NE(r.out.find("Obliquity"), std::string::npos);
    // Code page 437 never leaks: no lone 0xF8 degree byte.
    EXPECT_EQ(r.out.find('\xF8'), std::string::npos);
}

TEST_F(CommandLineChart, HemisphereLettersMeanTheSameAsSigns) {
    struct Case {
        const char* option;
        const char* letters;
        const char* decimal;
    };
    // Digits after the point are minutes, so 33S30 equals both -33.30 and -33.3. North and west
    // are positive, south and east negative: 2E20 becomes -2.20 and 73W59 becomes 73.59.
    const std::vector<Case> cases = {
        {"--lat", "51N29", "51.29"}, {"--lat", "33S30", "-33.30"}, {"--lat", "33s30", "-33.3"},
        {"--lon", "0W00", "0"},      {"--lon", "2E20", "-2.20"},   {"--lon", "122E25", "-122.25"},
        {"--lon", "73W59", "73.59"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> a = with(kGreenwich2000, {"--json"});
        std::vector<std::string> b = a;
        // Converting to std::string makes this a comparison of text; two char pointers would be
        // compared by address. The result is the position of the value after --lat or --lon.
        const int at = c.option == std::string("--lat") ? 8 : 10;
        a[at] = c.letters;
        b[at] = c.decimal;
        // Both runs print the whole chart and the texts are compared entire, so the spelling of
        // the angle must not show up anywhere in the output.
        const CliRun ra = run(a), rb = run(b);
        EXPECT_EQ(ra.status, 0) << c.letters << ": " << ra.err;
        EXPECT_EQ(ra.out, rb.out) << c.letters;
    }
    // The letters do move the place: east of Greenwich the sky turns earlier.
    std::vector<std::string> east = with(kGreenwich2000, {"--json"});
    east[10] = "2E20";
    EXPECT_NE(run(east).out, run(with(kGreenwich2000, {"--json"})).out);
}

TEST_F(CommandLine, BadArgumentsNameTheArgumentAndPrintNothing) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    // Holds the time, zone and longitude, so that a row needs to give just the date, the latitude
    // and its own fault. In the first row --date is put after this tail, at the very end, where no
    // value can follow it.
    const std::vector<std::string> chart_tail = {"--time", "12.00", "--zone", "0", "--lon", "0"};
    // Each row breaks one rule, so that the message can be tied to one argument. The name written
    // in three bytes is valid UTF-8 for a character that code page 437 does not have, while the é
    // of the listing test, which it has, is accepted.
    const std::vector<Case> cases = {
        {with({"chart", "--lat", "51.29"}, with(chart_tail, {"--date"})),
         "--date"},  // missing value
        {with({"chart", "--date", "2000-13-45", "--lat", "1"}, chart_tail), "--date"},
        {with({"chart", "--date", "1999-02-29", "--lat", "1"}, chart_tail), "--date"},
        {with({"chart", "--date", "2000-1-1", "--lat", "1"}, chart_tail), "--date"},
        {with({"chart", "--date", "2000-01-01", "--lat", "95"}, chart_tail), "--lat"},
        {with({"chart", "--date", "2000-01-01", "--lat", "51E29"}, chart_tail), "--lat"},
        {with({"chart", "--date", "2000-01-01", "--lat", "51.75"}, chart_tail),
         "--lat"},  // 75 minutes
        {with({"chart", "--date", "2000-01-01", "--lat", "1", "--foo", "1"}, chart_tail), "--foo"},
        {with({"chart", "--date", "2000-01-01", "--lat", "1", "--lon", "7"}, chart_tail),
         "--lon"},  // twice
        {{"chart", "--date", "2000-01-01", "--lat", "1", "--time", "abc", "--zone", "0", "--lon",
          "0"},
         "--time"},
        {{"chart", "--date", "2000-01-01", "--lat", "1", "--time", "25.00", "--zone", "0", "--lon",
          "0"},
         "--time"},
        {{"chart", "--date", "2000-01-01", "--lat", "1", "--time", "1", "--zone", "x1", "--lon",
          "0"},
         "--zone"},
        {{"chart", "--date", "2000-01-01", "--lat", "1", "--time", "1", "--zone", "0", "--lon",
          "181"},
         "--lon"},
        {{"chart", "--date", "2000-01-01", "--lat", "1", "--time", "1", "--zone", "0"},
         "missing --lon: give --city NAME, or --lat, --lon and --zone"},
        // No place at all: the two ways to give one.
        {{"chart", "--date", "2000-01-01", "--time", "12.00"},
         "missing --lat: give --city NAME, or --lat, --lon and --zone"},
        {{"render", "--date", "2000-01-01", "--time", "12.00", "--out", "x.png"},
         "missing --lat: give --city NAME, or --lat, --lon and --zone"},
        {{"chart", "--date", "2000-01-01", "--time", "12.00", "--lat", "1", "--lon", "0"},
         "missing --zone: give --city NAME, or --lat, --lon and --zone"},
        {with({"chart", "--date", "2000-01-01", "--lat", "1", "stray"}, chart_tail), "stray"},
        {with({"chart", "--date", "2000-01-01", "--lat", "1", "--name", "\xE5\x90\x8D"},
              chart_tail),
         "--name"},
        {{"ephemeris", "--from", "2000-01-10", "--to", "2000-01-01"}, "--to"},
        {{"ephemeris", "--from", "2000-01-01", "--to", "2000-01-05", "--step-days", "0"},
         "--step-days"},
        {{"ephemeris", "--from", "2000-01-01", "--to", "2000-01-05", "--step-days", "two"},
         "--step-days"},
        {{"ephemeris", "--from", "2000-01-01", "--to", "2000-01-05", "--step-days", "3660001"},
         "--step-days: 3660001 is out of range (1 to 3660000)"},
        {{"ephemeris", "--from", "2000-01-01", "--to", "2000-01-05", "--csv", "--json"}, "--csv"},
        {{"ephemeris", "--to", "2000-01-05"}, "--from"},
        {{"ephemeris", "--from", "2000-02-30", "--to", "2000-03-05"}, "--from"},
        {{"ephemeris", "--from", "2000-01-01", "--to", "2000-01-05", "--csv=yes"}, "--csv"},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args);
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        // A refused command has status 2, an empty output and exactly one line of error text, so a
        // script that reads the output never receives half a chart. The count of line breaks and
        // the check of the last character together prove the single line.
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << shown << "-> " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << "-> " << r.err;
        EXPECT_EQ(r.err.back(), '\n') << shown;
    }
}

TEST_F(CommandLine, HelpVersionAndOtherArguments) {
    const CliRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("kelvoran chart --date YYYY-MM-DD"), std::string::npos);
    EXPECT_NE(help.out.find("kelvoran ephemeris --from YYYY-MM-DD"), std::string::npos);
    const CliRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // Guards the access to position 9 below. "kelvoran " takes the positions 0 to 8, so the
    // version number begins at 9.
    ASSERT_GT(version.out.size(), 10u);
    EXPECT_EQ(version.out.rfind("kelvoran ", 0), 0u);
    // The cast is needed because isdigit is undefined for negative values, and a plain char may be
    // signed.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(version.out[9]))) << version.out;
    // The window's own arguments are not the command line's business.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"--headless", "--script", "x"}, {"--scale", "3"}, {"charts"}}) {
        const CliRun r = run(args);
        // Status -1 says that the arguments are not a command for this code, which is neither
        // success nor an error, and nothing may be printed. The word charts shows that a command
        // must match in full, not just by its beginning.
        EXPECT_EQ(r.status, -1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(CommandLine, EachCommandPrintsItsOwnUsage) {
    for (const char* command : {"chart", "ephemeris"}) {
        // --help wins over missing or bad arguments.
        const CliRun r = run({command, "--date", "bad", "--help"});
        EXPECT_EQ(r.status, 0) << command;
        // rfind with position 0 can match at the start only, so this checks that the usage begins
        // with the command's own line and not merely that it has one somewhere.
        EXPECT_EQ(r.out.rfind("Usage:\n  kelvoran " + std::string(command) + " ", 0), 0u) << r.out;
        EXPECT_EQ(r.out.find("kelvoran --headless"), std::string::npos) << "only its own lines";
        EXPECT_EQ(r.err, "");
    }
}

// Each command's help ends with one example, which runs as shown; the ones
// that take times or angles also say how they are written, with what a
// newcomer trips on: D.MM minutes are not a decimal fraction.
TEST_F(CommandLine, EachCommandsHelpHasAnExampleThatRunsAndTheConventions) {
    TempDir dir;  // render's example writes its picture here
    struct Case {
        const char* command;
        bool conventions;
    };
    // The flag says whether the command's help must explain how times and angles are written. It
    // is checked both ways: a command marked false fails if its help has the full explanation.
    const Case cases[] = {{"chart", true},      {"ephemeris", true}, {"analyses", true},
                          {"biorhythm", false}, {"calendar", false}, {"phases", true},
                          {"eclipses", true},   {"render", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const CliRun help = run({c.command, "--help"});
        ASSERT_EQ(help.status, 0);
        const std::string marker = "  example: kelvoran " + std::string(c.command) + " ";
        const std::size_t at = help.out.find(marker);
        ASSERT_NE(at, std::string::npos) << help.out;
        std::vector<std::string> args;
        // The 20 is the length of "  example: kelvoran ", so the words start with the command's
        // name, as run expects. They are split at blanks with no regard to quotes, so an example
        // with a quoted name of two words would not be passed on correctly.
        std::istringstream words(help.out.substr(at + 20, help.out.find('\n', at) - at - 20));
        for (std::string w; words >> w;) args.push_back(w);
        const CliRun example = run(args);
        EXPECT_EQ(example.status, 0) << example.err;
        // An example must print something, except that of render, whose result is a picture file
        // and is looked for after the loop.
        EXPECT_FALSE(example.out.empty() && std::string(c.command) != "render");
        const bool explains = help.out.find("--lat 51.5 is 51\xC2\xB0" "50'") != std::string::npos &&
                              help.out.find("H.MM (hours.minutes)") != std::string::npos &&
                              help.out.find("west positive") != std::string::npos &&
                              help.out.find("51N29, 33S30") != std::string::npos;
        EXPECT_EQ(explains, c.conventions) << help.out;
    }
    EXPECT_TRUE(std::filesystem::exists("rome.png"));
    // What the help says of 51.5 is what the reader makes of it.
    EXPECT_EQ(parse_dmm("--lat", "51.5", "NS"), 51.0f + 50.0f / 60.0f);
    // A single digit after the point counts as tens of minutes: 51.5 is 51 degrees 50 minutes, or
    // 51.833, while 51.30 is the half degree 51.5. With a letter the sign comes from the letter,
    // so 12E29 is negative.
    EXPECT_EQ(parse_dmm("--lat", "51.30", "NS"), 51.5f);
    EXPECT_EQ(parse_dmm("--lon", "12E29", "WE"), -(12.0f + 29.0f / 60.0f));
}

// Counts lines and bytes without keeping them.
class CountingBuffer : public std::streambuf {
public:
    long lines = 0, bytes = 0;

protected:
    // The buffer never sets up a storage area, so single characters arrive here and blocks of text
    // in xsputn; both have to count, or lines would be missed. Returning the character tells the
    // stream that it was accepted.
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) {
            ++bytes;
            if (c == '\n') ++lines;
        }
        return c;
    }
    // Returning n reports the whole block as written. A smaller number would make the stream set
    // its bad bit, and the command would take that for a failed output.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i)
            if (s[i] == '\n') ++lines;
        bytes += n;
        return n;
    }
};

TEST_F(CommandLineEphemeris, RowsPerRangeAndStep) {
    struct Case {
        const char* from;
        const char* to;
        const char* step;
        long rows;
    };
    // Both ends of the range count: from 1 January to 31 December 2000 are 365 steps of a day, so
    // 366 rows, or 52 whole steps of seven days, so 53. The last range has 200 years of 365 days
    // and 49 leap days, as 1900 is not a leap year, which makes 73049.
    const std::vector<Case> cases = {
        {"2000-01-01", "2000-12-31", "1", 366},   {"2001-01-01", "2001-12-31", "1", 365},
        {"2000-01-01", "2000-12-31", "7", 53},    {"2000-03-01", "2000-03-01", "1", 1},
        {"1582-10-01", "1582-10-31", "1", 21},  // the calendar reform leaves out ten days
        {"1900-01-01", "2099-12-31", "1", 73049},
    };
    for (const Case& c : cases) {
        // The long range gives tens of thousands of lines, of which only the number matters, so
        // they are counted as they pass and not kept. The buffer is declared before the stream
        // that uses it, so it also outlives it.
        CountingBuffer counter;
        std::ostream out(&counter);
        const CliRun r = run(
            {"ephemeris", "--from", c.from, "--to", c.to, "--step-days", c.step, "--csv"}, &out);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(counter.lines, c.rows + 1) << c.from << " " << c.to;  // and the header
    }
}

TEST_F(CommandLineEphemeris, CsvJsonAndTextRows) {
    const CliRun csv = run(
        {"ephemeris", "--from", "2000-01-01", "--to", "2000-01-03", "--time", "12.00", "--csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::istringstream lines(csv.out);
    std::string header, first;
    std::getline(lines, header);
    std::getline(lines, first);
    EXPECT_EQ(header.rfind("date,Sun,Sun retrograde,Moon,", 0), 0u);
    // The date and two columns for each of the 11 bodies make 23 fields, and so 22 commas. The row
    // must have as many as the header even where a retrograde column is empty.
    EXPECT_EQ(std::count(header.begin(), header.end(), ','), 22);
    EXPECT_EQ(std::count(first.begin(), first.end(), ','), 22);
    // Noon of 1 January 2000 UT is the moment of the chart figures.
    EXPECT_EQ(first.rfind("2000-01-01,280.38,,223.32,,", 0), 0u) << first;
    EXPECT_NE(csv.out.find(",40.28,r,"), std::string::npos);  // Saturn retrograde

    const CliRun json = run(
        {"ephemeris", "--from", "2000-01-01", "--to", "2000-01-03", "--time", "12.00", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out.front(), '[');
    EXPECT_EQ(json.out.substr(json.out.size() - 2), "]\n");
    // The reader stops at the first array it finds, so this is the first day's row, with one
    // longitude for each body.
    EXPECT_EQ(numbers_in_brackets(json.out, "longitudes").size(), 11u);
    EXPECT_EQ(numbers_in_brackets(json.out, "longitudes")[0], "280.38");
    std::size_t rows = 0;
    for (std::size_t at = json.out.find("\"date\""); at != std::string::npos;
         at = json.out.find("\"date\"", at + 1))
        ++rows;
    EXPECT_EQ(rows, 3u);

    // The range crosses the end of a month, so that the text listing has to begin a second heading
    // partway through.
    const CliRun text = run({"ephemeris", "--from", "2000-01-30", "--to", "2000-02-02"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("\nJanuary 2000\n"), std::string::npos);
    EXPECT_NE(text.out.find("\nFebruary 2000\n"), std::string::npos);
    for (const char* day : {"\n2000-01-30 ", "\n2000-01-31 ", "\n2000-02-01 ", "\n2000-02-02 "})
        EXPECT_NE(text.out.find(day), std::string::npos) << day;
    EXPECT_NE(text.out.find("\xC2\xB0"), std::string::npos);
}

TEST_F(CommandLineEphemeris, AFailingOutputIsReported) {
    // Both commands are tried in two formats each, so that a lost write is noticed whichever way
    // the text is produced.
    const std::vector<std::vector<std::string>> commands = {
        {"ephemeris", "--from", "2000-01-01", "--to", "2000-01-05", "--csv"},
        {"ephemeris", "--from", "2000-01-01", "--to", "2000-01-05"},
        kGreenwich2000,
        with(kGreenwich2000, {"--json"}),
    };
    for (const std::vector<std::string>& args : commands) {
        std::ostream broken(nullptr);  // every write fails
        const CliRun r = run(args, &broken);
        // Status 1 stands for a failure while working, apart from the 2 of bad arguments. The
        // message can still be read, because errors go to a stream of their own and not to the
        // broken one.
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_NE(r.err.find("could not be written"), std::string::npos) << args[0];
    }
}

// ---- derived charts ---------------------------------------------------------

const std::vector<std::string> kMunich1980 = {"chart", "--date", "1980-01-15", "--time",
                                              "14.30", "--zone", "-1",        "--lat",
                                              "48.08", "--lon",  "11E35",     "--json"};

// Drops the first and last character without checking that they are quotes, so it is meant for
// JSON strings. It lets a printed date or angle be given back as an option; texts shorter than two
// characters are returned as they are.
std::string unquoted(const std::string& text) {
    return text.size() >= 2 ? text.substr(1, text.size() - 2) : text;
}

// "H.MM" (or "-H.MM") back to decimal hours.
double hours_of(const std::string& quoted) {
    const std::string t = unquoted(quoted);
    // The sign is taken from the text and put back at the end, so it applies to the minutes as
    // well: -1.30 is -1.5 hours. It also survives an hour of zero, where -0.30 must give -0.5.
    const bool negative = t[0] == '-';
    const std::string body = negative ? t.substr(1) : t;
    const std::size_t point = body.find('.');
    const double h = std::stod(body.substr(0, point)) + std::stod(body.substr(point + 1)) / 60;
    return negative ? -h : h;
}

// The bodies and cusps of a chart's JSON, in order.
std::vector<std::string> figures(const std::string& json) {
    // Twelve cusps and three values for each of 11 bodies make 45 texts. Charts are compared by
    // these alone, since their kind and other headings may differ while the sky is the same.
    std::vector<std::string> all = numbers_in_brackets(json, "cusps");
    for (int i = 1; i <= 11; ++i) {
        const std::size_t at = json.find("{\"index\": " + std::to_string(i) + ",");
        all.push_back(json_value(json, "longitude", at));
        all.push_back(json_value(json, "latitude", at));
        all.push_back(json_value(json, "retrograde", at));
    }
    return all;
}

TEST_F(CommandLineChart, EveryChartNamesItsKindMomentPlaceAndAngles) {
    const CliRun r = run(with(kGreenwich2000, {"--json"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(json_value(r.out, "kind"), "\"Radix\"");
    EXPECT_EQ(json_value(r.out, "date"), "\"2000-01-01\"");
    EXPECT_EQ(json_value(r.out, "time"), "\"12.00\"");
    EXPECT_EQ(json_value(r.out, "zone"), "\"0.00\"");
    // The place's latitude and longitude have the same keys as those of the bodies, and the reader
    // returns the first match, so this relies on the place being printed before them. The place is
    // a quoted text in degrees and minutes, a body's value a bare number.
    EXPECT_EQ(json_value(r.out, "latitude"), "\"51.29\"");
    EXPECT_EQ(json_value(r.out, "longitude"), "\"0.00\"");
    const std::vector<std::string> cusps = numbers_in_brackets(r.out, "cusps");
    ASSERT_EQ(cusps.size(), 12u);
    // The ascendant is the first cusp and the midheaven the tenth, here positions 0 and 9.
    // Comparing the texts shows that both are printed in the same form as in the list.
    EXPECT_EQ(json_value(r.out, "ascendant"), cusps[0]);
    EXPECT_EQ(json_value(r.out, "midheaven"), cusps[9]);
    // East and south come out negative, as they go in.
    const CliRun munich = run(kMunich1980);
    EXPECT_EQ(json_value(munich.out, "zone"), "\"-1.00\"");
    EXPECT_EQ(json_value(munich.out, "longitude"), "\"-11.35\"");
    EXPECT_EQ(json_value(munich.out, "time"), "\"14.30\"");
}

TEST_F(CommandLineChart, ProgressedAndTransitChartsAreTheSkiesOfTheirMoments) {
    struct Case {
        std::vector<std::string> derived;
        const char* kind;
        std::vector<std::string> same_sky;   // the radix options of that moment and place
        const char* date;
    };
    // One day stands for one year of life: 30 days after 15 January 1980 is 14 February, and 20
    // days before it is 26 December 1979. The last row gives the transit's date and time as one
    // argument after the equals sign, and a place of its own.
    const std::vector<Case> cases = {
        {{"--progressed", "30"}, "Progressed", {"--date", "1980-02-14"}, "1980-02-14"},
        {{"--progressed", "-20"}, "Progressed", {"--date", "1979-12-26"}, "1979-12-26"},
        {{"--transit", "2024-05-01", "9.15"}, "Transit",
         {"--date", "2024-05-01", "--time", "9.15"}, "2024-05-01"},
        {{"--transit=2024-05-01 9.15", "--at-lat", "33S52", "--at-lon", "151E12", "--at-zone",
          "-10"},
         "Transit",
         {"--date", "2024-05-01", "--time", "9.15", "--lat", "33S52", "--lon", "151E12", "--zone",
          "-10"},
         "2024-05-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.derived[0] + " " + c.derived[1]);
        const CliRun derived = run(with(kMunich1980, c.derived));
        ASSERT_EQ(derived.status, 0) << derived.err;
        EXPECT_EQ(json_value(derived.out, "kind"), std::string("\"") + c.kind + "\"");
        EXPECT_EQ(json_value(derived.out, "date"), std::string("\"") + c.date + "\"");
        // The same options given as a radix chart: replace the moment's values.
        std::vector<std::string> radix = kMunich1980;
        // same_sky is a list of pairs, an option and its value. Each option is looked up by name
        // in the radix arguments and the value after it replaced, so the order of the pairs does
        // not matter and no option is given twice.
        for (std::size_t k = 0; k + 1 < c.same_sky.size(); k += 2)
            for (std::size_t a = 1; a + 1 < radix.size(); ++a)
                if (radix[a] == c.same_sky[k]) radix[a + 1] = c.same_sky[k + 1];
        const CliRun sky = run(radix);
        ASSERT_EQ(sky.status, 0) << sky.err;
        EXPECT_EQ(figures(derived.out), figures(sky.out));
        for (const char* key : {"time", "zone", "latitude", "longitude", "ascendant", "midheaven",
                                "sidereal_time_hours"})
            EXPECT_EQ(json_value(derived.out, key), json_value(sky.out, key)) << key;
    }
}

TEST_F(CommandLineChart, ATransitAtTheBirthCityKeepsTheClockOfItsOwnDate) {
    // Gives a city in place of zone and coordinates, so that the clock has to be worked out from
    // the place and the date.
    const std::vector<std::string> winter_birth = {"chart", "--date", "1980-01-15", "--time",
                                                   "14.30", "--city",  "Munich",     "--json"};
    const CliRun summer = run(with(winter_birth, {"--transit", "2024-07-01", "9.15"}));
    ASSERT_EQ(summer.status, 0) << summer.err;
    // East of Greenwich is negative, so summer time in Munich is -2, while the January birth has
    // -1. A transit that kept the clock of the birth would be an hour off.
    EXPECT_EQ(json_value(summer.out, "zone"), "\"-2.00\"");
    EXPECT_EQ(json_value(summer.out, "summer_time"), "true");
    const CliRun sky = run({"chart", "--date", "2024-07-01", "--time", "9.15", "--city", "Munich",
                            "--json"});
    EXPECT_EQ(figures(summer.out), figures(sky.out));
    // Elsewhere the city is no longer named, and --at-zone is the clock.
    const CliRun away = run(with(winter_birth, {"--transit", "2024-07-01", "9.15", "--at-lat",
                                                "40.43", "--at-lon", "74.00", "--at-zone", "4"}));
    ASSERT_EQ(away.status, 0) << away.err;
    EXPECT_EQ(json_value(away.out, "zone"), "\"4.00\"");
    // The empty text means that the key is not there at all; a city printed as an empty string
    // would come back as a pair of quotes.
    EXPECT_EQ(json_value(away.out, "city"), "");
}

TEST_F(CommandLineChart, SolarReturnPutsTheSunOnTheNatalSunAtTheReturnsPlace) {
    const CliRun natal = run(kMunich1980);
    const std::string natal_sun = json_value(body_line(natal.out, "Sun"), "longitude");
    struct Case {
        std::vector<std::string> options;
        const char* zone;
        const char* latitude;
    };
    // The years 1800 and 2100 are the first and last that --solar-return accepts. The first two
    // cases have no place of their own and keep that of the birth; the third must report the zone
    // and latitude it was given.
    const std::vector<Case> cases = {
        {{"--solar-return", "2024"}, "\"-1.00\"", "\"48.08\""},
        {{"--solar-return", "2100"}, "\"-1.00\"", "\"48.08\""},
        {{"--solar-return", "1800", "--at-lat", "40.43", "--at-lon", "74.00", "--at-zone", "5"},
         "\"5.00\"", "\"40.43\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options[1]);
        const CliRun r = run(with(kMunich1980, c.options));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(json_value(r.out, "kind"), "\"Solar Return\"");
        // Compared as text, so the Sun must return to the same printed longitude, not just close
        // to it.
        EXPECT_EQ(json_value(body_line(r.out, "Sun"), "longitude"), natal_sun);
        EXPECT_EQ(json_value(r.out, "date").substr(1, 4), c.options[1]);
        EXPECT_EQ(json_value(r.out, "zone"), c.zone);
        EXPECT_EQ(json_value(r.out, "latitude"), c.latitude);
        // The Moon of the return is the Moon of the moment it names (to the minute shown).
        std::vector<std::string> at = kMunich1980;
        // Feeds the moment and place printed by the return into a radix chart. The quotes have to
        // come off first, since options are given without them.
        at[2] = unquoted(json_value(r.out, "date"));
        at[4] = unquoted(json_value(r.out, "time"));
        at[6] = unquoted(json_value(r.out, "zone"));
        at[8] = unquoted(json_value(r.out, "latitude"));
        at[10] = unquoted(json_value(r.out, "longitude"));
        const CliRun sky = run(at);
        ASSERT_EQ(sky.status, 0) << sky.err;
        // The Moon moves about 13 degrees a day, or some 0.009 degrees a minute. The tolerance of
        // 0.02 therefore allows for about two minutes, enough for the seconds that the printed
        // time leaves out.
        EXPECT_NEAR(read_float(json_value(body_line(r.out, "Moon"), "longitude")),
                    read_float(json_value(body_line(sky.out, "Moon"), "longitude")), 0.02f);
    }
}

TEST_F(CommandLineChart, DirectionsAdvanceTheClockByTheSolarArc) {
    // Thirty days of the Sun's motion make an arc of about 30.5 degrees. At 15 degrees an hour
    // that is 2.03 hours, which moves the clock from 14.30 to about 16.32; the check allows a
    // minute and a half either way.
    const CliRun r = run(with(kMunich1980, {"--directed", "30"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(json_value(r.out, "kind"), "\"Directions\"");
    // In mid-January the Sun moves about 1.017 degrees a day: 2 hours 2 minutes.
    EXPECT_NEAR(hours_of(json_value(r.out, "time")), 14.5 + 30 * 1.017 / 15, 1.5 / 60);
    // The clock moves by about two hours and stays within the day, so the date remains that of the
    // birth, unlike the date of a progressed chart.
    EXPECT_EQ(json_value(r.out, "date"), "\"1980-01-15\"");
    const CliRun text = run({"chart", "--date", "1980-01-15", "--time", "14.30", "--zone", "-1",
                             "--lat", "48.08", "--lon", "11E35", "--directed", "30"});
    EXPECT_EQ(text.out.rfind("KELVORAN Directions chart\n", 0), 0u) << text.out;
}

TEST_F(CommandLineChart, BadDerivedChartOptionsAreRefused) {
    struct Case {
        std::vector<std::string> options;
        const char* named;
    };
    // The years and ages lie just outside their ranges, and 24.00 is one minute past the last time
    // of a day. The --at options are refused without a chart that takes a place of its own: alone
    // they have no use, and a progressed chart keeps the place of birth.
    const std::vector<Case> cases = {
        {{"--solar-return", "1799"}, "--solar-return"},
        {{"--solar-return", "2101"}, "--solar-return"},
        {{"--solar-return", "20x4"}, "--solar-return"},
        {{"--solar-return", "2024", "--progressed", "3"}, "cannot be combined"},
        {{"--transit", "2024-05-01"}, "--transit"},
        {{"--transit", "2024-02-30", "9.15"}, "--transit"},
        {{"--transit", "2024-05-01", "24.00"}, "--transit"},
        {{"--transit=2024-05-01"}, "--transit"},
        {{"--progressed", "1.5"}, "--progressed"},
        {{"--directed", "10000"}, "--directed"},
        {{"--directed", "-10000"}, "--directed"},
        {{"--at-lat", "10"}, "--at-lat"},
        {{"--progressed", "5", "--at-zone", "1"}, "--at-zone"},
        {{"--solar-return", "2024", "--at-lat", "91"}, "--at-lat"},
        {{"--transit", "2024-05-01", "9.15", "--at-lon", "2X20"}, "--at-lon"},
    };
    for (const Case& c : cases) {
        const CliRun r = run(with(kMunich1980, c.options));
        std::string shown;
        for (const std::string& a : c.options) shown += a + " ";
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << shown << "-> " << r.err;
    }
}

}  // namespace

namespace {

// Each number of a CSV row is the shortest text that reads back to the very
// float, a mark only for a retrograde body, and a value that is not a number
// is written as null; the line keeps what was in it.
TEST(EphemerisCsvRow, ShortestRoundTripNumbersAndMarks) {
    // 0.83999634 is close to 0.84 but a different float, so it needs all eight digits, and
    // rounding to hundredths would lose it. The sum of 0.1f and 0.2f is the same float as 0.3f and
    // must be written that short.
    const float values[11] = {0.84f, 359.99f, 0.0f, 123.45f, 1e-7f, 0.1f + 0.2f, 300.0f,
                              0.83999634f, 12.3f, 7.0f, std::nanf("")};
    const char* const texts[11] = {"0.84", "359.99", "0", "123.45", "1e-07", "0.3",
                                   "300", "0.83999634", "12.3", "7", "null"};
    PositionSet p;
    for (int i = 1; i <= 11; ++i) {
        p.BodyLongitude[i] = values[i - 1];
        // Marks the bodies 3, 6 and 9. Bodies are numbered from 1, while the two lists of values
        // and texts start at 0.
        p.RetroMark[i] = i % 3 == 0 ? 'r' : ' ';
    }
    // A mark of zero has to count as no mark, just like a blank; copied as it is, it would put a
    // null character into the line.
    p.RetroMark[2] = 0;
    std::string line = "kept|";
    append_ephemeris_csv_row(line, "2000-01-01", p);
    std::string expected = "kept|2000-01-01";
    for (int i = 1; i <= 11; ++i)
        expected += std::string(",") + texts[i - 1] + "," + (i % 3 == 0 ? "r" : "");
    EXPECT_EQ(line, expected + "\n");
    // Stops before the eleventh value, which is not a number: null cannot be read back, and NaN
    // would not equal itself anyway.
    for (int i = 0; i < 10; ++i) {
        float back = 0;
        const std::string text = texts[i];
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, values[i]) << text;
    }
}

// The JSON object of a row holds the same numbers, null for a value that is
// not a number, and true only for a retrograde body.
TEST(EphemerisJsonRow, ShortestRoundTripNumbersAndMarks) {
    // The value that is not a number stands in the tenth place here, so that null is followed by a
    // comma and another number.
    const float values[11] = {0.84f, 359.99f, 0.0f, 123.45f, 1e-7f, 0.1f + 0.2f, 300.0f,
                              0.83999634f, 12.3f, std::nanf(""), 7.0f};
    PositionSet p;
    for (int i = 1; i <= 11; ++i) {
        p.BodyLongitude[i] = values[i - 1];
        p.RetroMark[i] = i % 4 == 0 ? 'r' : ' ';
    }
    p.RetroMark[2] = 0;
    std::string line = "kept|";
    append_ephemeris_json_row(line, "1999-12-31", p);
    // Compared in full, spacing included. The row ends at its closing brace, without a comma or a
    // line break, so whoever joins several rows has to add them.
    EXPECT_EQ(line,
              "kept|{\"date\": \"1999-12-31\", \"longitudes\": [0.84, 359.99, 0, 123.45, 1e-07, "
              "0.3, 300, 0.83999634, 12.3, null, 7], \"retrograde\": [false, false, false, true, "
              "false, false, false, true, false, false, false]}");
}

}  // namespace

namespace {

// Dates are written by hand where the digits fit, by printf elsewhere.
TEST(DateIso, FourDigitYearsAndTwoDigitFields) {
    struct Case {
        int month, day, year;
        const char* expected;
    };
    // The function formats and does not check: month 99 is written as it is. Short fields are
    // filled with zeros to four and two characters, with a minus sign counted among them, so -44
    // gives -044; longer numbers are not cut, as 123 and 10000 show.
    const std::vector<Case> cases = {
        {1, 2, 2000, "2000-01-02"},   {12, 31, 1582, "1582-12-31"}, {7, 4, 3, "0003-07-04"},
        {0, 0, 0, "0000-00-00"},      {99, 99, 9999, "9999-99-99"}, {1, 1, 10000, "10000-01-01"},
        {1, 1, -44, "-044-01-01"},    {123, 5, 2000, "2000-123-05"}, {3, -1, 2000, "2000-03--1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(date_iso(c.month, c.day, c.year), c.expected) << c.year;
}

// The quick way for hundredths gives what the general shortest text gives,
// for every hundredth of a circle and some values that are not hundredths.
TEST(EphemerisCsvRow, HundredthsAreWrittenAsTheGeneralShortestText) {
    std::vector<float> values;
    // Runs from -999.99 to 999.99, which is 199,999 values. The divisor is 100.0 because a
    // division of whole numbers would drop the hundredths.
    for (int k = -99999; k < 100000; ++k) values.push_back(static_cast<float>(k / 100.0));
    // These values sit at the edges of the quick way: more than two decimals, the step from 999.99
    // to 1000, numbers that need an exponent, and a negative zero, whose sign must come out as in
    // the general text.
    for (float v : {0.125f, 359.999f, 999.99f, 1000.0f, 1e-30f, -0.0f, -12.5f, 0.83999634f,
                    -0.83999634f, -999.99f, -999.999f, -1000.0f, -1e-30f, -1e-7f, -0.01f})
        values.push_back(v);
    for (float v : values) {
        char buffer[40];
        // The function returns the end of what it wrote, and the text is built from the two
        // pointers, so no closing zero is needed in the buffer.
        const std::string quick(buffer, shortest_longitude(buffer, buffer + sizeof buffer, v));
        ASSERT_EQ(quick, shortest(v)) << v;
    }
}

// Beyond hundredths (cusps, the ascendant, sidereal time): random floats
// over the quick range and its ends, each with its neighbours, as the
// general shortest text gives them.
TEST(EphemerisCsvRow, AnyFloatIsWrittenAsTheGeneralShortestText) {
    // Picks both ends of the quick range: 0.001 and a value just under it, 1000 and the float
    // before it. At powers of two such as 1, 2, 4 and 512 the next float below is half as far away
    // as the next above, which is a hard case for finding the shortest text.
    std::vector<float> values = {0.001f, 0.00099999f, 999.99994f, 1000.0f, 0.0015f, 0.5f,
                                 1.0f,   2.0f,        4.0f,       512.0f,  0.25f,   23.44569f,
                                 87.26001f, 121.534546f, 0.8092448f, 1.4654948f};
    // The fixed seed gives the same sequence of random bits on every run, so a value that fails
    // once can be found again.
    std::mt19937 random(30);
    std::uniform_real_distribution<float> circle(0.0f, 1000.0f);
    // Even steps in the exponent cover small numbers as densely as large ones, from about 0.0003
    // to 3162, and so pass both ends of the quick range. The plain draw from 0 to 1000 gives just
    // one value in a thousand below 1.
    std::uniform_real_distribution<float> exponent(-3.5f, 3.5f);
    for (int k = 0; k < 100000; ++k) values.push_back(circle(random));
    for (int k = 0; k < 100000; ++k) values.push_back(std::pow(10.0f, exponent(random)));
    // The size is taken before the loop because the loop adds to the same list; tested against the
    // growing size, it would never end.
    const std::size_t drawn = values.size();
    for (std::size_t i = 0; i < drawn; ++i) {
        // The direct neighbours are the floats most easily confused with a value: a text one digit
        // too short would read back as one of them. They bring the list to three times its size.
        values.push_back(std::nextafter(values[i], 0.0f));
        values.push_back(std::nextafter(values[i], 1e30f));
    }
    for (float v : values) {
        // Each value is tried with both signs, which doubles the cases to about 1.2 million; the
        // ASSERT stops at the first difference, so a fault does not flood the output.
        for (float w : {v, -v}) {
            char buffer[40];
            const std::string quick(buffer, shortest_longitude(buffer, buffer + sizeof buffer, w));
            ASSERT_EQ(quick, shortest(w)) << w;
        }
    }
}

}  // namespace
