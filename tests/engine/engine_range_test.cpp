// No record, however wrong, makes the engine answer with a value that is not
// a number: the moment is brought into the engine's range where it starts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/positions.h"
#include "engine/precise.h"
#include "persons/record.h"
#include "support/case_names.h"

namespace {

// The date is kept in ints, so the table can be written without casts. The default latitude of
// 51.48 serves the rows that are extreme in something else.
struct Extreme {
    const char* what;
    int month, day, year;
    float universal;  // hours
    float longitude;
    float latitude = 51.48f;
};

void PrintTo(const Extreme& c, std::ostream* os) { *os << c.what; }

class EngineRange : public ::testing::TestWithParam<Extreme> {};

TEST_P(EngineRange, EveryValueIsFinite) {
    const Extreme& e = GetParam();
    PersonRecord r = BlankRecord;
    // The table's years reach both ends of std::int16_t, 32767 and -32768, and no row goes beyond
    // them, so the three casts change no value.
    r.Month = static_cast<std::int16_t>(e.month);
    r.Day = static_cast<std::int16_t>(e.day);
    r.Year = static_cast<std::int16_t>(e.year);
    r.Latitude = e.latitude;
    r.Longitude = e.longitude;
    // The classic engine is tested in any build, the precise one only where it is available.
    std::vector<PositionEngine> engines = {PositionEngine::kClassic};
    if (precise_engine_available()) engines.push_back(PositionEngine::kPrecise);
    for (PositionEngine engine : engines) {
        position_engine = engine;
        const char* shown = engine == PositionEngine::kPrecise ? "precise" : "classic";
        // The hour reaches the engine only as this argument; r.Hour keeps the zero of BlankRecord.
        compute_positions(r, e.universal, 10);
        // Both calls write into ActivePositions, so one set of checks below covers bodies and
        // cusps together.
        compute_houses(r, e.universal);
        const PositionSet& p = ActivePositions;
        // Bodies and cusps are counted from 1; element 0 belongs to neither and is not looked at.
        for (int i = 1; i <= 11; ++i) {
            EXPECT_TRUE(std::isfinite(p.BodyLongitude[i])) << shown << " body " << i;
            EXPECT_TRUE(std::isfinite(p.BodyLatitude[i])) << shown << " body " << i;
        }
        for (int h = 1; h <= 12; ++h) EXPECT_TRUE(std::isfinite(p.Cusp[h])) << shown << " cusp " << h;
        EXPECT_TRUE(std::isfinite(SiderealTimeHours)) << shown;
        EXPECT_TRUE(std::isfinite(Obliquity)) << shown;
    }
    // position_engine is global and the loop may end on the precise engine. The checks above are
    // EXPECTs, which do not leave the test, so this line is reached even when some of them fail.
    position_engine = PositionEngine::kClassic;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

const Extreme extremes[] = {
    {"no date at the far end of the years", 24, 90, 32767, 0.0f, 0.0f},
    {"Pluto's orbit no longer an ellipse", 1, 1, 30000, 0.0f, 0.0f},
    {"the earliest year", 1, 1, -32768, 0.0f, 0.0f},
    {"a zone beyond float", 1, 1, 2000, 3.4e38f, 0.0f},
    {"an hour of 1e30", 1, 1, 2000, 1e30f, 0.0f},
    {"an infinite hour", 1, 1, 2000, kInf, 0.0f},
    {"an hour that is not a number", 1, 1, 2000, kNaN, 0.0f},
    {"a longitude that is not a number", 1, 1, 2000, 12.0f, kNaN},
    {"an infinite longitude", 1, 1, 2000, 12.0f, -kInf},
    {"a latitude that is not a number", 1, 1, 2000, 12.0f, 0.0f, kNaN},
    {"a latitude beyond the pole", 1, 1, 2000, 12.0f, 0.0f, 1e30f},
    {"an infinite latitude", 1, 1, 2000, 12.0f, 0.0f, -kInf},
};
INSTANTIATE_TEST_SUITE_P(Engine, EngineRange, ::testing::ValuesIn(extremes), CaseName{});

}  // namespace
