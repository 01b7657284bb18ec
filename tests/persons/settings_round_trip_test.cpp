// What the coordinates and date forms accept, written by Ctrl+S into
// DEFAULT.DTA, comes back from the file as written; what no place can be is
// refused by the form, so the file never holds a place its reader drops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "persons/entry.h"
#include "persons/places.h"
#include "persons/record.h"
#include "persons/settings.h"
#include "support/session.h"
#include "support/script_text.h"
#include "support/text_check.h"

namespace {

// "-33.30" for -33 degrees 30 minutes, as the file writes D.MM.
std::string dmm_text(int sign, int degrees, int minutes) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%d.%02d", sign < 0 && (degrees || minutes) ? "-" : "",
                  degrees, minutes);
    return text;
}

struct Angle {
    std::string text;
    float dmm;  // the number the text is
};

// Every whole degree of the range, both signs, each with minutes that run
// through 0 to 59 from one degree to the next (so 0 and 59 come up), and the
// limit itself.
std::vector<Angle> range(int limit) {
    std::vector<Angle> angles;
    for (int sign : {1, -1})
        for (int d = 0; d <= limit; ++d)
            for (int m : {(d * 13) % 60}) {
                if (d == limit && m > 0) m = 0;
                const std::string text = dmm_text(sign, d, m);
                angles.push_back({text, static_cast<float>(std::stod(text))});
            }
    return angles;
}

std::string settings_line(const std::string& text, const std::string& key) {
    const std::size_t at = text.find(key + " = ");
    if (at == std::string::npos) return "";
    const std::size_t start = at + key.size() + 3;
    return text.substr(start, text.find("\r\n", start) - start);
}

class SettingsRoundTrip : public ::testing::Test {
protected:
    // The coordinates form with the three values typed; true when taken.
    bool enter(const std::string& latitude, const std::string& longitude, const std::string& zone,
               const std::string& after = "") {
        start_script(typed("Here") + "Tab\n" + typed("There") + "Tab\n" + field(latitude) +
                     "Tab\n" + field(longitude) + "Tab\n" + field(zone) + "Enter\n" + after);
        ActiveRecord = BlankRecord;
        ActiveRecord.Latitude = 10;
        ActiveRecord.Longitude = 20;
        ActiveRecord.TimeZone = 3;
        bool taken = false;
        EXPECT_TRUE(finishes([&] { taken = enter_coordinates("Radix"); })) << latitude;
        return taken;
    }
    TempWorkdir dir;
};

TEST_F(SettingsRoundTrip, EveryPlaceTheFormTakesComesBackAsWritten) {
    const std::vector<Angle> latitudes = range(90), longitudes = range(180), zones = range(24);
    const std::size_t count = std::max({latitudes.size(), longitudes.size(), zones.size()});
    for (std::size_t k = 0; k < count; ++k) {
        const Angle& lat = latitudes[k % latitudes.size()];
        const Angle& lon = longitudes[k % longitudes.size()];
        const Angle& zone = zones[k % zones.size()];
        const std::string what = lat.text + " " + lon.text + " zone " + zone.text;
        ASSERT_TRUE(enter(lat.text, lon.text, zone.text)) << what;
        start_script("");
        write_default_file(false);
        const std::string file = file_contents("DEFAULT.DTA");
        // "-0.00" and "0.00" are the same place.
        auto same = [](const std::string& written, const Angle& typed) {
            return written == typed.text ||
                   (typed.dmm == 0 && (written == "0.00" || written == "-0.00"));
        };
        EXPECT_TRUE(same(settings_line(file, "Latitude"), lat)) << what << "\n" << file;
        EXPECT_TRUE(same(settings_line(file, "Longitude"), lon)) << what << "\n" << file;
        EXPECT_TRUE(same(settings_line(file, "Time Zone"), zone)) << what << "\n" << file;
        ActiveRecord = BlankRecord;
        read_default_file();
        EXPECT_FLOAT_EQ(ActiveRecord.Latitude, lat.dmm) << what;
        EXPECT_FLOAT_EQ(ActiveRecord.Longitude, lon.dmm) << what;
        EXPECT_FLOAT_EQ(ActiveRecord.TimeZone, zone.dmm) << what;
        EXPECT_EQ(field_text(ActiveRecord.City), "Here") << what;
        if (HasFailure()) return;
    }
}

