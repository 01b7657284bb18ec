// The settings file DEFAULT.DTA.
#include "persons/settings.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/angles.h"
#include "engine/houses.h"
#include "engine/positions.h"
#include "persons/options.h"
#include "persons/record.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "screen/dialogs.h"
#include "screen/format.h"

namespace {

// The name it gets when it has to be created; an existing file keeps its own.
const char* const settings_name = "DEFAULT.DTA";
// Thirteen short lines; a file a thousand times that size is no settings file.
constexpr long kSettingsCap = 64 * 1024;

// A float32 setting: values beyond float32 keep the old one. The record's
// fields are packed, so they are passed and assigned by value, never bound.
float float_setting(const std::string& text, float old) {
    double value;
    if (!leading_number(text, value)) return old;
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) return old;
    return static_cast<float>(value);
}

// An int16 setting, rounded to the nearest, halves to even; values that do
// not fit keep the old one instead of wrapping.
std::int16_t int16_setting(const std::string& text, std::int16_t old) {
    double value;
    if (!leading_number(text, value)) return old;
    double rounded = std::nearbyint(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) return old;
    return static_cast<std::int16_t>(rounded);
}

// A zone of more than a day either way is no zone: with it every position
// would be lost, so the zone keeps what it had (the built-in 0). Likewise a
// latitude past a pole or a longitude past the date line: the forms take
// none, so the file holds one only when edited by hand.
float bounded_setting(const std::string& text, float old, float limit) {
    const float value = float_setting(text, old);
    return std::fabs(dmm_to_decimal(value)) <= limit ? value : old;
}

void apply_setting(const std::string& key, const std::string& value) {
    PersonRecord& r = ActiveRecord;
    if (key == "NAME")
        set_text_field(r.Name, value);
    else if (key == "CITY")
        set_text_field(r.City, value);
    else if (key == "STATE")
        set_text_field(r.State, value);
    else if (key == "LATITUDE")
        r.Latitude = bounded_setting(value, r.Latitude, 90.0f);
    else if (key == "LONGITUDE")
        r.Longitude = bounded_setting(value, r.Longitude, 180.0f);
    else if (key == "TIME ZONE")
        r.TimeZone = bounded_setting(value, r.TimeZone, 24.0f);
    else if (key == "MONTH")
        r.Month = int16_setting(value, r.Month);
    else if (key == "DAY")
        r.Day = int16_setting(value, r.Day);
    else if (key == "YEAR")
        r.Year = int16_setting(value, r.Year);
    else if (key == "HOUR")
        r.Hour = float_setting(value, r.Hour);
    else if (key == "RADIX_ASPECTS_ORBIT")
        RadixAspectsOrbit = int16_setting(value, RadixAspectsOrbit);
    else if (key == "DIRECTION_ASPECTS_ORBIT")
        DirectionAspectsOrbit = int16_setting(value, DirectionAspectsOrbit);
    else if (key == "PROGRESS_ASPECTS_ORBIT")
        ProgressAspectsOrbit = int16_setting(value, ProgressAspectsOrbit);
}

void set_builtin_defaults() {
    PersonRecord& r = ActiveRecord;
    set_text_field(r.Name, "Now");
    set_text_field(r.City, "Greenwich");
    set_text_field(r.State, "England");
    r.Latitude = 51.29f;
    r.Longitude = 0;
    r.TimeZone = 0;
    r.Month = 0;
    r.Day = 0;
    r.Year = 0;
    r.Hour = 0;
    RadixAspectsOrbit = 10;
    DirectionAspectsOrbit = 2;
    ProgressAspectsOrbit = 2;
}

// The D.MM text of the display, one place wider: "-100.00" does not fit the
// screen's "###.##" (it would be written "%-100.00", which the reader drops).
std::string deg_min_text(float value) {
    return trim_blanks(format_number("####.##", decimal_to_dmmss(value)));
}

std::vector<std::string> settings_lines() {
    const PersonRecord& r = ActiveRecord;
    return {
        "Name = " + field_text(r.Name),
        "City = " + field_text(r.City),
        "State = " + field_text(r.State),
        "Latitude = " + deg_min_text(r.Latitude),
        "Longitude = " + deg_min_text(r.Longitude),
        "Time Zone = " + deg_min_text(r.TimeZone),
        "Month = 0",
        "Day = 0",
        "Year = 0",
        "Hour = 0",
        "Radix_Aspects_Orbit = " + std::to_string(RadixAspectsOrbit),
        "Direction_Aspects_Orbit = " + std::to_string(DirectionAspectsOrbit),
        "Progress_Aspects_Orbit = " + std::to_string(ProgressAspectsOrbit),
    };
}

}  // namespace

