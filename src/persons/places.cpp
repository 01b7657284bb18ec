// The place menu and the coordinates form.
#include "persons/places.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/angles.h"
#include "engine/exchange.h"
#include "persons/city_bank.h"
#include "persons/city_browser.h"
#include "persons/city_lookup.h"
#include "persons/city_zones.h"
#include "persons/entry.h"
#include "persons/frames.h"
#include "persons/record.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "screen/dialogs.h"
#include "screen/editors.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/text.h"

namespace {

constexpr long kWorldMapSize = 153600;

// The map area and its frame in minutes of arc, East and North positive.
constexpr int kMapRight = 638, kMapBottom = 450;
constexpr float kMapHalfWidth = 10800, kMapHalfHeight = 5400;

void set_map_frame() {
    set_viewport(0, 0, kMapRight, kMapBottom);
    set_world_window(-kMapHalfWidth, -kMapHalfHeight, kMapHalfWidth, kMapHalfHeight);
}

void reset_map_frame() {
    reset_viewport();
    reset_world_window();
}

// The zone of a point x minutes East: whole degrees, then whole 15-degree
// steps, both toward zero, one more East of Greenwich.
int map_zone(long x_minutes, float map_longitude) {
    const long degrees = x_minutes / 60;
    return static_cast<int>(degrees / 15) + (map_longitude > 0 ? 1 : 0);
}

// The status line under the map, as the map shows the point (East positive).
void show_map_point(float latitude, float map_longitude, int zone, int colour) {
    const float values[3] = {decimal_to_dmmss(latitude), decimal_to_dmmss(map_longitude),
                             static_cast<float>(zone)};
    print_at(format_numbers("Lat +##.##_'  Long +###.##_'  Time Zone +### ", values, 3), 58, 1,
             colour);
}

MapPick taken(float latitude, float map_longitude, int zone) {
    return {true, latitude, -map_longitude, static_cast<float>(-zone)};
}

int pixel(float v) {
    return static_cast<int>(std::lround(v));
}

// The keyboard cursor: a circle of 3 degrees on a black square of 361
// minutes, put by exclusive-or with its lower-left corner at (cx, cy).
MapPick pick_by_keys() {
    const int x1 = pixel(world_to_view_x(-180)), y1 = pixel(world_to_view_y(181));
    const int x2 = pixel(world_to_view_x(181)), y2 = pixel(world_to_view_y(-180));
    const Image under = save_rect(x1, y1, x2, y2);
    fill_box(x1, y1, x2, y2, kBlack);
    draw_circle(world_to_view_x(0), world_to_view_y(0), world_to_view_length(180), kWhite);
    const Image cursor = save_rect(x1, y1, x2, y2);
    put_image(x1, y1, under, PutMode::Copy);

    long cx = -180, cy = -180;
    auto toggle_cursor = [&] {
        put_image(pixel(world_to_view_x(static_cast<float>(cx))),
                  pixel(world_to_view_y(static_cast<float>(cy + 361))), cursor, PutMode::Xor);
    };
    auto point_longitude = [&] { return static_cast<float>(cx + 180) / 60; };
    auto point_latitude = [&] { return static_cast<float>(cy + 180) / 60; };
    toggle_cursor();
    const int colour = text_colour();
    for (;;) {
        show_map_point(point_latitude(), point_longitude(), map_zone(cx + 180, point_longitude()),
                       colour);
        int code = 0;
        while (code == 0) code = read_key_code();
        if (code == kKeyEnter)
            return taken(point_latitude(), point_longitude(), map_zone(cx + 180, point_longitude()));
        if (code == kKeyEsc) return {};
        if (code == kKeyF1) {
            reset_map_frame();
            show_help(kHelpWorldMapKeys);
            set_map_frame();
            continue;
        }
        toggle_cursor();
        switch (code) {
        case kKeyUp: cy += 60; break;
        case kKeyDown: cy -= 60; break;
        case kKeyPgUp: cy += 900; break;
        case kKeyPgDn: cy -= 900; break;
        case kKeyRight: cx += 60; break;
        case kKeyLeft: cx -= 60; break;
        case kKeyTab: cx += 900; break;
        case kKeyShiftTab: cx -= 900; break;
        default: break;
        }
        cx = std::clamp(cx, -10500L, 10500L);
        cy = std::clamp(cy, -4200L, 4200L);
        toggle_cursor();
    }
}

MapPick pick_by_mouse() {
    mouse_set_x_range(0, kMapRight);
    mouse_set_y_range(0, kMapBottom);
    mouse_show();
    MapPick result;
    bool shown = false;
    int last_x = 0, last_y = 0;
    for (;;) {
        mouse_read();
        const int code = read_key_code();
        const float x = -kMapHalfWidth + static_cast<float>(mouse_x) * (2 * kMapHalfWidth) / kMapRight;
        const float y = kMapHalfHeight - static_cast<float>(mouse_y) * (2 * kMapHalfHeight) / kMapBottom;
        const float latitude = y / 60;
        const float map_longitude = x / 60;
        const int zone = map_zone(std::lround(x), map_longitude);
        if (!shown || mouse_x != last_x || mouse_y != last_y) {
            mouse_hide();
            show_map_point(latitude, map_longitude, zone, kWhite);
            mouse_show();
            shown = true;
            last_x = mouse_x;
            last_y = mouse_y;
        }
        if (code == kKeyF1) {
            mouse_hide();
            reset_map_frame();
            show_help(kHelpWorldMapMouse);
            mouse_show();
            set_map_frame();
            continue;
        }
        if (mouse_buttons != 0 || code == kKeyEnter || code == kKeyEsc) {
            if (mouse_buttons == 1 || (mouse_buttons == 0 && code == kKeyEnter))
                result = taken(latitude, map_longitude, zone);
            break;
        }
    }
    // The press that picked is let go here, so it cannot act on the form;
    // the pointer gets the whole screen back for the menu.
    while (mouse_buttons != 0) mouse_read();
    mouse_hide();
    mouse_set_x_range(0, kScreenWidth - 1);
    mouse_set_y_range(0, kScreenHeight - 1);
    return result;
}

// The map file as the start-up check wants it; otherwise the error is shown
// and the place menu comes back.
bool world_map_usable(const std::string& name) {
    File file;
    if (!open_file(file, name, FileMode::ReadOnly)) return false;
    const long length = file_length(file);
    file_close(file);
    if (length == kWorldMapSize) return true;
    show_message(name + (length <= 0 ? " :" + error_text(kFileNotFound) : error_text(101)), kMessageBox, 0);
    return false;
}

void draw_place_menu() {
    draw_entry_screen();
    fill_box(1, 201, 293, 359, kBlack);
    draw_box(0, 200, 294, 360, kBlue);
    fill_box(1, 379, 293, 463, kBlack);
    draw_font_text(16, 224, chart_kind_text(chart_kind) + " place", kCyan, kBlack);
    draw_font_text(24, 248, "1 = COORDINATES" + std::string(18, ' '), kCyan, kBlack);
    draw_font_text(24, 264, "2 = CITY NAME " + std::string(18, ' '), kCyan, kBlack);
    draw_font_text(24, 280, "3 = WORLD MAP " + std::string(18, ' '), kCyan, kBlack);
    draw_font_text(24, 304, "select 1, 2  or  3 ? " + std::string(12, ' '), kCyan, kBlack);
    draw_font_text(8, 392, "F1 HELP", kCyan, kBlack);
}

}  // namespace

