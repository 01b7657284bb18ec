// Runs the classic theory and the precise engine side by side, every day at
// 0h universal time from 1600 to 2399, and writes the differences as a
// Markdown page: docs/accuracy.md.
//
//   build/make_accuracy_table docs/accuracy.md
//
// Both engines are compared as the program keeps their results: positions
// floored to hundredths.
// The page depends only on the two engines (and on whether the Swiss
// Ephemeris finds its files), so running it again gives the same page.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/calendar.h"
#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/positions.h"
#include "engine/precise.h"
#include "persons/record.h"
#include "screen/format.h"

namespace {

constexpr int kFirstYear = 1600;
constexpr int kCenturies = 8;
constexpr int kBodies = 11;
constexpr int kFirstSoundYear = 1800, kLastSoundYear = 2100;

struct Century {
    std::vector<float> arc_minutes[kBodies + 1];
    int retrograde_days[kBodies + 1] = {};
    double sidereal_seconds = 0;   // largest |difference|, seconds of time
    double obliquity_seconds = 0;  // largest |difference|, seconds of arc
    int days = 0;
};

struct Stretch {
    std::string first, last;
    int body = 0;
};

std::string iso(int month, int day, int year) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

float median(std::vector<float> values) {
    if (values.empty()) return 0;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle),
                     values.end());
    return values[middle];
}

