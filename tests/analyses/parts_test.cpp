// Arabian parts, solstice points and the Ascendant's movement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/chart_kinds.h"
#include "analyses/analyses_fixture.h"
#include "analyses/arabian_parts.h"
#include "analyses/solstice.h"
#include "engine/calendar.h"
#include "engine/exchange.h"
#include "engine/houses.h"
#include "engine/positions.h"
#include "engine/zodiac.h"
#include "persons/record.h"
#include "screen/format.h"
#include "support/text_check.h"

namespace {

using analyses_test::differing_pixels;
using chart_test::equal_houses;
using chart_test::reset_state;
using chart_test::with_script;

// Gives the position within the sign only, so 110 and 20 print alike; tests that care about the
// sign check sign_of as well.
std::string degrees_text(float longitude) {
    return format_deg_min(degree_in_sign(longitude), "\xF8");
}

// Asc 30; Sun 350, Moon 10, Mercury 100, Venus 200, Mars 250, Jupiter 45, Saturn 300.
PositionSet parts_chart() {
    // Whole degrees keep the sums and differences of the parts exact in float, which is what lets
    // the tests compare them with EXPECT_EQ.
    return equal_houses(30.0f, {350, 10, 100, 200, 250, 45, 300, 0, 0, 0, 0});
}

TEST(ArabianParts, EveryRowByDayAndByNight) {
    // By day a part is the Ascendant plus a difference, by night the Ascendant minus it, so each
    // row's two values add up to twice the Ascendant, 60, give or take a full circle. Fortune by
    // day is 30 + 10 - 350 = -310, wrapped to 50; by night 30 + 350 - 10 = 370, wrapped to 10.
    const struct {
        const char* name;
        float day, night;
    } rows[kArabianPartCount] = {
        {"Fortune", 50, 10},      {"Commerce", 140, 280},  {"Love", 240, 180},
        {"Increase", 85, 335},    {"Fatality", 340, 80},   {"Spirit", 10, 50},
        {"Faith", 120, 300},      {"Understand", 180, 240}, {"Mother", 200, 220},
        {"Father", 80, 340},      {"Brothers", 135, 285},  {"Sons", 65, 355},
        {"Plays", 340, 80},       {"Discord", 185, 235},   {"Possessions", 100, 320},
        {"Sikness", 340, 80},     {"Daughters", 220, 200}, {"Passions", 290, 130},
    };
    const PositionSet set = parts_chart();
    for (int k = 0; k < kArabianPartCount; ++k) {
        // Rows are matched by index, so the table above must follow the order of kArabianParts,
        // and each name must agree letter for letter.
        EXPECT_STREQ(kArabianParts[k].name, rows[k].name);
        EXPECT_EQ(arabian_part_longitude(kArabianParts[k], set, false), rows[k].day) << rows[k].name;
        EXPECT_EQ(arabian_part_longitude(kArabianParts[k], set, true), rows[k].night) << rows[k].name;
    }
}

TEST(ArabianParts, FortuneOfTheExampleChart) {
    // Both results need the wrap: 0 + 10 - 350 = -340 becomes 20 in sign 1, and 0 + 350 - 10 = 340
    // lies 10 degrees into sign 12.
    const PositionSet set = equal_houses(0.0f, {350, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const float day = arabian_part_longitude(kArabianParts[0], set, false);
    const float night = arabian_part_longitude(kArabianParts[0], set, true);
    EXPECT_EQ(day, 20.0f);
    // The literal is split after \xF8 because a hex escape takes in every hex digit that follows
    // and would swallow the 00. The second blank after the equals sign comes from the degrees,
    // which are padded to three places.
    EXPECT_EQ("= " + degrees_text(day), "=  20\xF8" "00'");
    EXPECT_EQ(sign_of(day), 1);
    EXPECT_EQ(night, 340.0f);
    EXPECT_EQ("= " + degrees_text(night), "=  10\xF8" "00'");
    EXPECT_EQ(sign_of(night), 12);
}

// Greenwich, 1 January 2000: the Sun at 280 culminates near 12h UT.
void noon_and_midnight_records() {
    reset_state();
    ActiveRecord.Longitude = 0;
    ActiveRecord.Hour = 0;
    // Copied once the longitude is set, so both records share date and place and differ only in
    // the hour: midnight for the radix, noon for the solar return.
    SolarReturnRecord = ActiveRecord;
    SolarReturnRecord.Hour = 12;
    ActivePositions = parts_chart();
    // The Sun stands at 280 in both sets, so day or night can only follow from the hour of the
    // record that is used. The Ascendants and Moons differ, so the Fortune shown tells which set
    // was read.
    ActivePositions.BodyLongitude[kSun] = 280;
    ActivePositions.BodyLongitude[kMoon] = 5;
    SolarReturnPositions = equal_houses(0.0f, {280, 25, 100, 200, 250, 45, 300, 0, 0, 0, 0});
    // The solar return stays the current kind in both cases; with use_chart_kind 0 the window has
    // to turn to the radix in spite of it.
    chart_kind = ChartKind::kSolarReturn;
}

TEST(ArabianParts, WindowOfTheChartKindOrOfTheRadixJudgedForItsOwnMoment) {
    const struct {
        int use_chart_kind;
        const char* title;
        const char* time;
        const char* fortune;  // Asc + Moon - Sun by day, Asc + Sun - Moon by night
        const char* operation;
    } cases[] = {
        {1, "Solar Return", "Day time", "=  15\xF8" "00'", "Asc.-"},  // 0 + 25 - 280 = 105
        {0, "Radix", "Night time", "=   5\xF8" "00'", "Asc.+"},       // 30 + 280 - 5 = 305
    };
    for (const auto& c : cases) {
        noon_and_midnight_records();
        // No pixel count can be -1, so the check below also fails if the lambda never gets as far
        // as the comparison.
        int changed = -1;
        // The snapshot is taken while the window waits for a key, and Enter then closes it. What
        // the window shows is therefore read from the snapshot, while the restored screen is
        // compared inside the lambda.
        const auto snaps = with_script("snap window\nEnter\n", [&] {
            // A loud background makes pixels that the window covers, or fails to put back, stand
            // out.
            fill_box(0, 0, 639, 469, kMagenta);
            const Plane before = plane;
            arabian_parts(c.use_chart_kind);
            changed = differing_pixels(before, plane, 0, 0, 639, 479, true);
        });
        const Plane& p = snaps.at("window");
        EXPECT_TRUE(shows_font_text(p, 16, 102, c.title)) << c.title;
        EXPECT_TRUE(shows_font_text(p, 112, 118, "Arabian")) << c.title;
        EXPECT_TRUE(shows_rom_text(p, 126, 136, c.time)) << c.title;
        EXPECT_TRUE(shows_font_text(p, 16, 149, "Fortune")) << c.title;
        EXPECT_TRUE(shows_font_text(p, 110, 149, c.operation)) << c.title;
        EXPECT_TRUE(shows_font_text(p, 208, 149, c.fortune)) << c.title;
        // Row k of the list, counted from 1, has its text at 132 + 16k + 1: Fortune at 149, and
        // Passions, the eighteenth, at 421.
        EXPECT_TRUE(shows_font_text(p, 16, 132 + 16 * 18 + 1, "Passions")) << c.title;
        EXPECT_EQ(p.pixels[452][5], kBlue) << "the window reaches (5, 452)";
        EXPECT_EQ(changed, 0) << "the screen comes back";
        EXPECT_EQ(float{ActiveRecord.Hour}, 0.0f);
        EXPECT_EQ(SolarReturnPositions.BodyLongitude[kSun], 280.0f);
    }
}

TEST(SolsticePoints, MirrorAcrossTheSolsticeAxis) {
    // The solstice point is 180 minus the longitude and the opposite point lies 180 further on,
    // both wrapped: 190 gives -10, so 350, and then 170. 90 and 270 lie on the axis and map to
    // themselves; 0 must give an opposite of 0, not 360.
    const struct {
        float longitude, solstice, opposite;
        int solstice_sign, opposite_sign;
    } cases[] = {
        {0, 180, 0, 7, 1},       {70, 110, 290, 4, 10}, {190, 350, 170, 12, 6},
        {90, 90, 270, 4, 10},    {270, 270, 90, 10, 4}, {359.99f, 180.01f, 0.01f, 7, 1},
    };
    for (const auto& c : cases) {
        const SolsticePoint p = solstice_point(c.longitude);
        // Near 360 neighbouring floats are about 0.00003 apart, so 359.99 can't be mirrored
        // exactly; the tolerance leaves room for a few such steps.
        EXPECT_NEAR(p.solstice, c.solstice, 1e-4) << c.longitude;
        EXPECT_NEAR(p.opposite, c.opposite, 1e-4) << c.longitude;
        // Stricter than the tolerance above at a sign boundary: a result a hair under 90 would
        // pass as near, but would fall in sign 3 instead of 4.
        EXPECT_EQ(sign_of(p.solstice), c.solstice_sign) << c.longitude;
        EXPECT_EQ(sign_of(p.opposite), c.opposite_sign) << c.longitude;
    }
    EXPECT_EQ(degrees_text(solstice_point(70).solstice), " 20\xF8" "00'");
}

TEST(SolsticePoints, CtrlUShowsTheRadixEvenWithAProgressedChartOnScreen) {
    const struct {
        int use_chart_kind;
        const char* title;
        float sun;
    } cases[] = {{1, "Progressed", 70}, {0, "Radix", 190}};
    for (const auto& c : cases) {
        reset_state();
        ActivePositions = equal_houses(0.0f, {190, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        ProgressedPositions = equal_houses(0.0f, {70, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        chart_kind = ChartKind::kProgressed;
        int changed = -1;
        const auto snaps = with_script("snap window\nEnter\n", [&] {
            fill_box(0, 0, 639, 469, kMagenta);
            const Plane before = plane;
            solstice_points(1, 260, c.use_chart_kind);
            changed = differing_pixels(before, plane, 0, 0, 639, 479, true);
        });
        const Plane& p = snaps.at("window");
        const SolsticePoint s = solstice_point(c.sun);
        // Text positions follow from the corner (1, 260) passed to solstice_points: the title is
        // 10 right and 1 down, the headings 17 down and the first row 34 down. Another corner
        // moves them all.
        EXPECT_TRUE(shows_font_text(p, 11, 261, c.title));
        EXPECT_TRUE(shows_font_text(p, 41, 277, "Solstice"));
        EXPECT_TRUE(shows_font_text(p, 131, 277, "Opposite"));
        EXPECT_TRUE(shows_font_text(p, 31, 294, degrees_text(s.solstice))) << c.title;
        EXPECT_TRUE(shows_font_text(p, 122, 294, degrees_text(s.opposite))) << c.title;
        EXPECT_EQ(p.pixels[300][215], kMagenta) << "columns 211 to 220 are not cleared";
        EXPECT_EQ(changed, 0);
        EXPECT_EQ(ActivePositions.BodyLongitude[kSun], 190.0f);
    }
}

TEST(AscendantMovement, RowTextsOfAgesAndDates) {
    // A natal row starts with the plain difference of the years, whatever the month and day: 1995
    // - 1990 = 5. The other ages add 24 each, since an hour counts as a year and a point rises
    // again after a day. In the dated rows the month is padded to ten columns and the day to two.
    const struct {
        bool natal;
        int month, day, year;
        const char* text;
    } cases[] = {
        {true, 5, 1, 1990, "0   24  48  72"},
        {true, 2, 3, 1995, "5   29  53  77"},
        {true, 2, 3, 2000, "10  34  58  82"},
        {false, 3, 5, 1996, "March      5 1996"},
        {false, 12, 25, 2001, "December  25 2001"},
        {false, 9, 30, 1999, "September 30 1999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ascendant_row_text(c.natal, 1990, static_cast<std::int16_t>(c.month),
                                     static_cast<std::int16_t>(c.day),
                                     static_cast<std::int16_t>(c.year)),
                  c.text);
}

// A real chart: London, 1 May 1990, 12:00 UT.
void london_chart() {
    reset_state();
    ActiveRecord.Month = 5;
    ActiveRecord.Day = 1;
    ActiveRecord.Year = 1990;
    ActiveRecord.Hour = 12;
    ActiveRecord.Latitude = 51.5f;
    // The record has to be filled in before these two calls, which work out the bodies and cusps
    // from it; the hour is passed separately and must agree with the record's.
    compute_positions(ActiveRecord, 12.0f, 10);
    compute_houses(ActiveRecord, 12.0f);
}

// Rising times worked again in double precision from the textbook formulas:
// right ascension and declination from the ecliptic, the semi-diurnal arc,
// and local sidereal time turned into clock time for the record's date.
namespace rising {

constexpr double kRad = 3.14159265358979323846 / 180;

// Wraps into 0 up to but not including 24. Floor rounds downwards, so -1 becomes 23, where fmod
// would leave it negative.
double hours(double h) { return h - 24 * std::floor(h / 24); }

double julian(int month, int day, int year) {
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (month < 3) { year -= 1; month += 12; }
    const int a = year / 100;
    // The Gregorian correction for century years without a leap day; for 1990 a is 19 and b is 2 -
    // 19 + 4 = -13. With it 1 May 1990 at 0 h comes to 2448012.5.
    const int b = 2 - a + a / 4;
    return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b -
           1524.5;
}

// Local clock hours at which the point rises, 0 if it does not.
double time(double lon, double lat, const PersonRecord& r, double obliquity) {
    const double e = obliquity * kRad, l = lon * kRad, b = lat * kRad;
    const double y = std::sin(l) * std::cos(e) - std::tan(b) * std::sin(e);
    // atan2 keeps the quadrant that a plain arctangent would lose; its negative angles are wrapped
    // after the division by 15 turns degrees into hours.
    const double alpha = hours(std::atan2(y, std::cos(l)) / kRad / 15);
    const double delta =
        std::asin(std::sin(b) * std::cos(e) + std::cos(b) * std::sin(e) * std::sin(l));
    // The cosine of the semi-diurnal arc. At 1 or beyond the point stays below the horizon, at -1
    // or beyond it never sets; both must leave before the acos below, which has no value outside
    // -1 to 1.
    const double c = -std::tan(r.Latitude * kRad) * std::tan(delta);
    if (c <= -1 || c >= 1) return 0;
    // The point rises its semi-diurnal arc before it culminates; on the equator c is 0 and the arc
    // 90 degrees, so 6 hours.
    const double s = hours(alpha - std::acos(c) / kRad / 15 + 24);
    // Day 0 of January is the last day of the year before, so j - j0 is the day of the year: 121
    // for 1 May 1990.
    const double j0 = julian(1, 0, r.Year), j = julian(r.Month, r.Day, r.Year);
    const double t0 = (j0 - 2415020) / 36525;
    const double angle = (6.646065556 + 2400.051262 * t0 + 0.000025805 * t0 * t0) * 15;
    // Longitude counts positive to the west, hence the subtraction, made in degrees before the
    // division into hours.
    const double s0 = std::fmod(angle - r.Longitude, 360) / 15;
    const double t = hours((j - j0) * 0.0657098 - (24 - s0));
    // The sidereal interval is wrapped before it is scaled to clock time, because a full turn is
    // 24 sidereal hours but only about 23.93 clock hours. The time zone comes off last.
    return hours(hours(s - t) * 0.99727 - r.TimeZone);
}

}  // namespace rising

// Sidereal time at 0 h universal time by the civil-date formula, with the
// centuries and the angle held in single precision as the chart's are.
float sidereal_at_0h(int m, int d, int y, float west) {
    // The last two terms cancel for dates from March 1900 on and add one day before that.
    const double jd = 367.0 * y - std::floor(7 * (y + std::floor((m + 9) / 12.0)) / 4) +
                      std::floor(275 * m / 9.0) + d + 1721013.5 -
                      0.5 * (100.0 * y + m - 190002.5 > 0 ? 1 : -1) + 0.5;
    // Rounding to float here and at theta is intended: working in double throughout would lose the
    // small shift in the rate that days_per_hour has to reproduce.
    const float T = static_cast<float>((jd - 2415020) / 36525);
    const double t = T;
    const float theta =
        static_cast<float>((6.646065556 + 2400.051262 * t + 0.000025805 * t * t) * 15 - west);
    return static_cast<float>(rising::hours(theta - 360 * std::floor(theta / 360.0)) / 15);
}

// Days per clock hour: 24 over the day's gain of sidereal time. The gain is
// 0.0657098 hours, 365.24 days to the hour; the angle's single precision
// moves it by up to half a percent.
double days_per_hour(const PersonRecord& r) {
    // The day enters the civil-date formula as a plain addend, so Day + 1 past the end of a month
    // runs on into the next one.
    const double next = sidereal_at_0h(r.Month, r.Day + 1, r.Year, r.Longitude);
    const double day = sidereal_at_0h(r.Month, r.Day, r.Year, r.Longitude);
    return 24 / rising::hours(next - day);
}

TEST(AscendantMovement, NatalOffsetsCountYearsFromTheBirthDate) {
    london_chart();
    // Mercury rises one hour after the birth: the birth moved to an hour
    // before Mercury's rising (the chart's positions stay as they are).
    ActiveRecord.Hour = static_cast<float>(
        rising::time(ActivePositions.BodyLongitude[kMercury],
                     ActivePositions.BodyLatitude[kMercury], ActiveRecord, Obliquity) -
        1);
    // The inputs are saved before the call, so the expected values rest on what the list was
    // given, not on anything it may leave behind.
    const PersonRecord R = ActiveRecord;
    const double obliquity = Obliquity;
    const AscendantMovement list = ascendant_movement_list(0);
    ASSERT_TRUE(list.available);
    const double rate = days_per_hour(R);
    EXPECT_NEAR(rate, 365.24, 0.5);
    EXPECT_NEAR(list.rate, rate, 0.01);
    // The base is 0 h of the birth date, without the birth hour.
    EXPECT_EQ(list.base, rising::julian(5, 1, 1990));
    // Points 1 to 11 are the bodies and 12 to 23 the cusps, so 12 is the first cusp. Entries count
    // from 1, which is why the sort check skips element 0.
    EXPECT_EQ(list.point[1], 12) << "the Ascendant, offset 0, comes first";
    EXPECT_EQ(list.offset[1], 0.0f);
    EXPECT_TRUE(std::is_sorted(list.offset.begin() + 1, list.offset.end()));

    float offset[24] = {};
    for (int e = 1; e <= 23; ++e) {
        const int p = list.point[static_cast<std::size_t>(e)];
        // These stop the test before a stray number can write outside the array below.
        ASSERT_GE(p, 1);
        ASSERT_LE(p, 23);
        offset[p] = list.offset[static_cast<std::size_t>(e)];
    }
    // Bodies 3 to 11 and the cusps (the Sun and Moon rise by their own
    // iteration, tested with it): (rising - birth) hours of 365.24 days.
    for (int p = 3; p <= 23; ++p) {
        // The Ascendant was checked above. Here a rising a moment before the birth would wrap to
        // almost 24 hours, some 8766 days, instead of 0.
        if (p == 12) continue;
        const bool cusp = p > 11;
        const double lon = cusp ? ActivePositions.Cusp[p - 11] : ActivePositions.BodyLongitude[p];
        const double lat = cusp ? 0.0 : ActivePositions.BodyLatitude[p];
        // A point that rose before the birth counts to its next rising: birth at 14 h and rising
        // at 13 h make 23 hours, about 8400 days.
        const double expected = rising::hours(rising::time(lon, lat, R, obliquity) - R.Hour) * rate;
        // 0.2 days at this rate is about two seconds of clock time.
        EXPECT_NEAR(offset[p], expected, 0.2) << "point " << p;
    }
    EXPECT_NEAR(offset[kMercury], rate, 0.2);
    // 365.71 days after 0 h of 1 May 1990 is the afternoon of 1 May 1991,
    // which the calendar date rounds to the next day.
    std::int16_t month = 0, day = 0, year = 0;
    calendar_date(list.base + offset[kMercury], month, day, year);
    EXPECT_EQ((std::vector<int>{month, day, year}), (std::vector<int>{5, 2, 1991}));
}

TEST(AscendantMovement, DerivedChartsKeepTheirOwnSunAndTheSiderealTime) {
    const struct {
        const char* kind;
        PersonRecord* record;
        PositionSet* set;
        // Here a whole day stands for one year, so an hour is 365.24 / 24 = 15.22 days.
        float rate;
    } cases[] = {
        {"Directions", &DirectionsRecord, &DirectionsPositions, 15.22f},
        {"Solar Return", &SolarReturnRecord, &SolarReturnPositions, 15.22f},
        {"Progressed", &ProgressedRecord, &ProgressedPositions, 15.22f},
    };
    for (const auto& c : cases) {
        london_chart();
        const PersonRecord natal = ActiveRecord;
        const PositionSet natal_set = ActivePositions;
        *c.record = natal;
        c.record->Hour = 15;
        *c.set = natal_set;
        c.set->BodyLongitude[kSun] += 1.5f;  // a directed Sun, not the Sun of any moment
        // Saved after the Sun is shifted, so the comparison below fails if the list works the
        // positions out afresh and leaves them in the slot.
        const PositionSet derived = *c.set;
        const float sidereal = SiderealTimeHours, obliquity = Obliquity;
        chart_kind = chart_kind_named(c.kind);
        const AscendantMovement list = ascendant_movement_list(30);
        ASSERT_TRUE(list.available) << c.kind;
        EXPECT_NEAR(list.rate, c.rate, 0.05) << c.kind;
        // The argument 30 moves directions and progressions on from 1990 to 2020, while a solar
        // return keeps the year of its record. The kind is made a std::string because == on two
        // char pointers would compare addresses.
        EXPECT_EQ(list.base, julian_day(5, 1, std::string(c.kind) == "Solar Return" ? 1990 : 2020))
            << c.kind;
        EXPECT_EQ(std::memcmp(c.set, &derived, sizeof derived), 0) << c.kind;
        EXPECT_EQ(std::memcmp(&ActivePositions, &natal_set, sizeof natal_set), 0) << c.kind;
        EXPECT_EQ(std::memcmp(&ActiveRecord, &natal, sizeof natal), 0) << c.kind;
        EXPECT_EQ(SiderealTimeHours, sidereal) << c.kind;
        EXPECT_EQ(Obliquity, obliquity) << c.kind;
    }
}

TEST(AscendantMovement, RadixWindowListsAgesAndTransitIsNotAvailable) {
    london_chart();
    int changed = -1;
    const auto snaps = with_script("snap window\nEnter\n", [&] {
        fill_box(0, 0, 639, 469, kMagenta);
        const Plane before = plane;
        EXPECT_TRUE(ascendant_movement(0));
        changed = differing_pixels(before, plane, 0, 0, 639, 479, true);
    });
    const Plane& p = snaps.at("window");
    EXPECT_TRUE(shows_font_text(p, 9, 51, "Radix"));
    EXPECT_TRUE(shows_font_text(p, 41, 67, "Asc's movement"));
    EXPECT_TRUE(shows_font_text(p, 51, 83, "     age"));
    EXPECT_TRUE(shows_font_text(p, 9, 42 + 64 - 7, "I"));
    // The Ascendant rises at the birth itself, so its row starts at age 0.
    EXPECT_TRUE(shows_font_text(p, 55, 42 + 64 - 7, "0   24  48  72"));
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(ActiveRecord.Year, 1990);

    chart_kind = ChartKind::kTransit;
    EXPECT_FALSE(ascendant_movement_list(0).available);
    const Plane before = plane;
    // Called without a script: it has to return at once, with no key to wait for and nothing
    // drawn.
    EXPECT_FALSE(ascendant_movement(0)) << "nothing to wait for";
    EXPECT_EQ(differing_pixels(before, plane, 0, 0, 639, 479, true), 0);
}

TEST(AscendantMovement, SolarReturnNamesItsYears) {
    london_chart();
    SolarReturnRecord = ActiveRecord;
    SolarReturnRecord.Year = 1995;
    SolarReturnPositions = ActivePositions;
    chart_kind = ChartKind::kSolarReturn;
    const auto snaps = with_script("snap window\nEnter\n", [] { ascendant_movement(0); });
    // The range runs from the year of the solar return's record, not the radix's 1990, to the year
    // after.
    EXPECT_TRUE(shows_font_text(snaps.at("window"), 51, 83, " 1995 to 1996"));
}

}  // namespace