bool enter_coordinates(const std::string& title) {
    PersonRecord& r = ActiveRecord;
    draw_box(0, 361, 294, 360, kBlack);
    draw_font_text(8, 398, "F1 HELP", kCyan, kBlack);
    draw_font_text(8, 414, "F2 Calendar", kCyan, kBlack);
    const std::vector<std::string> labels = {"City  ", "State ", "Latitude  ", "Longitude ",
                                             "Time Zone "};
    auto shown = [&](float value) {
        return r.Latitude != 0 ? trim_blanks(format_deg_min(value, ".")) : std::string();
    };
    const std::string zone_shown = shown(r.TimeZone);
    std::vector<std::string> values = {
        field_value("", 28), field_value("", 28), field_value(shown(r.Latitude), 6),
        field_value(shown(r.Longitude), 7), field_value(zone_shown, 6)};
    if (!edit_form(0, title, "", labels, values, kBlue, kHelpCoordinates)) return false;
    // A number no float32 holds keeps the field's old value instead of
    // turning into infinity.
    // Taken and given back by value: the record's fields are unaligned.
    auto typed_or_old = [](const std::string& text, float old) {
        float typed = 0;
        if (form_float(text, typed) && std::isfinite(dmm_to_decimal(typed)))
            return dmm_to_decimal(typed);
        return old;
    };
    const float latitude = typed_or_old(values[2], r.Latitude);
    const float longitude = typed_or_old(values[3], r.Longitude);
    // A zone left as shown keeps its seconds (local mean time, or a zone
    // taken from tzdata), which the D.MM field cannot show.
    const float zone = zone_shown.empty() || trim_blanks(values[4]) != zone_shown
                           ? typed_or_old(values[4], r.TimeZone)
                           : float{r.TimeZone};
    fill_box(2, 379, 293, 463, kBlack);
    // What no place can be is refused, so DEFAULT.DTA never holds a place its
    // reader would not take back.
    if (!is_earth_place(latitude, longitude, zone)) {
        show_message(place_refusal(values, latitude, longitude), kMessageBox, 0);
        return false;
    }
    set_text_field(r.City, values[0]);
    set_text_field(r.State, values[1]);
    r.Latitude = latitude;
    r.Longitude = longitude;
    r.TimeZone = zone;
    return true;
}

