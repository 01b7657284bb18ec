// kelvoran analyses: the analyses of a chart as text and JSON, computed by
// the functions the screens use.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "analyses/arabian_parts.h"
#include "analyses/dominants.h"
#include "analyses/energies.h"
#include "analyses/fortune.h"
#include "analyses/solstice.h"
#include "engine/angles.h"
#include "engine/exchange.h"
#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/positions.h"
#include "persons/record.h"
#include "screen/format.h"
#include "shell/cli_args.h"
#include "shell/cli_run.h"

namespace {

// The commands run inside the test process through run_cli and leave their chart in program-wide
// variables. The fixture saves those variables before each test and puts them back afterwards, so
// that a chart computed here cannot change the result of another test.
class CommandLineAnalyses : public ::testing::Test {
protected:
    // The copies are taken by value: kSlotRecords and kSlotSets point at the live variables, which
    // a command may overwrite.
    void SetUp() override {
        record_ = ActiveRecord;
        positions_ = ActivePositions;
        for (int i = 0; i < 4; ++i) {
            slot_records_[i] = *kSlotRecords[i];
            slot_sets_[i] = *kSlotSets[i];
        }
        sidereal_ = SiderealTimeHours;
        obliquity_ = Obliquity;
    }
    void TearDown() override {
        ActiveRecord = record_;
        ActivePositions = positions_;
        for (int i = 0; i < 4; ++i) {
            *kSlotRecords[i] = slot_records_[i];
            *kSlotSets[i] = slot_sets_[i];
        }
        SiderealTimeHours = sidereal_;
        Obliquity = obliquity_;
        // The kind is not saved in SetUp; it goes back to radix whatever it was before the test.
        chart_kind = ChartKind::kRadix;
    }

    using Run = CliRun;
    // args is a copy, so the command word can go in front without changing the caller's list, such
    // as kMoment.
    static Run run(std::vector<std::string> args) {
        args.insert(args.begin(), "analyses");
        return run_cli(std::move(args));
    }

    // The chart the command computes, computed here the way the screens have it.
    static void same_chart() {
        // These fields must agree with kMoment. Zone and longitude are not set here, so
        // BlankRecord has to hold the same 0 that kMoment passes.
        PersonRecord r = BlankRecord;
        r.Month = 1;
        r.Day = 1;
        r.Year = 2000;
        r.Hour = 12;
        // 51.29 means 51 degrees 29 minutes, so the record gets 51 + 29/60 = 51.4833 degrees.
        r.Latitude = dmm_to_decimal(51.29f);
        ActiveRecord = r;
        compute_positions(r, 12.0f, 10);
        compute_houses(r, 12.0f);
    }

    // The text after "key": within the object that starts at "object".
    static std::string value_in(const std::string& json, const std::string& object,
                                const std::string& key) {
        // The search runs from the object's name towards the end of the text and takes the first
        // match. Ask for a key that the object itself holds; where the object is a list, its first
        // entry answers.
        const std::size_t at = json.find("\"" + object + "\"");
        // A returned mark instead of an empty string makes the failed comparison say which name
        // was not found.
        if (at == std::string::npos) return "<no " + object + ">";
        const std::size_t k = json.find("\"" + key + "\": ", at);
        if (k == std::string::npos) return "<no " + key + ">";
        // The 4 counts the two quotes, the colon and the space around the key: for Tot the matched
        // text is 3 + 4 = 7 characters long.
        const std::size_t start = k + key.size() + 4;
        // The value ends at the next comma, bracket, brace or line end. A string keeps its quotes,
        // so callers must put quotes in the text they expect.
        return json.substr(start, json.find_first_of(",}]\n", start) - start);
    }

    // The order must match kSlotSets, because both tables are walked with one index.
    static constexpr PersonRecord* kSlotRecords[4] = {&ProgressedRecord, &DirectionsRecord,
                                                      &TransitRecord, &SolarReturnRecord};
    static constexpr PositionSet* kSlotSets[4] = {&ProgressedPositions, &DirectionsPositions,
                                                  &TransitPositions, &SolarReturnPositions};
    PersonRecord record_{}, slot_records_[4]{};
    PositionSet positions_{}, slot_sets_[4]{};
    float sidereal_ = 0, obliquity_ = 0;
};

const std::vector<std::string> kMoment = {"--date", "2000-01-01", "--time", "12.00", "--zone",
                                          "0",      "--lat",        "51.29", "--lon",   "0"};

TEST_F(CommandLineAnalyses, JsonHoldsEveryAnalysisByName) {
    std::vector<std::string> args = kMoment;
    args.push_back("--json");
    const Run r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* key : {"dominants", "elements", "fortune", "energies", "periods",
                            "arabian_parts", "solstice_points"})
        EXPECT_NE(r.out.find(std::string("\"") + key + "\": "), std::string::npos) << key;

