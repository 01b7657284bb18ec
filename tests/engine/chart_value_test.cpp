// compute_chart reads none of the program's settings or slots and writes
// none: what it returns depends on the record and the options alone.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/position_set.h"
#include "persons/record.h"

namespace {

// Longitudes count west as positive, so Rome's is negative. Hour plus TimeZone gives universal
// time: 14.5 + (-1) = 13.5.
PersonRecord rome() {
    PersonRecord r = BlankRecord;
    r.Month = 3;
    r.Day = 9;
    r.Year = 1961;
    r.Hour = 14.5f;
    r.TimeZone = -1;
    r.Latitude = 41.9f;
    r.Longitude = -12.4833f;
    return r;
}

// Every body 1..11 and cusp 1..12 (slot 0 is not a position), the angles
// and the ayanamsa, bit for bit.
bool same(const PositionSet& a, const PositionSet& b) {
    // Both ends are inclusive, so from 1 to 11 covers 11 floats and from 0 to 0 a single one.
    // Comparing bytes is stricter than ==: 0 and -0 differ, while a NaN matches an identical NaN.
    auto bits = [](const float* x, const float* y, int from, int to) {
        return std::memcmp(x + from, y + from, sizeof(float) * (to - from + 1)) == 0;
    };
    return bits(a.BodyLongitude, b.BodyLongitude, 1, 11) &&
           bits(a.BodyLatitude, b.BodyLatitude, 1, 11) && bits(a.Cusp, b.Cusp, 1, 12) &&
           std::memcmp(a.RetroMark + 1, b.RetroMark + 1, 11) == 0 &&
           bits(&a.Ascendant, &b.Ascendant, 0, 0) && bits(&a.Midheaven, &b.Midheaven, 0, 0) &&
           bits(&a.Ayanamsa, &b.Ayanamsa, 0, 0);
}

// The chart the global entry point leaves in the slots for those options.
ChartValue through_the_slots(const PersonRecord& r, const ChartOptions& o) {
    // The entry point takes its options from these globals, so they are set before the call. Its
    // results also land in globals, so they are copied into v before another computation can
    // overwrite them.
    position_engine = o.engine;
    house_system = o.houses;
    chart_zodiac = o.zodiac;
    ChartValue v;
    v.houses_converged = compute_positions_and_houses(r, r.Hour + r.TimeZone);
    v.positions = ActivePositions;
    v.sidereal_hours = SiderealTimeHours;
    v.obliquity = Obliquity;
    position_engine = PositionEngine::kClassic;
    house_system = HouseSystem::kPlacidus;
    chart_zodiac = Zodiac::kTropical;
    return v;
}

TEST(ComputeChart, TouchesNoSlotAndFollowsItsOptionsNotTheSettings) {
    const PersonRecord r = rome();
    const std::vector<ChartOptions> choices = {
        {PositionEngine::kClassic, HouseSystem::kPlacidus, Zodiac::kTropical},
        {PositionEngine::kClassic, HouseSystem::kKoch, Zodiac::kLahiri},
        {PositionEngine::kClassic, HouseSystem::kWholeSign, Zodiac::kFaganBradley},
    };
    for (const ChartOptions& o : choices) {
        // This must come before the marks below, because it overwrites the slots and resets the
        // settings.
        const ChartValue expected = through_the_slots(r, o);
        // Settings and slots other than the options ask for.
        position_engine = PositionEngine::kClassic;
        house_system =
            o.houses == HouseSystem::kPorphyry ? HouseSystem::kCampanus : HouseSystem::kPorphyry;
        chart_zodiac = o.zodiac == Zodiac::kTropical ? Zodiac::kLahiri : Zodiac::kTropical;
        // The marks make a stray write visible: 123 in every body longitude here, and below an
        // obliquity of 5, far from the real value near 23.4.
        PositionSet marked;
        for (float& v : marked.BodyLongitude) v = 123.0f;
        ActivePositions = marked;
        SiderealTimeHours = 7;
        Obliquity = 5;
        houses_converged = false;

        const ChartValue got = compute_chart(r, o);
        EXPECT_TRUE(same(got.positions, expected.positions));
        EXPECT_EQ(got.sidereal_hours, expected.sidereal_hours);
        EXPECT_EQ(got.obliquity, expected.obliquity);
        EXPECT_EQ(got.houses_converged, expected.houses_converged);
        EXPECT_TRUE(same(ActivePositions, marked));
        EXPECT_EQ(SiderealTimeHours, 7);
        EXPECT_EQ(Obliquity, 5);
        EXPECT_FALSE(houses_converged);
        // The settings go back to their defaults, but ActivePositions, SiderealTimeHours and
        // Obliquity still hold their marks when the test ends.
        house_system = HouseSystem::kPlacidus;
        chart_zodiac = Zodiac::kTropical;
        houses_converged = true;
    }
}

TEST(ComputeChart, GivesTheSameOnEveryThread) {
    std::vector<PersonRecord> records;
    // Years cycle after 100 records, hours after 24 and latitudes after 121, so no two of the 400
    // records are alike. For k = 150 the year is 1800 + 450 % 300 = 1950, the hour 6.25 and the
    // latitude 29 - 60 = -31.
    for (int k = 0; k < 400; ++k) {
        PersonRecord r = rome();
        r.Year = static_cast<std::int16_t>(1800 + k * 3 % 300);
        r.Hour = static_cast<float>(k % 24) + 0.25f;
        r.Latitude = static_cast<float>(k % 121 - 60);
        records.push_back(r);
    }
    const ChartOptions o{PositionEngine::kClassic, HouseSystem::kPlacidus, Zodiac::kLahiri};
    std::vector<ChartValue> alone;
    // The reference results are computed on this thread before any other starts.
    for (const PersonRecord& r : records) alone.push_back(compute_chart(r, o));
    // Every result vector gets its full size up front, so the threads only assign to existing
    // elements of their own vector and need no lock.
    std::vector<std::vector<ChartValue>> each(4, std::vector<ChartValue>(records.size()));
    std::vector<std::thread> threads;
    for (auto& mine : each)
        threads.emplace_back([&records, &mine, &o] {
            for (std::size_t k = 0; k < records.size(); ++k) mine[k] = compute_chart(records[k], o);
        });
    // The threads hold references to locals of this test, and their results may be read only once
    // all have finished.
    for (std::thread& t : threads) t.join();
    for (const auto& mine : each)
        for (std::size_t k = 0; k < records.size(); ++k) {
            ASSERT_TRUE(same(mine[k].positions, alone[k].positions)) << k;
            ASSERT_EQ(mine[k].sidereal_hours, alone[k].sidereal_hours);
        }
}

}  // namespace