// Past the poles, the date line or a day's zone: a message names the value
// and its limit, and the form changes nothing.
TEST_F(SettingsRoundTrip, WhatNoPlaceCanBeIsRefused) {
    struct Case {
        const char *latitude, *longitude, *zone, *message;
    };
    const Case cases[] = {
        {"90.01", "0", "0", "90.01 not valid (at most 90.00)"},
        {"-91", "0", "0", "-91 not valid (at most 90.00)"},
        {"99999", "0", "0", "99999 not valid (at most 90.00)"},
        {"1e30", "0", "0", "1e30 not valid (at most 90.00)"},
        {"45", "180.01", "0", "180.01 not valid (at most 180.00)"},
        {"45", "-999", "0", "-999 not valid (at most 180.00)"},
        {"45", "10", "24.01", "24.01 not valid (at most 24.00)"},
        {"45", "10", "-30", "-30 not valid (at most 24.00)"},
        {"89.61", "0", "0", "89.61 not valid (at most 90.00)"},  // 89 degrees 61 minutes
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(enter(c.latitude, c.longitude, c.zone, "snap refused\nEnter\n")) << c.message;
        ASSERT_TRUE(has_snapshot("refused")) << c.message;
        EXPECT_TRUE(shows_message_box(headless_snapshot_planes().at("refused"), c.message))
            << c.message;
        EXPECT_EQ(float{ActiveRecord.Latitude}, 10) << c.message;
        EXPECT_EQ(float{ActiveRecord.Longitude}, 20) << c.message;
        EXPECT_EQ(float{ActiveRecord.TimeZone}, 3) << c.message;
        EXPECT_EQ(field_text(ActiveRecord.City), "") << c.message;
    }
}

// The date form's values are never stored: Ctrl+S writes 0 for each, and
// reading the file back gives those 0s, so the next start asks the clock.
TEST_F(SettingsRoundTrip, TheDateIsWrittenAsNoneWhateverTheFormTook) {
    struct Case {
        const char *month, *day, *year, *hour;
    };
    for (const Case c : {Case{"1", "1", "1583", "0"}, Case{"12", "31", "9999", "23.59"},
                         Case{"2", "29", "2000", "99.99"}, Case{"7", "14", "1582", "12.30"}}) {
        start_script(field(c.month, 2) + "Tab\n" + field(c.day, 2) + "Tab\n" + field(c.year, 4) +
                     "Tab\n" + field(c.hour, 5) + "Enter\n");
        ActiveRecord = BlankRecord;
        ActiveRecord.Latitude = 45;
        bool taken = false;
        ASSERT_TRUE(finishes([&] { taken = enter_date_hour("Radix"); })) << c.year;
        ASSERT_TRUE(taken) << c.month << "/" << c.day << "/" << c.year << " " << c.hour;
        start_script("");
        write_default_file(false);
        const std::string file = file_contents("DEFAULT.DTA");
        for (const char* key : {"Month", "Day", "Year", "Hour"})
            EXPECT_EQ(settings_line(file, key), "0") << key << " " << c.year;
        ActiveRecord.Month = ActiveRecord.Day = ActiveRecord.Year = 5;
        ActiveRecord.Hour = 5;
        read_default_file();
        EXPECT_EQ(ActiveRecord.Month, 0);
        EXPECT_EQ(ActiveRecord.Day, 0);
        EXPECT_EQ(ActiveRecord.Year, 0);
        EXPECT_EQ(float{ActiveRecord.Hour}, 0);
        EXPECT_FLOAT_EQ(ActiveRecord.Latitude, 45);
    }
}

}  // namespace