    // The chart is computed again after the run, so the expected values below do not rest on what
    // the command left in the variables.
    same_chart();
    const auto planets = planet_points(ActivePositions);
    const auto elements = element_points(ActivePositions);
    const FortunePoints fortune = fortune_points(ActivePositions, nullptr);
    // The argument false gives the values printed under "all"; the "classical" list is checked
    // separately below.
    const auto energies = planet_energy_values(false);
    const bool night = is_night_chart();
    // The result arrays are indexed by body number from 1 to 10. The comparisons are made on text,
    // so they check the number format of each analysis as well as its value.
    for (int b = 1; b <= 10; ++b) {
        EXPECT_EQ(value_in(r.out, "dominants", body_name(b)), shortest(planets[b])) << b;
        EXPECT_EQ(value_in(r.out, "fortune", body_name(b)), std::to_string(fortune.points[b])) << b;
        EXPECT_EQ(value_in(r.out, "all", body_name(b)), format_number("###.##", energies[b])) << b;
    }
    EXPECT_EQ(value_in(r.out, "fortune", "Tot"), std::to_string(fortune.total));
    EXPECT_EQ(value_in(r.out, "elements", "Water"), shortest(elements[4]));
    // A body left without a value in the classical list is still printed, as 0.00.
    EXPECT_EQ(value_in(r.out, "classical", "Pluto"), "0.00");
    EXPECT_EQ(value_in(r.out, "arabian_parts", "night"), night ? "true" : "false");
    // The first longitude after the list's name belongs to the first part, hence kArabianParts[0].
    EXPECT_EQ(value_in(r.out, "arabian_parts", "longitude"),
              shortest(arabian_part_longitude(kArabianParts[0], ActivePositions, night)));
    EXPECT_EQ(value_in(r.out, "solstice_points", "solstice"),
              shortest(solstice_point(ActivePositions.BodyLongitude[kSun]).solstice));
    EXPECT_NE(r.out.find("\"periods\": null"), std::string::npos) << "a radix chart has none";
}

TEST_F(CommandLineAnalyses, DerivedChartOptionsNameTheChartAnalysed) {
    const struct {
        // These words are added after the birth moment of kMoment, which each derived chart still
        // needs.
        std::vector<std::string> option;
        const char* kind;
    } cases[] = {
        {{"--solar-return", "1995"}, "Solar Return"},
        {{"--transit", "2024-05-01", "12.00"}, "Transit"},
        {{"--progressed", "30"}, "Progressed"},
        {{"--directed", "30"}, "Directions"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = kMoment;
        args.insert(args.end(), c.option.begin(), c.option.end());
        args.push_back("--json");
        const Run r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        // Object and key have the same name here, so value_in finds both at the same place and
        // reads the top-level value.
        EXPECT_EQ(value_in(r.out, "chart_kind", "chart_kind"), std::string("\"") + c.kind + "\"");
        // The command leaves the chart where the screens find it: the same
        // functions over the exchanged sets give what it printed.
        ASSERT_EQ(chart_kind_text(chart_kind), c.kind);
        // The exchange brings the derived chart into the active variables, where the analysis
        // functions read it. The second call below undoes it, so everything needed from the
        // derived chart must be copied between the two.
        swap_chart_kind_data();
        const bool transit = chart_kind == ChartKind::kTransit;
        // The transit chart alone hands its positions over as a second set; the other kinds pass
        // null.
        const FortunePoints fortune =
            fortune_points(ActivePositions, transit ? &TransitPositions : nullptr);
        const auto planets = planet_points(ActivePositions);
        const PersonRecord chart = ActiveRecord;
        swap_chart_kind_data();
        EXPECT_EQ(value_in(r.out, "fortune", "Tot"), std::to_string(fortune.total)) << c.kind;
        EXPECT_EQ(value_in(r.out, "dominants", "Moon"), shortest(planets[kMoon])) << c.kind;
        if (std::string(c.kind) == "Solar Return") {
            EXPECT_EQ(r.out.find("\"periods\": null"), std::string::npos);
            // The periods of a solar return start on the date of the return chart, not on the
            // birth date.
            EXPECT_EQ(value_in(r.out, "periods", "start"),
                      "\"" + date_iso(chart.Month, chart.Day, chart.Year) + "\"");
        } else {
            EXPECT_NE(r.out.find("\"periods\": null"), std::string::npos) << c.kind;
        }
    }
}

TEST_F(CommandLineAnalyses, TextListsTheSameAnalyses) {
    const Run r = run(kMoment);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* heading : {"Dominant planet", "Dominant element", "Fortune index",
                                "Energies", "Planets influence: only for a solar-return chart",
                                "Arabian parts (", "Solstice points"})
        EXPECT_NE(r.out.find(heading), std::string::npos) << heading;
    // The odd spelling is the label the program prints, so the test has to repeat it letter for
    // letter.
    EXPECT_NE(r.out.find("Sikness"), std::string::npos) << "all eighteen parts";
    EXPECT_NE(r.out.find("M Node"), std::string::npos) << "all eleven solstice rows";
}

TEST_F(CommandLineAnalyses, BadMomentsAreRefusedWithStatus2) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--date", "2000-02-30", "--time", "12.00", "--zone", "0", "--lat", "51.29", "--lon", "0"},
        {"--date", "2000-01-01", "--time", "12.00", "--zone", "0", "--lat", "95", "--lon", "0"},
        {"--date", "2000-01-01", "--time", "12.00", "--zone", "0", "--lat", "51.29", "--lon", "0",
         "--csv"},
    };
    // In turn: no moment at all, a day that February lacks, a latitude beyond 90 degrees, and an
    // option the command does not take.
    for (const auto& args : cases) {
        const Run r = run(args);
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_EQ(r.out, "");
        // rfind from position 0 can match at the start only, so this checks that the message
        // begins with the command's name.
        EXPECT_EQ(r.err.rfind("kelvoran analyses: ", 0), 0u) << r.err;
    }
}

}  // namespace
