// The command line's choice of house system and zodiac: --houses and
// --zodiac on every command, and what the chart's text and JSON say of them.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/precise.h"
#include "engine/sidereal.h"
#include "shell/cli_run.h"

namespace {

// The command line leaves its choices in variables shared by the whole process, which these tests
// also read directly. TearDown therefore puts them back so that no test hands its houses, zodiac
// or engine to the next one. The position set is saved in SetUp and restored, while the others are
// set to fixed defaults.
class CommandLineChoices : public testing::Test {
protected:
    void SetUp() override { positions_ = ActivePositions; }
    void TearDown() override {
        ActivePositions = positions_;
        position_engine = PositionEngine::kClassic;
        house_system = HouseSystem::kPlacidus;
        chart_zodiac = Zodiac::kTropical;
        houses_converged = true;
    }
    PositionSet positions_{};
};

// The added options go last, so a lone "--houses" really ends the command line and has no value.
// The "--json" stands at index 11, which the Koch test uses to take it out again; keep that place
// when changing the list.
std::vector<std::string> chart_of(std::vector<std::string> more, const std::string& lat = "51.29") {
    std::vector<std::string> args = {"chart", "--date", "2000-01-01", "--time", "12.00", "--zone",
                                     "0",     "--lat",  lat,          "--lon",  "0",     "--json"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The text after "key": up to the next ',' '}' or ']'.
std::string value_of(const std::string& json, const std::string& key, std::size_t from = 0) {
    // The marker needs exactly one space after the colon, as the program prints it. A missing key
    // gives "", and a string value keeps its quotes.
    const std::string marker = "\"" + key + "\": ";
    const std::size_t at = json.find(marker, from);
    if (at == std::string::npos) return "";
    const std::size_t start = at + marker.size();
    // The cut is made at the first delimiter, so an array yields only its opening bracket and
    // first element: "[120, 150]" gives "[120". With no delimiter left, substr stops at the end of
    // the text.
    return json.substr(start, json.find_first_of(",}]\n", start) - start);
}

double number_of(const std::string& json, const std::string& key, std::size_t from = 0) {
    const std::string text = value_of(json, key, from);
    // from_chars leaves `v` alone when nothing can be parsed, so a missing key stays NAN and fails
    // any EXPECT_NEAR it reaches. It also ignores the locale's decimal sign.
    double v = NAN;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// The body's longitude, sign and house in the chart's JSON.
struct Body {
    double longitude;
    std::string sign;
    int house;
};
Body body_of(const std::string& json, const std::string& name) {
    // The search for the other keys starts at the name, so they must follow it within the body's
    // object; otherwise the value of a later body would be read.
    const std::size_t at = json.find("\"name\": \"" + name + "\"");
    return {number_of(json, "longitude", at), value_of(json, "sign", at),
            static_cast<int>(number_of(json, "house", at))};
}

TEST_F(CommandLineChoices, UnknownNamesAreRefusedWithTheChoices) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // The cases cover a name in the wrong letter case, an unknown zodiac, an option with no value
    // left to take, and an option repeated, which is refused even when both values agree.
    const std::vector<Case> cases = {
        {chart_of({"--houses", "Koch"}),
         "kelvoran chart: --houses: 'Koch' is not a house system (placidus, koch, regiomontanus, "
         "campanus, equal, whole-sign or porphyry)\n"},
        {chart_of({"--zodiac", "sidereal"}),
         "kelvoran chart: --zodiac: 'sidereal' is not a zodiac (tropical, lahiri or "
         "fagan-bradley)\n"},
        {chart_of({"--houses"}), "kelvoran chart: --houses needs a value\n"},
        {chart_of({"--zodiac", "lahiri", "--zodiac", "lahiri"}),
         "kelvoran chart: --zodiac is given twice\n"},
    };
    for (const Case& c : cases) {
        const CliRun r = run_cli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(CommandLineChoices, EveryCommandTakesBothAndTheNextCommandIsDefaultAgain) {
    // Options appear both as two arguments and joined with "=". The last two commands leave
    // Regiomontanus houses and the Fagan-Bradley zodiac as the latest choices made, so the plain
    // chart afterwards would show either one if it lingered.
    const std::vector<std::vector<std::string>> commands = {
        chart_of({"--houses", "koch", "--zodiac", "lahiri"}),
        {"ephemeris", "--from", "2000-01-01", "--to", "2000-01-02", "--houses=porphyry",
         "--zodiac=fagan-bradley"},
        {"analyses", "--date", "2000-01-01", "--time", "12.00", "--zone", "0", "--lat", "51.29",
         "--lon", "0", "--houses", "whole-sign", "--zodiac", "lahiri"},
        {"phases", "--year", "2000", "--houses", "equal", "--zodiac", "lahiri"},
        {"eclipses", "--year", "2000", "--houses", "campanus", "--zodiac", "tropical"},
        {"biorhythm", "--birth", "1960-01-01", "--month", "2000-01", "--houses", "regiomontanus"},
        {"calendar", "--month", "2000-01", "--zodiac", "fagan-bradley"},
    };
    for (const std::vector<std::string>& args : commands) {
        SCOPED_TRACE(args[0]);
        const CliRun r = run_cli(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(r.out.empty());
    }
    const CliRun plain = run_cli(chart_of({}));
    EXPECT_EQ(house_system, HouseSystem::kPlacidus);
    EXPECT_EQ(chart_zodiac, Zodiac::kTropical);
    EXPECT_EQ(value_of(plain.out, "house_system"), "\"placidus\"");
    EXPECT_EQ(value_of(plain.out, "zodiac"), "\"tropical\"");
    // A tropical chart has no "ayanamsa" key at all, for which value_of gives "".
    EXPECT_EQ(value_of(plain.out, "ayanamsa"), "");
}

// Lahiri's ayanamsa at the start of 2000 is 23 deg 51.4': the sidereal Sun
// and Ascendant are the tropical ones less that, and the signs follow them.
TEST_F(CommandLineChoices, SiderealChartsAreTheTropicalOnesLessTheAyanamsa) {
    const std::string tropical = run_cli(chart_of({})).out;
    const CliRun r = run_cli(chart_of({"--zodiac", "lahiri"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(value_of(r.out, "zodiac"), "\"lahiri\"");
    const double ayanamsa = number_of(r.out, "ayanamsa");
    EXPECT_NEAR(ayanamsa, 23.0 + 51.4 / 60.0, 0.01);
    for (const char* body : {"Sun", "Moon", "Mars", "Pluto"}) {
        const Body t = body_of(tropical, body), s = body_of(r.out, body);
        // The remainder folds the difference into -180 to 180, so a body carried back across 0
        // Aries still compares equal: 10 tropical less 23.86 is 346.14 sidereal, and 10 - 23.86 -
        // 346.14 = -360 folds to 0.
        EXPECT_NEAR(std::remainder(t.longitude - ayanamsa - s.longitude, 360.0), 0.0, 0.0101)
            << body;
    }
    EXPECT_NEAR(
        std::remainder(number_of(tropical, "ascendant") - ayanamsa - number_of(r.out, "ascendant"),
                       360.0),
        0.0, 0.0101);
    // The Sun at 280.38 tropical, Capricorn; less 23.86 it is 256.52, Sagittarius.
    EXPECT_EQ(body_of(tropical, "Sun").sign, "\"Capricorn\"");
    EXPECT_EQ(body_of(r.out, "Sun").sign, "\"Sagittarius\"");

    // Without --json the command writes its text report, which uses the display names in place of
    // the option names. The search for the zodiac stops at the degree sign, two bytes in UTF-8,
    // and leaves the minutes open.
    const CliRun text =
        run_cli({"chart", "--date", "2000-01-01", "--time", "12.00", "--zone", "0", "--lat",
                 "51.29", "--lon", "0", "--zodiac", "fagan-bradley", "--houses", "whole-sign"});
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("House system      Whole Sign\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Zodiac            Fagan-Bradley, ayanamsa 24\xC2\xB0"),
              std::string::npos)
        << text.out;
}

// In Whole Sign houses a body's house is counted in signs from the
// Ascendant's sign, and the Ascendant itself is no cusp.
TEST_F(CommandLineChoices, WholeSignHousesCountSignsFromTheAscendant) {
    // The index is the sign's number from Aries = 0, and the spelling must be the one in the JSON,
    // such as "Scorpius".
    const char* const kSigns[] = {"Aries",       "Taurus",    "Gemini",   "Cancer",
                                  "Leo",         "Virgo",     "Libra",    "Scorpius",
                                  "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
    for (const char* zodiac : {"tropical", "lahiri"}) {
        const CliRun r = run_cli(chart_of({"--houses", "whole-sign", "--zodiac", zodiac}));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(value_of(r.out, "house_system"), "\"whole-sign\"");
        const double ascendant = number_of(r.out, "ascendant");
        // Each sign is 30 degrees, so truncation gives its number: an Ascendant at 125 gives 4,
        // Leo.
        const int rising = static_cast<int>(ascendant / 30);
        for (const char* name : {"Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn"}) {
            const Body b = body_of(r.out, name);
            int sign = 0;
            while (sign < 12 && b.sign != std::string("\"") + kSigns[sign] + "\"") ++sign;
            // An unknown sign leaves the search at 12 and has to stop the test before the number
            // is used.
            ASSERT_LT(sign, 12) << b.sign;
            // With Leo (4) rising, Capricorn (9) is house (9 - 4 + 12) % 12 + 1 = 6. Adding 12
            // keeps the remainder from going negative for signs before the rising one: Aries (0)
            // gives 8 + 1 = 9.
            EXPECT_EQ(b.house, (sign - rising + 12) % 12 + 1) << name;
        }
        // The first cusp is the start of the rising sign, not the Ascendant's own degree: "[120"
        // for an Ascendant at 125.
        EXPECT_EQ(value_of(r.out, "cusps"), "[" + std::to_string(rising * 30));
    }
}

std::vector<std::string> rome(std::vector<std::string> more) {
    std::vector<std::string> args = {"chart", "--date", "1961-03-09", "--time", "14.30", "--zone",
                                     "-1",    "--lat",  "41.54",      "--lon",  "12E29", "--json"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Both values still carry their opening quote, which shifts each position by one: in "2024-03-09"
// the day starts at 9. Hours are counted from the start of the month, so two results can be
// subtracted only when they fall in the same month.
double hours_of(const std::string& json) {
    const std::string date = value_of(json, "date"), time = value_of(json, "time");
    const int day = std::stoi(date.substr(9, 2));
    return day * 24.0 + std::stoi(time.substr(1, 2)) + std::stoi(time.substr(4, 2)) / 60.0;
}

// Derived charts in the chosen zodiac and houses.
TEST_F(CommandLineChoices, DerivedChartsKeepTheChoices) {
    // A sidereal return waits for the Sun to make up 63 years of precession,
    // 63 x 50.3" = 0.88 degree, about 21 hours at its March pace of 1.00
    // degree a day.
    const CliRun tropical = run_cli(rome({"--solar-return", "2024"}));
    const CliRun sidereal = run_cli(rome({"--solar-return", "2024", "--zodiac", "lahiri"}));
    ASSERT_EQ(sidereal.status, 0) << sidereal.err;
    EXPECT_NEAR(hours_of(sidereal.out) - hours_of(tropical.out), 21.0, 0.5);
    // A return is the moment when the Sun is back at its birth longitude, so in the same zodiac
    // both charts must show the same value.
    EXPECT_NEAR(body_of(sidereal.out, "Sun").longitude,
                body_of(run_cli(rome({"--zodiac", "lahiri"})).out, "Sun").longitude, 1e-6);

    // Directed bodies keep their fraction of the natal house among the
    // directed cusps: with every house a whole sign each moves by whole signs.
    const std::string natal = run_cli(rome({"--houses", "whole-sign"})).out;
    const CliRun directed = run_cli(rome({"--houses", "whole-sign", "--directed", "30"}));
    ASSERT_EQ(directed.status, 0) << directed.err;
    EXPECT_EQ(value_of(directed.out, "kind"), "\"Directions\"");
    // By as many as the Ascendant's sign moved (Leo to Virgo here).
    const double signs = std::floor(number_of(directed.out, "ascendant") / 30) -
                         std::floor(number_of(natal, "ascendant") / 30);
    // If the Ascendant had stayed in its sign, the loop below would pass for bodies that never
    // moved.
    EXPECT_NE(signs, 0.0);
    for (const char* body : {"Sun", "Moon", "Venus", "Saturn", "Pluto"}) {
        const double moved = body_of(directed.out, body).longitude - body_of(natal, body).longitude;
        // Folding by 360 takes care of bodies that pass 0 Aries: from 350 to 20 is a move of -330,
        // and -330 - 30 = -360 folds to 0.
        EXPECT_NEAR(std::remainder(moved - 30 * signs, 360.0), 0.0, 2e-3)
            << body << " moved " << moved;
    }
}

// Failing to converge is a warning and not an error: the status stays 0 and the chart is still
// written. JSON carries the flag, the text report a sentence, and the error stream the warning.
TEST_F(CommandLineChoices, KochBeyondThePolarCircleIsReported) {
    const CliRun r = run_cli(chart_of({"--houses", "koch"}, "70.00"));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(value_of(r.out, "houses_converged"), "false");
    EXPECT_EQ(r.err,
              "kelvoran chart: warning: the Koch houses did not converge (no solution at this "
              "latitude and moment)\n");
    std::vector<std::string> text_args = chart_of({"--houses", "koch"}, "70.00");
    // Index 11 is the place of "--json" in the list chart_of builds.
    text_args.erase(text_args.begin() + 11);  // no --json
    const CliRun text = run_cli(text_args);
    EXPECT_NE(text.out.find("The Koch cusps have no solution beyond the polar circle"),
              std::string::npos);
    // The polar circle lies near 66.5 degrees, so at 65 the Koch houses have a solution and the
    // warning must be absent.
    const CliRun below = run_cli(chart_of({"--houses", "koch"}, "65.00"));
    EXPECT_EQ(value_of(below.out, "houses_converged"), "true");
    EXPECT_EQ(below.err, "");
}

}  // namespace