MapPick pick_on_world_map() {
    fill_box(0, 0, 639, 470, kBlack);
    reset_map_frame();
    MapPick result;
    const std::string name = stored_text(kWorldMapFile);
    if (world_map_usable(name) && draw_raw_picture(name, false)) {
        draw_rom_text(400, 458, "F1 HELP", kWhite, 8);
        mouse_reset();
        set_map_frame();
        result = mouse_present ? pick_by_mouse() : pick_by_keys();
    }
    reset_map_frame();
    fill_box(0, 0, 639, 470, kBlack);
    fill_box(0, 470, 640, 480, kBlue);
    draw_rom_text(5, 472, stored_text(kFooterText), kYellow, 8);
    return result;
}

namespace {

// A city of the bank this close to a point picked on the map offers its zone.
constexpr double kNearCityKilometres = 50;

// "2:00 East", "0:19:23 East": a zone as the question says it, west positive.
std::string zone_words(float hours_west) {
    return zone_clock_text(hours_west) + (hours_west > 0 ? " West" : " East");
}

// "2:30": the record's clock time.
std::string clock_words(float hour) {
    const int minutes = static_cast<int>(std::lround(hour * 60.0f));
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", minutes / 60, minutes % 60);
    return text;
}

// " Paris, 14 July 1990: summer time, zone 2:00 East. Use it (Y/N)? ", the
// place cut so that the question fits the screen.
std::string zone_question(std::string place, const ZoneOffset& z) {
    const PersonRecord& r = ActiveRecord;
    std::string what;
    switch (z.kind) {
    case LocalTime::BeforeRecords: what = "local mean time"; break;
    case LocalTime::Skipped: what = clock_words(r.Hour) + " was skipped"; break;
    case LocalTime::Repeated: what = clock_words(r.Hour) + " came twice"; break;
    default: what = z.summer_time ? "summer time" : "standard time"; break;
    }
    const std::string rest = ", " + std::to_string(r.Day) + " " + month_name(r.Month) + " " +
                             std::to_string(r.Year) + ": " + what + ", zone " +
                             zone_words(z.hours_west) + ". Use it (Y/N)? ";
    constexpr std::size_t kWidest = 76;
    if (1 + place.size() + rest.size() > kWidest)
        place.resize(kWidest > rest.size() + 1 ? kWidest - rest.size() - 1 : 0);
    return " " + place + rest;
}

enum class ZoneAnswer { Taken, Kept, Back };

// Y takes the zone in force, N keeps the record's, Esc goes back to the
// place menu, F1 explains and asks again.
ZoneAnswer ask_zone(const std::string& place, const ZoneOffset& z) {
    const std::string question = zone_question(place, z);
    for (;;) {
        const int key = ask_key(question, {'Y', 'N', kKeyEsc, kKeyF1});
        if (key == kKeyF1) {
            show_help(kHelpZoneInForce);
        } else if (key == 'Y') {
            ActiveRecord.TimeZone = z.hours_west;
            return ZoneAnswer::Taken;
        } else {
            return key == 'N' ? ZoneAnswer::Kept : ZoneAnswer::Back;
        }
    }
}

bool offers_zone(const ZoneOffset& z) {
    return z.kind == LocalTime::Unique || z.kind == LocalTime::BeforeRecords ||
           z.kind == LocalTime::Skipped || z.kind == LocalTime::Repeated;
}

// A city's bank zone is its standard time; the zone really in force on the
// record's date may differ (summer time, local mean time before the zone's
// first rule, or a standard time since changed), and the user is asked. A
// zone file that is missing or damaged is said so, and the bank's zone kept.
ZoneAnswer offer_zone_in_force() {
    std::string zone_name;
    const ZoneOffset z = record_zone_offset(ActiveRecord, zone_name);
    if (const std::string problem = zone_file_problem(zone_name, z.kind); !problem.empty()) {
        show_message(" " + problem + ": the city bank's zone is kept ", kMessageBox, 0);
        return ZoneAnswer::Kept;
    }
    if (!offers_zone(z)) return ZoneAnswer::Kept;
    if (z.kind == LocalTime::Unique &&
        zone_seconds(z.hours_west) == zone_seconds(ActiveRecord.TimeZone))
        return ZoneAnswer::Kept;
    return ask_zone(trim_blanks(field_text(ActiveRecord.City)), z);
}

// After a map pick, a city of the bank near the point offers its zone in
// force on the birth date in place of the map's rounded one.
ZoneAnswer offer_near_city_zone() {
    BankCity city;
    if (!nearest_city("World.Fil", ActiveRecord.Latitude, ActiveRecord.Longitude,
                      kNearCityKilometres, city))
        return ZoneAnswer::Kept;
    PersonRecord at_city = ActiveRecord;
    set_text_field(at_city.City, city.city);
    set_text_field(at_city.State, city.state);
    at_city.Longitude = city.longitude;
    std::string zone_name;
    const ZoneOffset z = record_zone_offset(at_city, zone_name);
    if (!offers_zone(z)) return ZoneAnswer::Kept;
    return ask_zone(city.city, z);
}

}  // namespace

