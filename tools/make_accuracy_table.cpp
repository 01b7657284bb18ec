// Runs the classic theory and the precise engine side by side, every day at
// 0h universal time from 1600 to 2399, then compares their solar returns,
// moon phases and eclipses, and writes the differences as a Markdown page:
// docs/accuracy.md.
//
//   build/make_accuracy_table docs/accuracy.md
//
// Both engines are compared as the program keeps their results: positions
// floored to hundredths.
// The page depends only on the two engines (and on whether the Swiss
// Ephemeris finds its files), so running it again gives the same page.
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/calendar.h"
#include "engine/derived.h"
#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/positions.h"
#include "engine/precise.h"
#include "engine/sidereal.h"
#include "persons/record.h"
#include "screen/format.h"
#include "tables/moon_phases.h"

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

double minutes_between(double a, double b) {
    return std::fabs(a - b) * 1440.0;
}

std::string iso_of(double julian_day) {
    std::int16_t m = 0, d = 0, y = 0;
    calendar_date(std::floor(julian_day - 0.5) + 0.5, m, d, y);
    return iso(m, d, y);
}

// The classic methods' events against the precise engine's exact ones.
std::string events_section() {
    std::string text = "\n## Events\n\nThe classic engine's events come from its own methods "
                       "(three rounds of interpolation for a solar return, the mean lunation with "
                       "periodic terms for the phases, the mean syzygies that pass a shadow test "
                       "for the eclipses); the precise engine finds them exactly: a solar return "
                       "by root search on the library's Sun to within 0.01 s, each phase by root "
                       "search of the Moon's elongation to within 0.1 s, the eclipses from the "
                       "library's own searches, at greatest eclipse. Differences of the classic "
                       "events from the precise ones:\n\n";

    // Solar returns: 300 births and return years from a fixed sequence.
    std::vector<float> returns;
    unsigned state = 29;
    auto next = [&state](int range) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<unsigned>(range));
    };
    for (int n = 0; n < 300; ++n) {
        PersonRecord natal = BlankRecord;
        natal.Year = static_cast<std::int16_t>(kFirstSoundYear + next(kLastSoundYear - kFirstSoundYear));
        natal.Month = static_cast<std::int16_t>(1 + next(12));
        natal.Day = static_cast<std::int16_t>(1 + next(28));
        natal.Hour = static_cast<float>(next(24 * 60)) / 60.0f;
        natal.Latitude = static_cast<float>(next(120) - 60);
        const int year = kFirstSoundYear + next(kLastSoundYear - kFirstSoundYear + 1);
        double moment[2] = {};
        for (int e = 0; e < 2; ++e) {
            position_engine = e == 0 ? PositionEngine::kClassic : PositionEngine::kPrecise;
            ActiveRecord = natal;
            compute_chart_positions();
            const float sun = ActivePositions.BodyLongitude[kSun];
            ActiveRecord.Year = static_cast<std::int16_t>(year);
            compute_solar_return_positions(natal, sun);
            moment[e] = universal_julian_day(ActiveRecord.Month, ActiveRecord.Day, ActiveRecord.Year,
                                             ActiveRecord.Hour + ActiveRecord.TimeZone);
        }
        returns.push_back(static_cast<float>(minutes_between(moment[0], moment[1])));
    }

    // Phases: every phase from 1900 to 2100 once, in the list of its own year.
    std::vector<float> phases;
    struct Row {
        double moment;
        bool solar;
    };
    std::vector<Row> classic_rows, precise_rows;
    for (int year = 1900; year <= 2100; ++year) {
        position_engine = PositionEngine::kClassic;
        const MoonPhaseList classic = moon_phase_list_of(year);
        const MoonPhaseList following = moon_phase_list_of(year + 1);
        const EclipseList classic_eclipses = eclipses_of(year);
        position_engine = PositionEngine::kPrecise;
        const MoonPhaseList precise = moon_phase_list_of(year);
        const EclipseList precise_eclipses = eclipses_of(year);
        const double next_first = following.entry[1].julian_day + following.entry[1].universal_hour / 24.0;
        for (int i = 1; i <= classic.count; ++i) {
            const double c = classic.entry[i].julian_day + classic.entry[i].universal_hour / 24.0;
            const double p = precise.entry[i].julian_day + precise.entry[i].universal_hour / 24.0;
            if (year < 2100 && c >= next_first - 0.5) break;
            phases.push_back(static_cast<float>(minutes_between(c, p)));
        }
        for (int i = 0; i < classic_eclipses.count; ++i)
            classic_rows.push_back({classic_eclipses.entry[i].moment, classic_eclipses.entry[i].solar});
        for (int i = 0; i < precise_eclipses.count; ++i)
            precise_rows.push_back({precise_eclipses.entry[i].moment, precise_eclipses.entry[i].solar});
    }
    position_engine = PositionEngine::kClassic;
    // Each list's last weeks are the next year's first: each eclipse once.
    auto once = [](std::vector<Row>& rows) {
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.moment < b.moment; });
        rows.erase(std::unique(rows.begin(), rows.end(),
                               [](const Row& a, const Row& b) { return std::fabs(a.moment - b.moment) < 1; }),
                   rows.end());
    };
    once(classic_rows);
    once(precise_rows);
    auto unmatched = [](const std::vector<Row>& rows, const std::vector<Row>& against) {
        std::string list;
        for (const Row& r : rows) {
            bool found = false;
            for (const Row& a : against) found = found || (a.solar == r.solar && std::fabs(a.moment - r.moment) < 1);
            if (!found) list += (list.empty() ? "" : ", ") + iso_of(r.moment) + (r.solar ? " (solar)" : " (lunar)");
        }
        return list.empty() ? std::string("none") : list;
    };
    std::vector<float> eclipse_minutes;
    for (const Row& r : classic_rows)
        for (const Row& p : precise_rows)
            if (p.solar == r.solar && std::fabs(p.moment - r.moment) < 1)
                eclipse_minutes.push_back(static_cast<float>(minutes_between(p.moment, r.moment)));

    text += "| Event | Count | Largest (minutes) | Median (minutes) |\n|---|---:|---:|---:|\n";
    auto row = [&text](const std::string& name, const std::vector<float>& v) {
        text += "| " + name + " | " + std::to_string(v.size()) + " | " +
                fixed(*std::max_element(v.begin(), v.end()), 1) + " | " + fixed(median(v), 1) + " |\n";
    };
    row("solar returns, " + std::to_string(kFirstSoundYear) + "-" + std::to_string(kLastSoundYear), returns);
    row("moon phases, 1900-2100", phases);
    row("eclipses listed by both, 1900-2100 (syzygy against greatest eclipse)", eclipse_minutes);
    text += "\nFrom 1900 to 2100 the precise engine lists " + std::to_string(precise_rows.size()) +
            " eclipses and the classic rule " + std::to_string(classic_rows.size()) +
            ". Listed by the classic rule but no eclipse: " + unmatched(classic_rows, precise_rows) +
            ". Real eclipses the classic rule misses: " + unmatched(precise_rows, classic_rows) +
            ".\n\nIn both engines a phase or an eclipse has one moment whichever year's list "
            "shows it: a list's last weeks, past the next year's first new moon, are computed from "
            "that year's lunation.\n";
    return text;
}