void read_default_file() {
    File file;
    const std::string name = resolve_file_name(settings_name);
    const int code = file_open_text(file, name, kSettingsCap);
    if (code == kFileTooLarge) {
        const std::string text = name + " is larger than " + size_cap_text(kSettingsCap);
        std::fprintf(stderr, "kelvoran: %s; not read\n", cp437_to_utf8(text).c_str());
        show_message(text + ", hit any key", kMessageBox, 0);
        return;
    }
    if (code != 0 && !open_file(file, name, FileMode::Input)) return;
    std::string line;
    while (file_read_line(file, line)) {
        std::string key, value;
        std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            key = upper_ascii(trim_blanks(line.substr(0, equals)));
            value = trim_blanks(line.substr(equals + 1));
        }
        apply_setting(key, value);
    }
    file_close(file);
}

void write_default_file(bool show) {
    const std::vector<std::string> lines = settings_lines();
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";

    // Written aside and renamed over the old file, so a failure at any point
    // leaves either the old file or the new one whole.
    const std::string target = resolve_file_name(settings_name);
    FileLock lock;
    File file;
    int code = file_lock(lock, target);
    if (code == 0) code = file_replace_open(file, target);
    if (code == 0) {
        code = file_write_text(file, text);
        if (code == 0) code = file_replace_commit(file, target);
        else file_replace_abandon(file);
    }
    file_unlock(lock);  // before any box waits for a key
    if (code != 0) {
        // Mostly a directory that cannot be written, such as a checkout or a
        // system folder: the user's own directory is the way out.
        std::fprintf(stderr, "kelvoran: cannot write %s: %s; start with --user-dir\n",
                     cp437_to_utf8(file_places_searched(target, FileMode::Output)).c_str(),
                     file_error_reason(code).c_str());
        report_file_error(code, settings_name, "start with --user-dir");
        return;
    }
    if (show) {
        std::vector<std::string> box = {"Created DEFAULT.DTA as follow:", ""};
        box.insert(box.end(), lines.begin(), lines.end());
        box.push_back("          hit any key");
        show_text_box(box);
    }
}

void load_defaults() {
    set_builtin_defaults();
    PersonRecord& r = ActiveRecord;
    const std::string name = resolve_file_name(settings_name);
    // A missing file is written with the defaults, like an empty one; one
    // that exists but cannot be opened (reported) leaves the defaults alone.
    bool usable = true;
    bool empty = true;
    if (file_exists(name)) {
        File file;
        usable = open_file(file, name, FileMode::ReadOnly);
        if (usable) {
            empty = file_length(file) <= 0;
            file_close(file);
        }
    }
    if (usable && !empty) {
        read_default_file();
    } else if (usable) {
        r.Latitude = dmm_to_decimal(r.Latitude);
        write_default_file(false);
        double latitude = 0;
        leading_number(deg_min_text(r.Latitude), latitude);
        r.Latitude = static_cast<float>(latitude);
    }
    // A date or hour that is no moment counts as none: the present moment.
    const float hour = dmm_to_decimal(r.Hour);
    const bool moment = is_valid_date(r.Month, r.Day, r.Year) && hour >= 0.0f && hour < 24.0f;
    if (r.Month == 0 || r.Day == 0 || r.Year == 0 || !moment) {
        ClockReading now = platform_clock();
        r.Hour = static_cast<float>(now.hour) + static_cast<float>(now.minute) / 100.0f;
        r.Month = static_cast<std::int16_t>(now.month);
        r.Day = static_cast<std::int16_t>(now.day);
        r.Year = static_cast<std::int16_t>(now.year);
    }
    r.Latitude = dmm_to_decimal(r.Latitude);
    r.Longitude = dmm_to_decimal(r.Longitude);
    r.TimeZone = dmm_to_decimal(r.TimeZone);
    r.Hour = dmm_to_decimal(r.Hour);
    const float universal = r.Hour + r.TimeZone;
    compute_positions_and_houses(r, universal);
}
