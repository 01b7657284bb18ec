// The chart-kind exchange and the record slots.
#include "support/chart_kinds.h"
#include "engine/exchange.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/calendar.h"
#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/positions.h"
#include "persons/record.h"

namespace {

PersonRecord moment(int month, int day, int year, float hour, float longitude) {
    PersonRecord r = BlankRecord;
    set_text_field(r.Name, "Someone");
    r.Month = static_cast<std::int16_t>(month);
    r.Day = static_cast<std::int16_t>(day);
    r.Year = static_cast<std::int16_t>(year);
    r.Hour = hour;
    r.Longitude = longitude;
    r.Latitude = 48.5f;
    r.TimeZone = -1;
    return r;
}

// Gives each test five filled record and position pairs, each of another year, so that a pair
// landing in the wrong place cannot pass for the right one.
class Slots : public testing::Test {
protected:
    void SetUp() override {
        saved_kind_ = chart_kind;
        // The natal chart in the active pair, a derived chart in every slot.
        const struct {
            PersonRecord* record;
            PositionSet* set;
            int year;
        } slots[5] = {{&ActiveRecord, &ActivePositions, 1970},
                      {&ProgressedRecord, &ProgressedPositions, 2001},
                      {&DirectionsRecord, &DirectionsPositions, 2002},
                      {&TransitRecord, &TransitPositions, 2003},
                      {&SolarReturnRecord, &SolarReturnPositions, 2004}};
        // Each pass computes into ActivePositions and copies the result to its slot. The first
        // pass copies the set onto itself, and the next pass overwrites it.
        for (const auto& s : slots) {
            *s.record = moment(5, 17, s.year, 9.5f, 2.35f);
            compute_positions(*s.record, s.record->Hour + s.record->TimeZone, 10);
            compute_houses(*s.record, s.record->Hour + s.record->TimeZone);
            *s.set = ActivePositions;
        }
        // The loop leaves the 2004 chart in ActivePositions, while ActiveRecord is still that of
        // 1970. Computing the natal chart again makes the active pair match; without this the
        // tests would start from a mixed pair.
        ActivePositions = natal_positions();
        const PersonRecord& a = ActiveRecord;
        // The sidereal time is a global outside both structs. It is set from the natal record
        // here, so that it belongs to the active chart before a test notes it as its starting
        // value.
        SiderealTimeHours =
            compute_sidereal_time(a.Month, a.Day, a.Year, a.Hour + a.TimeZone, a.Longitude)
                .sidereal_hours;
    }
    void TearDown() override { chart_kind = saved_kind_; }
    // Builds the same moment as the first slot. It overwrites ActivePositions on the way and
    // returns a copy of it.
    static PositionSet natal_positions() {
        const PersonRecord r = moment(5, 17, 1970, 9.5f, 2.35f);
        compute_positions(r, r.Hour + r.TimeZone, 10);
        compute_houses(r, r.Hour + r.TimeZone);
        return ActivePositions;
    }
    // Compares bytes, not values, which is stricter than ==: 0 and -0 differ, and a NaN equals its
    // own copy. An exchange has to move the data unchanged, so this is the right measure.
    static bool same(const PositionSet& a, const PositionSet& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    static bool same(const PersonRecord& a, const PersonRecord& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }

private:
    ChartKind saved_kind_ = ChartKind::kRadix;
};

TEST_F(Slots, EachKindExchangesItsOwnPairAndTwiceRestores) {
    struct Kind {
        const char* name;
        PersonRecord* record;
        PositionSet* set;
    };
    const std::vector<Kind> kinds = {{"Progressed", &ProgressedRecord, &ProgressedPositions},
                                     {"Directions", &DirectionsRecord, &DirectionsPositions},
                                     {"Transit", &TransitRecord, &TransitPositions},
                                     {"Solar Return", &SolarReturnRecord, &SolarReturnPositions}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // These are copies, since the exchange overwrites both sides; references would follow the
        // swap and compare the data with itself.
        const PersonRecord natal = ActiveRecord, derived = *k.record;
        const PositionSet natal_set = ActivePositions, derived_set = *k.set;
        const float natal_sidereal = SiderealTimeHours;
        // The exchange picks its slot by chart_kind, so the kind has to be set before the first
        // swap and left alone until the second.
        chart_kind = chart_kind_named(k.name);
        swap_chart_kind_data();
        EXPECT_TRUE(same(ActiveRecord, derived));
        EXPECT_TRUE(same(*k.record, natal));
        EXPECT_TRUE(same(ActivePositions, derived_set));
        EXPECT_TRUE(same(*k.set, natal_set));
        // The sidereal time has no slot of its own to be swapped with, so it must equal what the
        // derived record gives. The comparison is exact because the same function gets the same
        // arguments.
        EXPECT_EQ(SiderealTimeHours,
                  compute_sidereal_time(derived.Month, derived.Day, derived.Year,
                                        derived.Hour + derived.TimeZone, derived.Longitude)
                      .sidereal_hours);
        // The charts differ only in the year, which is enough to move the sidereal time. A swap
        // that left the global untouched would fail here.
        EXPECT_NE(SiderealTimeHours, natal_sidereal);
        swap_chart_kind_data();
        EXPECT_TRUE(same(ActiveRecord, natal));
        EXPECT_TRUE(same(*k.record, derived));
        EXPECT_TRUE(same(ActivePositions, natal_set));
        EXPECT_TRUE(same(*k.set, derived_set));
        EXPECT_EQ(SiderealTimeHours, natal_sidereal);
    }
}

// A kind is one of the five, so no text can slip past the exchange unseen.
TEST_F(Slots, RadixExchangesNothing) {
    // The transit pair stands for the slots: its record is compared as well, to show that nothing
    // was written on that side either.
    const PersonRecord natal = ActiveRecord, transit = TransitRecord;
    const PositionSet natal_set = ActivePositions;
    const float sidereal = SiderealTimeHours;
    chart_kind = ChartKind::kRadix;
    swap_chart_kind_data();
    EXPECT_TRUE(same(ActiveRecord, natal));
    EXPECT_TRUE(same(TransitRecord, transit));
    EXPECT_TRUE(same(ActivePositions, natal_set));
    EXPECT_EQ(SiderealTimeHours, sidereal);
}

// Every way out of the exchange swaps back once: the end of the scope, an
// early restore() and a throw alike; a scope that does not want it swaps nothing.
TEST_F(Slots, TheExchangeObjectSwapsBackOnceOnEveryWayOut) {
    const PersonRecord natal = ActiveRecord, transit = TransitRecord;
    chart_kind = ChartKind::kTransit;
    {
        // Constructing the object already swaps, going by chart_kind, which therefore has to be
        // set before.
        ChartKindExchange exchange;
        EXPECT_TRUE(same(ActiveRecord, transit));
        // After this the destructor must do nothing more: a second swap would put the transit
        // record back into ActiveRecord, which the check after the scope would show.
        exchange.restore();
        EXPECT_TRUE(same(ActiveRecord, natal));
    }
    EXPECT_TRUE(same(ActiveRecord, natal)) << "restore() and the end of the scope swap once";
    // A local type, so the handler below can catch only the throw of this test.
    struct Thrown {};
    try {
        ChartKindExchange exchange;
        EXPECT_TRUE(same(ActiveRecord, transit));
        throw Thrown{};
    } catch (const Thrown&) {
    }
    // Unwinding has run the destructor by now, so the natal record must be back although restore()
    // was never called.
    EXPECT_TRUE(same(ActiveRecord, natal));
    EXPECT_TRUE(same(TransitRecord, transit));
    {
        // With false neither the constructor nor the destructor may swap. The check inside the
        // scope covers the first, the one after it the second.
        ChartKindExchange exchange(false);
        EXPECT_TRUE(same(ActiveRecord, natal));
    }
    EXPECT_TRUE(same(ActiveRecord, natal));
}

// The titles the screens and the JSON show, the system's own spelling.
TEST(ChartKindText, EachKindShowsItsOwnTitle) {
    const struct {
        ChartKind kind;
        const char* text;
    } cases[] = {{ChartKind::kRadix, "Radix"},
                 {ChartKind::kSolarReturn, "Solar Return"},
                 {ChartKind::kTransit, "Transit"},
                 {ChartKind::kProgressed, "Progressed"},
                 {ChartKind::kDirections, "Directions"}};
    for (const auto& c : cases) EXPECT_EQ(chart_kind_text(c.kind), c.text);
}

// Element 0 of the arrays is no body or cusp. The marks put there differ on the two sides, so an
// exchange of whole structs would be noticed. swap_transit_data() is called directly and needs no
// chart_kind.
TEST_F(Slots, OnlyIndexesOneOnAreExchanged) {
    ActivePositions.BodyLongitude[0] = 1.5f;
    ActivePositions.Cusp[0] = 2.5f;
    TransitPositions.BodyLongitude[0] = -1;
    TransitPositions.Cusp[0] = -2;
    swap_transit_data();
    EXPECT_EQ(ActivePositions.BodyLongitude[0], 1.5f);
    EXPECT_EQ(ActivePositions.Cusp[0], 2.5f);
    EXPECT_EQ(TransitPositions.BodyLongitude[0], -1);
    // The second swap puts the exchanged elements back on their own sides.
    swap_transit_data();
}

TEST(Records, BlankRecordAndTextFields) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&BlankRecord);
    for (std::size_t i = 0; i < sizeof BlankRecord; ++i) EXPECT_EQ(bytes[i], 0) << i;
    // The layout of the record is pinned by byte offsets. A field added, widened or padded ahead
    // of one of these moves it and fails here.
    EXPECT_EQ(offsetof(PersonRecord, Latitude), 90u);
    EXPECT_EQ(offsetof(PersonRecord, Month), 102u);
    EXPECT_EQ(offsetof(PersonRecord, Hour), 108u);