bool choose_place() {
    draw_place_menu();
    bool stored = false;
    for (bool done = false; !done;) {
        switch (wait_key()) {
        case '1':
            draw_entry_screen();
            if (enter_coordinates(chart_kind_text(chart_kind))) {
                stored = done = true;
            } else {
                draw_place_menu();
            }
            break;
        case '3': {
            const MapPick pick = pick_on_world_map();
            fill_box(330, 471, 639, 480, kBlue);
            if (pick.picked) {
                draw_entry_screen();
                const PersonRecord before = ActiveRecord;
                ActiveRecord.Latitude = pick.latitude;
                ActiveRecord.Longitude = pick.longitude;
                ActiveRecord.TimeZone = pick.time_zone;
                if (offer_near_city_zone() == ZoneAnswer::Back) {
                    ActiveRecord = before;
                    fill_box(330, 471, 639, 480, kBlue);
                    draw_place_menu();
                    break;
                }
                if (enter_coordinates(chart_kind_text(chart_kind))) {
                    stored = done = true;
                    break;
                }
                fill_box(330, 471, 639, 480, kBlue);
            }
            draw_place_menu();
            break;
        }
        case '2':
            draw_entry_screen();
            if (browse_city_bank()) {
                if (chart_kind != ChartKind::kRadix || offer_zone_in_force() != ZoneAnswer::Back) {
                    stored = done = true;
                    break;
                }
                draw_entry_screen();
                draw_place_menu();
            } else {
                draw_place_menu();
            }
            break;
        case kKeyF1:
            show_help(kHelpPlace);
            break;
        case kKeyEsc:
            done = true;
            break;
        default:
            break;
        }
    }
    draw_entry_screen();
    return stored;
}
