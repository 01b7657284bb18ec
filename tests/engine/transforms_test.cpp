// Equatorial and horizontal coordinates, rising, transit and setting.
#include "engine/transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/position_set.h"
#include "engine/positions.h"
#include "persons/record.h"

namespace {

// ActiveRecord and the active set belong to the whole program: each test
// restores them.
class ActiveChart : public testing::Test {
protected:
    void SetUp() override {
        saved_record_ = ActiveRecord;
        saved_positions_ = ActivePositions;
        saved_sidereal_ = SiderealTimeHours;
        saved_obliquity_ = Obliquity;
    }
    void TearDown() override {
        ActiveRecord = saved_record_;
        ActivePositions = saved_positions_;
        SiderealTimeHours = saved_sidereal_;
        Obliquity = saved_obliquity_;
    }
    static void set_active(float latitude, float longitude, float zone, int month, int day,
                           int year, float hour) {
        PersonRecord r = BlankRecord;
        r.Latitude = latitude;
        r.Longitude = longitude;
        r.TimeZone = zone;
        r.Month = static_cast<std::int16_t>(month);
        r.Day = static_cast<std::int16_t>(day);
        r.Year = static_cast<std::int16_t>(year);
        r.Hour = hour;
        ActiveRecord = r;
        compute_positions(ActiveRecord, hour + zone, 10);
    }
    // Local sidereal time (hours) at a local clock time on ActiveRecord's date.
    static float sidereal_at(float local_hours) {
        const PersonRecord& r = ActiveRecord;
        return compute_sidereal_time(r.Month, r.Day, r.Year, local_hours + r.TimeZone, r.Longitude)
            .sidereal_hours;
    }
    static float hour_gap(float a, float b) {
        const float d = std::fabs(a - b);
        return d > 12 ? 24 - d : d;
    }

private:
    PersonRecord saved_record_{};
    PositionSet saved_positions_{};
    float saved_sidereal_ = 0, saved_obliquity_ = 0;
};

TEST(Transforms, EquatorialFigures) {
    struct Case {
        float longitude, latitude;
        float alpha_hours, delta;
    };
    const std::vector<Case> cases = {
        {90, 0, 6, 23.44f}, {270, 0, 18, -23.44f}, {0, 0, 0, 0},
        {180, 0, 12, 0},    {0, 90, 18, 66.56f},  // the ecliptic pole
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(right_ascension_hours(c.longitude, c.latitude, 23.44f), c.alpha_hours, 1e-4f)
            << c.longitude;
        EXPECT_NEAR(declination(c.longitude, c.latitude, 23.44f), c.delta, 1e-3f) << c.longitude;
    }
}

TEST_F(ActiveChart, HorizontalCoordinatesOnTheMeridianAndAtThePole) {
    SiderealTimeHours = 5;
    // On the meridian (hour angle 0) a body south of the zenith culminates
    // at 90 - (latitude - declination), due south.
    const HorizontalPosition south = horizontal_coordinates(5, 10, 50);
    EXPECT_NEAR(south.altitude, 50, 1e-3f);
    // acos near -1 keeps only some 0.03 degrees in float.
    EXPECT_NEAR(south.azimuth, 180, 0.05f);
    // Six sidereal hours later it is west of the meridian: azimuth over 180.
    SiderealTimeHours = 11;
    const HorizontalPosition west = horizontal_coordinates(5, 10, 50);
    EXPECT_GT(west.azimuth, 180);
    EXPECT_LT(west.azimuth, 360);
    // At the pole the altitude is the declination, and nothing is NaN.
    for (float st : {0.0f, 3.0f, 17.5f}) {
        SiderealTimeHours = st;
        const HorizontalPosition pole = horizontal_coordinates(2, 35, 90);
        EXPECT_NEAR(pole.altitude, 35, 1e-3f);
        EXPECT_TRUE(std::isfinite(pole.azimuth));
        const HorizontalPosition zenith = horizontal_coordinates(st, 40, 40);
        EXPECT_NEAR(zenith.altitude, 90, 0.01f);
        EXPECT_TRUE(std::isfinite(zenith.azimuth));
    }
}

TEST_F(ActiveChart, EquatorRisingAndSettingSixHoursFromTheMeridian) {
    set_active(0, 0, 0, 3, 21, 2000, 12);
    for (float alpha : {1.0f, 7.5f, 13.0f, 20.25f}) {
        const float rise = rising_time(alpha, 0, 0);
        const float set = setting_time(alpha, 0, 0);
        // Clock time to sidereal time and back agree to about a minute.
        EXPECT_LT(hour_gap(sidereal_at(rise), normalise_hours(alpha - 6 + 24)), 0.02f) << alpha;
        EXPECT_LT(hour_gap(sidereal_at(set), normalise_hours(alpha + 6)), 0.02f) << alpha;
    }
}

TEST_F(ActiveChart, NoRisingOrSettingForCircumpolarBodies) {
    set_active(70, 0, 0, 6, 21, 2000, 12);
    struct Case {
        float delta, latitude;
    };
    for (const Case& c : std::vector<Case>{{30, 70}, {-30, 70}, {-30, -70}, {10, 90}, {-10, 90}}) {
        EXPECT_EQ(rising_time(3, c.delta, c.latitude), 0.0f) << c.delta << " " << c.latitude;
        EXPECT_EQ(setting_time(3, c.delta, c.latitude), 0.0f) << c.delta << " " << c.latitude;
    }
}

TEST_F(ActiveChart, SunRisesAtTheHorizonAndKeepsItsLongitude) {
    set_active(51.48f, 0, 0, 6, 21, 2000, 12);
    const float kept = ActivePositions.BodyLongitude[kSun];
    const float rise = sun_rise_time();
    const float set = sun_set_time();
    EXPECT_EQ(ActivePositions.BodyLongitude[kSun], kept);
    // Midsummer at Greenwich, the Sun's centre without refraction: the
    // semi-arc acos(-tan 51.48 tan 23.44) is 8.20 h around noon at 12:02.
    EXPECT_NEAR(rise, 3.83f, 0.05f);
    EXPECT_NEAR(set, 20.23f, 0.05f);
    // In the polar night the Sun does not rise: 0, never NaN.
    set_active(80, 0, 0, 12, 21, 2000, 12);
    EXPECT_EQ(sun_rise_time(), 0.0f);
    EXPECT_EQ(sun_set_time(), 0.0f);
}

TEST_F(ActiveChart, MoonEventsRestoreTheSetAndTheRecord) {
    set_active(51.48f, 0, 0, 1, 10, 2000, 12);
    const PositionSet before = ActivePositions;
    const PersonRecord record = ActiveRecord;
    const float rise = moon_rise_time();
    const float set = moon_set_time();
    for (int i : {kSun, kMoon, kNode}) {
        EXPECT_EQ(ActivePositions.BodyLongitude[i], before.BodyLongitude[i]) << i;
        EXPECT_EQ(ActivePositions.BodyLatitude[i], before.BodyLatitude[i]) << i;
    }
    EXPECT_GT(rise, 0);
    EXPECT_GT(set, 0);
    const float transit = moon_transit_time();
    EXPECT_EQ(0, std::memcmp(&ActiveRecord, &record, sizeof record));
    // At the transit the Moon's right ascension is the local sidereal time.
    PersonRecord at = record;
    at.Hour = transit;
    compute_positions(at, transit, 2);
    const float alpha = right_ascension_hours(ActivePositions.BodyLongitude[kMoon],
                                              ActivePositions.BodyLatitude[kMoon], Obliquity);
    EXPECT_LT(hour_gap(alpha, SiderealTimeHours), 0.05f);
}

TEST(Transforms, CrossingHours) {
    struct Case {
        float target, start, next_day, hours;
    };
    const std::vector<Case> cases = {
        {10, 9.5f, 10.5f, 12},
        {359.8f, 359.5f, 0.5f, 7.2f},  // across 0 degrees
        {0.2f, 359.5f, 0.5f, 16.8f},
        {9, 9.5f, 10.5f, -12},  // already passed
        {10, 10, 10, 0},        // no motion: no division by zero
    };
    for (const Case& c : cases)
        EXPECT_NEAR(crossing_hours(c.target, c.start, c.next_day), c.hours, 0.002f) << c.target;
}

}  // namespace