// 2,000 charts from 1800 to 2100 at latitudes from 60S to 60N, at hours and
// longitudes that wander.
std::vector<PersonRecord> house_charts() {
    std::vector<PersonRecord> charts;
    for (int i = 0; i < 2000; ++i) {
        PersonRecord r = BlankRecord;
        calendar_date(julian_day(1, 1, kFirstSoundYear) + i * 54.7, r.Month, r.Day, r.Year);
        r.Hour = static_cast<float>((i * 7) % 24) + 0.37f;
        r.Latitude = static_cast<float>((i * 37) % 121 - 60);
        r.Longitude = static_cast<float>((i * 71) % 360 - 180);
        charts.push_back(r);
    }
    return charts;
}

// The largest difference of any cusp, classic against precise, in degrees.
double worst_cusp(HouseSystem system, Zodiac zodiac, const std::vector<PersonRecord>& charts) {
    house_system = system;
    chart_zodiac = zodiac;
    double worst = 0;
    for (const PersonRecord& r : charts) {
        position_engine = PositionEngine::kClassic;
        compute_houses(r, r.Hour);
        const PositionSet classic = ActivePositions;
        position_engine = PositionEngine::kPrecise;
        compute_houses(r, r.Hour);
        // Whole Sign cusps jump a sign with the Ascendant: its Ascendant stands for them.
        const bool steps = system == HouseSystem::kWholeSign;
        for (int h = 1; h <= 12; ++h)
            worst = std::max(worst, std::fabs(std::remainder(
                                        steps ? classic.Ascendant - ActivePositions.Ascendant
                                              : classic.Cusp[h] - ActivePositions.Cusp[h],
                                        360.0)));
    }
    house_system = HouseSystem::kPlacidus;
    chart_zodiac = Zodiac::kTropical;
    position_engine = PositionEngine::kClassic;
    return worst;
}

