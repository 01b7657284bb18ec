// Chart header, data block and active window data.
#include "tables/header.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/calendar.h"
#include "engine/exchange.h"
#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/precise.h"
#include "engine/sidereal.h"
#include "persons/city_zones.h"
#include "persons/frames.h"
#include "persons/record.h"
#include "screen/dialogs.h"
#include "screen/format.h"
#include "screen/screen.h"
#include "screen/text.h"

namespace {

struct HoursMinutesSeconds {
    int h, m, s;
};

// Truncated, not rounded: the sidereal clock shows the second it is in.
HoursMinutesSeconds sidereal_clock() {
    float hours = SiderealTimeHours;
    float whole = std::trunc(hours);
    float minutes = (hours - whole) * 60;
    float whole_minutes = std::trunc(minutes);
    float seconds = (minutes - whole_minutes) * 60;
    return {static_cast<int>(whole), static_cast<int>(whole_minutes),
            static_cast<int>(std::trunc(seconds))};
}

std::string sidereal_text() {
    HoursMinutesSeconds t = sidereal_clock();
    return number_text(t.h) + ":" + std::to_string(t.m) + "'" + std::to_string(t.s);
}

double record_julian_day() {
    return julian_day(ActiveRecord.Month, ActiveRecord.Day, ActiveRecord.Year);
}

// A line of blanks with texts written over it at 1-based positions; a text
// never lengthens the line.
std::string columns_line(int width, const std::vector<std::pair<int, std::string>>& texts) {
    std::string line(static_cast<std::size_t>(width), ' ');
    for (const auto& [position, text] : texts) {
        std::size_t at = static_cast<std::size_t>(position - 1);
        if (at >= line.size()) continue;
        line.replace(at, std::min(text.size(), line.size() - at), text, 0,
                     std::min(text.size(), line.size() - at));
    }
    return line;
}

// The house system and zodiac when they are not the default ones, as much
// of them as fits between the other notes.
std::string choice_note(bool unsolved, bool precise) {
    const bool houses = house_system != HouseSystem::kPlacidus;
    const bool sidereal = chart_zodiac != Zodiac::kTropical;
    const std::string system = houses ? house_system_display_name(house_system) : "";
    const std::string zodiac = zodiac_display_name(chart_zodiac);
    const std::string short_zodiac = !sidereal                         ? ""
                                     : chart_zodiac == Zodiac::kLahiri ? "Lah."
                                                                       : "F-B";
    const int room = ((precise ? 568 : 632) - (unsolved ? 536 : 368)) / 8;
    const std::string joint = houses && sidereal ? " " : "";
    for (const std::string& text : {system + joint + zodiac, system + joint + short_zodiac, system})
        if (static_cast<int>(text.size()) <= room) return text;
    return "";
}

// Right of the footer, where no other drawing goes: what the user must know
// about the figures on screen. Erased only when something was written, so the
// bar stays as it always was otherwise.
void draw_status_notes() {
    static bool written = false;
    if (written) fill_box(360, 471, 634, 479, kBlue);
    const bool unsolved = !houses_converged;
    const bool precise = position_engine == PositionEngine::kPrecise;
    if (unsolved) draw_rom_text(368, 472, "Houses not converged", kLightRed, 8);
    if (precise) draw_rom_text(576, 472, "Precise", kWhite, 8);
    const std::string choice = choice_note(unsolved, precise);
    if (!choice.empty())
        draw_rom_text((precise ? 568 : 632) - 8 * static_cast<int>(choice.size()), 472, choice,
                      kWhite, 8);
    written = unsolved || precise || !choice.empty();
}

}  // namespace

std::string moment_text() {
    return date_text(ActiveRecord.Month, ActiveRecord.Day, ActiveRecord.Year) + " " +
           format_deg_min(ActiveRecord.Hour, ":");
}

void chart_header() {
    draw_box(0, 0, 639, 480, kGreen);
    draw_rom_text(5, 472, stored_text(kFooterText), kYellow, 8);
    draw_status_notes();
    draw_rom_text(8, 8, field_text(ActiveRecord.Name) + "'s " + chart_kind_text(chart_kind), kCyan, 8);
    draw_font_text(8, 32, std::string(40, ' '), kBlack, kBlack);
    if (chart_kind == ChartKind::kDirections) {
        // Hours and minutes truncated like the seconds after them: the D.MM
        // form rounds the minute up from 49.5 seconds on, which would show
        // 6:39:52 as 6:40'52''.
        HoursMinutesSeconds t = sidereal_clock();
        std::string clock = std::to_string(t.h) + ":" + (t.m < 10 ? "0" : "") +
                            std::to_string(t.m) + "'";
        clock.insert(0, clock.size() < 7 ? 7 - clock.size() : 0, ' ');
        // "Sideral" (here and below) is the system's own text, spelt as it spells it.
        draw_rom_text(8, 24, "Sideral Time  " + clock + std::to_string(t.s) + "''", kCyan, 8);
    } else {
        draw_rom_text(8, 24, moment_text(), kCyan, 8);
        draw_rom_text(8, 32, field_text(ActiveRecord.City) + " " + field_text(ActiveRecord.State),
                      kCyan, 8);
    }
}

void frame_data_block(int level) {
    draw_rom_text(16, 16, chart_kind_text(chart_kind), kCyan, 8);
    draw_rom_text(16, 32, field_text(ActiveRecord.Name), kCyan, 8);
    if (level >= 1) draw_rom_text(16, 48, moment_text(), kCyan, 8);
    if (level >= 2) {
        const PersonRecord& r = ActiveRecord;
        print_at(field_text(r.City), 9, 3, kCyan);
        print_at(field_text(r.State), 11, 3, kCyan);
        print_at(columns_line(30, {{1, "Latitude"},
                                   {12, format_deg_min(std::fabs(r.Latitude), "\xF8")},
                                   {22, r.Latitude < 0 ? "South" : "North"}}),
                 14, 3, kCyan);
        print_at(columns_line(30, {{1, "Longitude"},
                                   {12, format_deg_min(std::fabs(r.Longitude), "\xF8")},
                                   {22, r.Longitude < 0 ? "East" : "West"}}),
                 16, 3, kCyan);
        print_at(columns_line(30, {{1, "Time zone"},
                                   {12, zone_seconds(r.TimeZone) % 60 != 0
                                            ? " " + zone_clock_text(r.TimeZone)
                                            : format_deg_min(std::fabs(r.TimeZone), ":")},
                                   {22, r.TimeZone < 0 ? "East" : "West"}}),
                 18, 3, kCyan);
    }
    if (level >= 3) {
        print_at(columns_line(30, {{1, "Julian Day"}, {12, number_text(record_julian_day())}}), 20,
                 3, kCyan);
        print_at("Sideral Time " + sidereal_text(), 22, 3, kCyan);
    }
}

std::vector<std::string> active_window_lines() {
    const PersonRecord& r = ActiveRecord;
    return {
        chart_kind_text(chart_kind),
        field_text(r.Name),
        moment_text(),
        field_text(r.City),
        field_text(r.State),
        "Latitude  Longitude  Time Zone",
        trim_blanks(format_angle_letter(r.Latitude, "N", "S")) + "     " +
            trim_blanks(format_angle_letter(r.Longitude, "W", "E")) + "     " +
            trim_blanks(number_text(r.TimeZone)),
        "",
        "Sideral Time = h " + sidereal_text() + "''",
        "Julian day  =   " + number_text(record_julian_day()),
        "",
        "          hit any key",
    };
}

void active_window_data() {
    ChartKindExchange exchange;
    std::vector<std::string> lines = active_window_lines();
    show_text_box(lines);
}
