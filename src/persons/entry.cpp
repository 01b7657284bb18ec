// The entry screen and the date-and-hour form.
#include "persons/entry.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/angles.h"
#include "persons/record.h"
#include "platform/platform.h"
#include "screen/dialogs.h"
#include "screen/editors.h"
#include "screen/format.h"
#include "screen/screen.h"
#include "screen/text.h"

namespace {

// A date field read as a number and rounded (halves to even); false when the
// result is no int16, so the date is refused instead of wrapped.
bool form_int16(const std::string& text, std::int16_t& value, std::string& shown) {
    // Each path sets shown, even a refusal, because the caller's message quotes it; value changes
    // only on success.
    double number = 0;
    if (!leading_number(trim_blanks(text), number)) {
        shown = trim_blanks(text);
        return false;
    }
    const double rounded = std::nearbyint(number);
    // Whole numbers in plain digits (9e9 shows as 9000000000), the rest as typed.
    if (std::fabs(rounded) < 1e15) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.0f", rounded + 0.0);  // no "-0"
        shown = digits;
    } else {
        shown = trim_blanks(text);
    }
    // The negated range test refuses NaN as well. It runs on the rounded number: 32767.4 passes as
    // 32767, while 32767.5 rounds to 32768 and is refused.
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) return false;
    value = static_cast<std::int16_t>(rounded);
    return true;
}

}  // namespace

bool form_float(const std::string& text, float& value) {
    double number = 0;
    if (!leading_number(trim_blanks(text), number)) return false;
    // Tested before the cast, since converting a double beyond float's range is undefined. NaN and
    // infinity fail the comparison too, and value is then left as it was.
    if (!(std::fabs(number) <= std::numeric_limits<float>::max())) return false;
    value = static_cast<float>(number);
    return true;
}

bool is_earth_place(float latitude, float longitude, float zone) {
    // Written so that NaN fails every test.
    return std::fabs(latitude) <= 90.0f && std::fabs(longitude) <= 180.0f &&
           std::fabs(zone) <= 24.0f;
}

bool is_chartable(const PersonRecord& person) {
    // The date form takes any finite hour (past 24 runs into the next day).
    return is_earth_place(person.Latitude, person.Longitude, person.TimeZone) &&
           is_valid_date(person.Month, person.Day, person.Year) &&
           std::fabs(person.Hour) < 100000.0f;
}

// Call it only after is_earth_place has failed: with latitude and longitude in range the zone is
// blamed untested. The numbers pick the field but the typed text is quoted, so a latitude of 95
// typed as "95.00" gives "95.00 not valid (at most 90.00)". values needs at least five entries.
std::string place_refusal(const std::vector<std::string>& values, float latitude, float longitude) {
    const std::size_t field = !(std::fabs(latitude) <= 90.0f)     ? 2
                              : !(std::fabs(longitude) <= 180.0f) ? 3
                                                                  : 4;
    static const char* const limits[] = {"", "", " (at most 90.00)", " (at most 180.00)",
                                         " (at most 24.00)"};
    return trim_blanks(values[field]) + " not valid" + limits[field];
}

std::string field_value(const std::string& text, int width) {
    std::string value = text;
    if (static_cast<int>(value.size()) < width) value.resize(static_cast<std::size_t>(width), ' ');
    return value;
}

void draw_entry_screen() {
    set_text_colour(kCyan);
    // This box gets no fill_box, unlike the two below it, so the summary already written there
    // survives a redraw.
    draw_box(0, 0, 294, 190, kBlue);
    fill_box(1, 201, 293, 359, kBlack);
    draw_box(0, 200, 294, 360, kBlue);
    fill_box(1, 379, 293, 463, kBlack);
    draw_box(0, 378, 294, 464, kBlue);
    for (int row = 2; row <= 58; row += 2) print_at(std::string(41, ' '), row, 39, kCyan);
    // The boxes share their top edge and each reaches 16 pixels lower than the last, so their
    // bottom edges form the ruled lines. They are drawn after the blanks, which would otherwise be
    // printed over them.
    for (int y = 0; y <= 464; y += 16) draw_box(300, 0, 639, y, kBlue);
    fill_box(0, 470, 639, 480, kBlue);
    draw_rom_text(5, 472, stored_text(kFooterText), kYellow, 8);
    set_text_colour(kCyan);
}

bool enter_date_hour(const std::string& title) {
    const ClockReading now = platform_clock();
    PersonRecord& r = ActiveRecord;
    // Hours and minutes are packed as H.MM for the form, so 14:35 becomes 14.35, not decimal
    // hours. The clock values go straight into ActiveRecord, and a false return leaves them there
    // with Hour still in this form.
    r.Hour = static_cast<float>(now.hour) + static_cast<float>(now.minute) / 100;
    r.Month = static_cast<std::int16_t>(now.month);
    r.Day = static_cast<std::int16_t>(now.day);
    r.Year = static_cast<std::int16_t>(now.year);
    draw_font_text(8, 392, "F1 HELP", kCyan, kBlack);
    draw_font_text(8, 410, "F2 Calendar", kCyan, kBlack);

    const std::vector<std::string> labels = {"Month ", "Day   ", "Year  ", "Hour  "};
    std::vector<std::string> values = {
        field_value(trim_blanks(number_text(r.Month)), 2),
        field_value(trim_blanks(number_text(r.Day)), 2),
        field_value(trim_blanks(number_text(r.Year)), 4),
        field_value(trim_blanks(number_text(r.Hour)), 5),
    };
    if (!edit_form(0, title, "", labels, values, kBlue, kHelpDateAndHour)) return false;

    std::int16_t month = 0, day = 0, year = 0;
    std::string month_text, day_text, year_text;
    // Each field is parsed in its own statement; joined by && the first refusal would skip the
    // others and leave their texts empty in the message below.
    const bool month_fits = form_int16(values[0], month, month_text);
    const bool day_fits = form_int16(values[1], day, day_text);
    const bool year_fits = form_int16(values[2], year, year_text);
    const bool fits = month_fits && day_fits && year_fits;
    float hour = 0;
    bool valid = false;
    if (!fits || !is_valid_date(month, day, year)) {
        show_message(month_text + " " + day_text + " " + year_text + " not valid", kMessageBox, 0);
    } else if (!form_float(values[3], hour) || !std::isfinite(dmm_to_decimal(hour))) {
        show_message(trim_blanks(values[3]) + " not valid", kMessageBox, 0);
    } else {
        // The record is written only once date and hour have both passed, so typed values never
        // mix with the clock's. The hour changes here from H.MM to decimal hours: 14.30 is stored
        // as 14.5.
        r.Month = month;
        r.Day = day;
        r.Year = year;
        r.Hour = dmm_to_decimal(hour);
        valid = true;
    }
    // Wipes the key hints from the help box after a valid or a refused entry; a cancelled form has
    // returned before this.
    fill_box(2, 379, 293, 463, kBlack);
    return valid;
}