    struct Case {
        std::string text, stored;
    };
    // Stored text fills 30 bytes exactly: "Ann" gets 27 blanks, 35 letters are cut to 30, and "
    // padded  " keeps its own 10 characters, leading blanks included, before 20 more.
    const std::vector<Case> cases = {
        {"Ann", "Ann" + std::string(27, ' ')},
        {"", std::string(30, ' ')},
        {std::string(35, 'x'), std::string(30, 'x')},
        {"  padded  ", "  padded  " + std::string(20, ' ')},
    };
    for (const Case& c : cases) {
        // A fresh blank record for each case, so State starts as zero bytes and anything written
        // past the end of City shows there.
        PersonRecord r = BlankRecord;
        set_text_field(r.City, c.text);
        // The length is given because a full field has no terminating zero.
        EXPECT_EQ(std::string(r.City, 30), c.stored) << c.text;
        EXPECT_EQ(r.State[0], '\0');  // the next field is untouched
    }
    PersonRecord r = BlankRecord;
    EXPECT_EQ(field_text(r.Name), "");  // zero bytes count as blanks
    // Storing keeps the outer blanks and reading drops them at both ends, while the blank inside
    // the name stays.
    set_text_field(r.Name, "  Ada Lovelace ");
    EXPECT_EQ(field_text(r.Name), "Ada Lovelace");
    // With all 30 bytes used there is no blank or zero to stop at, so field_text() has to end at
    // the width of the field.
    set_text_field(r.Name, std::string(30, 'y'));
    EXPECT_EQ(field_text(r.Name), std::string(30, 'y'));
}

}  // namespace