std::string century_heading() {
    std::string line = "| Body |", rule = "|---|";
    for (int c = 0; c < kCenturies; ++c) {
        line += " " + std::to_string(kFirstYear + 100 * c) + "s |";
        rule += "---:|";
    }
    return line + "\n" + rule + "\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_accuracy_table OUTPUT.md\n");
        return 2;
    }
    if (!precise_engine_available()) {
        std::fprintf(stderr, "make_accuracy_table: built without the Swiss Ephemeris\n");
        return 2;
    }

    std::vector<Century> centuries(kCenturies);
    std::vector<Stretch> stretches;  // retrograde marks differing, 1800-2100
    Stretch open[kBodies + 1];
    float worst_sound = 0;
    int worst_sound_body = 0;
    std::string worst_sound_day;

    PersonRecord record = BlankRecord;
    const double first = julian_day(1, 1, kFirstYear);
    const double end = julian_day(1, 1, kFirstYear + 100 * kCenturies);
    for (double jd = first; jd < end; jd += 1.0) {
        calendar_date(jd, record.Month, record.Day, record.Year);
        const std::string day = iso(record.Month, record.Day, record.Year);
        Century& century = centuries[static_cast<std::size_t>((record.Year - kFirstYear) / 100)];
        ++century.days;

        position_engine = PositionEngine::kClassic;
        compute_positions(record, 0, 10);
        const PositionSet classic = ActivePositions;
        const float classic_sidereal = SiderealTimeHours, classic_obliquity = Obliquity;
        position_engine = PositionEngine::kPrecise;
        compute_positions(record, 0, 10);
        const PositionSet& precise = ActivePositions;

        const bool sound = record.Year >= kFirstSoundYear && record.Year <= kLastSoundYear;
        for (int s = 1; s <= kBodies; ++s) {
            const double gap = std::fabs(std::remainder(
                static_cast<double>(classic.BodyLongitude[s]) - precise.BodyLongitude[s], 360.0));
            const float minutes = static_cast<float>(gap * 60.0);
            century.arc_minutes[s].push_back(minutes);
            if (sound && minutes > worst_sound) {
                worst_sound = minutes;
                worst_sound_body = s;
                worst_sound_day = day;
            }
            const bool differ = classic.RetroMark[s] != precise.RetroMark[s];
            if (differ) ++century.retrograde_days[s];
            if (differ && sound) {
                if (open[s].first.empty()) open[s] = {day, day, s};
                open[s].last = day;
            } else if (!open[s].first.empty()) {
                stretches.push_back(open[s]);
                open[s] = {};
            }
        }
        const double sidereal = std::fabs(std::remainder(
            static_cast<double>(classic_sidereal) - SiderealTimeHours, 24.0)) * 3600.0;
        century.sidereal_seconds = std::max(century.sidereal_seconds, sidereal);
        century.obliquity_seconds = std::max(
            century.obliquity_seconds,
            std::fabs(static_cast<double>(classic_obliquity) - Obliquity) * 3600.0);
    }
    for (int s = 1; s <= kBodies; ++s)
        if (!open[s].first.empty()) stretches.push_back(open[s]);
    std::stable_sort(stretches.begin(), stretches.end(),
                     [](const Stretch& a, const Stretch& b) { return a.body < b.body; });

    std::string page;
    page += "# Accuracy of the classic theory\n\n";
    page += "Generated by `tools/make_accuracy_table.cpp` (`build/make_accuracy_table "
            "docs/accuracy.md`); do not edit.\n\n";
    page += "The program's classic short theories against the precise engine (" +
            precise_engine_source() +
            "), each day at 0h universal time from 1600-01-01 to 2399-12-31 (" +
            std::to_string(static_cast<long>(end - first)) +
            " days), both as the program keeps them: longitudes floored to hundredths of a "
            "degree, so every difference is a multiple of 0.6'. \"M Node\" is the classic mean "
            "node with its five periodic terms against the true node.\n\n";
    page += "From " + std::to_string(kFirstSoundYear) + " to " + std::to_string(kLastSoundYear) +
            " the largest difference of any body is " + fixed(worst_sound, 1) + "' (" +
            body_name(worst_sound_body) + ", " + worst_sound_day +
            "). Outside those years the classic theory's error grows fast and the command-line "
            "commands warn; use `--engine precise` there.\n\n";

    page += "## Largest difference of longitude per century (arc-minutes)\n\n" + century_heading();
    for (int s = 1; s <= kBodies; ++s) {
        page += "| " + body_name(s) + " |";
        for (const Century& c : centuries)
            page += " " + fixed(*std::max_element(c.arc_minutes[s].begin(), c.arc_minutes[s].end()), 1) + " |";
        page += "\n";
    }
    page += "\n## Median difference of longitude per century (arc-minutes)\n\n" + century_heading();
    for (int s = 1; s <= kBodies; ++s) {
        page += "| " + body_name(s) + " |";
        for (const Century& c : centuries) page += " " + fixed(median(c.arc_minutes[s]), 2) + " |";
        page += "\n";
    }
    page += "\n## Sidereal time and obliquity: largest difference per century\n\n";
    page += "| Century | Sidereal time (seconds of time) | Obliquity (seconds of arc) |\n"
            "|---|---:|---:|\n";
    for (int c = 0; c < kCenturies; ++c)
        page += "| " + std::to_string(kFirstYear + 100 * c) + "s | " +
                fixed(centuries[static_cast<std::size_t>(c)].sidereal_seconds, 2) + " | " +
                fixed(centuries[static_cast<std::size_t>(c)].obliquity_seconds, 2) + " |\n";

    page += "\n## Retrograde marks\n\nDays on which the classic mark (inside the stationary "
            "points of circular orbits) and the body's real daily motion disagree, per "
            "century:\n\n" + century_heading();
    for (int s = 3; s <= 10; ++s) {
        page += "| " + body_name(s) + " |";
        for (const Century& c : centuries) page += " " + std::to_string(c.retrograde_days[s]) + " |";
        page += "\n";
    }
    page += "\nThe Sun, the Moon and the node never differ (no mark, or never retrograde).\n\n";
    page += "The days from " + std::to_string(kFirstSoundYear) + " to " +
            std::to_string(kLastSoundYear) + " on which the marks differ, as runs of days:\n\n";
    int body = 0;
    for (const Stretch& s : stretches) {
        if (s.body != body) {
            page += std::string(body ? "\n" : "") + "- " + body_name(s.body) + ":";
            body = s.body;
        } else {
            page += ",";
        }
        page += " " + s.first + (s.last == s.first ? "" : ".." + s.last);
    }
    page += body ? "\n" : "- none\n";

    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    const bool ok = std::fwrite(page.data(), 1, page.size(), out) == page.size();
    if (std::fclose(out) != 0 || !ok) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