std::string houses_and_zodiacs() {
    const std::vector<PersonRecord> charts = house_charts();
    const HouseSystem systems[] = {HouseSystem::kPlacidus,      HouseSystem::kKoch,
                                   HouseSystem::kRegiomontanus, HouseSystem::kCampanus,
                                   HouseSystem::kEqual,         HouseSystem::kWholeSign,
                                   HouseSystem::kPorphyry};
    const Zodiac zodiacs[] = {Zodiac::kTropical, Zodiac::kLahiri, Zodiac::kFaganBradley};
    std::string page = "\n## House systems and zodiacs\n\n";
    page +=
        "The houses are the program's own in both engines, computed from the engine's "
        "sidereal time and obliquity. With the precise engine every cusp of every system "
        "is the Swiss Ephemeris's (`swe_houses_ex`) to within 0.01 degrees, the display's "
        "flooring, and with the classic engine's sidereal time and obliquity to within "
        "the same (tests/engine/house_systems_test.cpp, 200 random charts). What the "
        "classic sidereal time and obliquity differ by (the table above) moves the cusps "
        "further; the largest difference of any cusp, classic against precise, on " +
        std::to_string(charts.size()) +
        " charts from 1800 to 2100 between 60S and 60N, in degrees (for Whole "
        "Sign, of the Ascendant, since its cusps step by a sign):\n\n";
    page += "| Houses | tropical | Lahiri | Fagan-Bradley |\n|---|---:|---:|---:|\n";
    for (HouseSystem system : systems) {
        page += std::string("| ") + house_system_display_name(system) + " |";
        for (Zodiac zodiac : zodiacs)
            page += " " + fixed(worst_cusp(system, zodiac, charts), 3) + " |";
        page += "\n";
    }
    page +=
        "\nThe tests hold every classic cusp within 0.025 degrees of the library's for "
        "its own moment.\n";
    page +=
        "\nBeyond the polar circles Koch, like Placidus, has no cusps: the charts say "
        "\"Houses not converged\" and show Porphyry's cusps in their place.\n\n";
    page +=
        "A sidereal longitude is the tropical one less the ayanamsa of the moment. The "
        "precise engine takes the library's (its sidereal modes, with nutation, as its "
        "apparent positions have it); the classic engine a formula of our own: the "
        "zodiac's value at its epoch carried by the general precession in longitude "
        "(IAU 2006). Largest difference of that formula from the library's mean ayanamsa "
        "(`swe_get_ayanamsa_ex_ut` with `SEFLG_NONUT`) and from its true one, 1800 to "
        "2100, in seconds of arc:\n\n";
    page += "| Zodiac | against the mean | against the true |\n|---|---:|---:|\n";
    for (Zodiac zodiac : {Zodiac::kLahiri, Zodiac::kFaganBradley}) {
        swe_set_sid_mode(zodiac == Zodiac::kLahiri ? SE_SIDM_LAHIRI : SE_SIDM_FAGAN_BRADLEY, 0, 0);
        double mean_worst = 0, true_worst = 0;
        for (double jd = julian_day(1, 1, kFirstSoundYear);
             jd < julian_day(1, 1, kLastSoundYear + 1); jd += 1.0) {
            double mean = 0;
            char error[AS_MAXCH];
            swe_get_ayanamsa_ex_ut(jd, SEFLG_SWIEPH | SEFLG_NONUT, &mean, error);
            const double ours = classic_ayanamsa(zodiac, jd);
            mean_worst = std::max(mean_worst, std::fabs(ours - mean) * 3600.0);
            true_worst =
                std::max(true_worst, std::fabs(ours - precise_ayanamsa(zodiac, jd)) * 3600.0);
        }
        page += std::string("| ") + zodiac_display_name(zodiac) + " | " + fixed(mean_worst, 2) +
                " | " + fixed(true_worst, 2) + " |\n";
    }
    page +=
        "\nClassic sidereal bodies are the theory's floored longitudes less the ayanamsa, "
        "floored again, so they may lie up to 0.01 degrees lower than the table of "
        "longitudes above says.\n";
    return page;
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
    long sound_days = 0, node_backwards = 0;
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
            // The classic node has no mark at all; its line is written apart.
            const bool differ = s != kNode && classic.RetroMark[s] != precise.RetroMark[s];
            if (s == kNode && sound) {
                ++sound_days;
                node_backwards += precise.RetroMark[s] == 'r';
            }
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
    page += "\nThe Sun and the Moon never differ (no mark, or never retrograde). The node's marks "
            "differ on every day the true node moves backwards: the classic mean node has no "
            "mark, while the precise engine marks the true node \"r\" from its real daily motion, "
            "which from " + std::to_string(kFirstSoundYear) + " to " + std::to_string(kLastSoundYear) +
            " is backwards on " + std::to_string(node_backwards) + " of " +
            std::to_string(sound_days) + " days (" +
            fixed(100.0 * static_cast<double>(node_backwards) / static_cast<double>(sound_days), 1) +
            "%).\n\n";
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
    page += houses_and_zodiacs();

    page += events_section();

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
