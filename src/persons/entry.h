// Birth-data entry: the entry screen, the date-and-hour form and the typed
// values of the forms, shared by the new-person command and the derived charts.
#pragma once

#include <string>
#include <vector>

#include "persons/record.h"

// The summary box, the form box, the help box, the ruled list area on the
// right and the status bar with its footer.
void draw_entry_screen();

// The date-and-hour form, opened on today's date and clock time; `title` is
// the chart kind. True when a valid date and hour were stored in ActiveRecord.
bool enter_date_hour(const std::string& title);

// A typed form value as a float32: the number at the start of the text (0
// when there is none). False when the text names no finite float32.
bool form_float(const std::string& text, float& value);

// A value written left-aligned into exactly `width` characters (longer texts
// are kept whole, so nothing typed is lost).
std::string field_value(const std::string& text, int width);

// A place that can be on the Earth: latitude within 90 degrees either way,
// longitude within 180, zone within 24 hours (decimal values). The forms
// take no other, and a stored record with another cannot be charted.
bool is_earth_place(float latitude, float longitude, float zone);
// A stored person that can be charted: a place of the Earth, a real date
// and a finite hour of a sensible size.
bool is_chartable(const PersonRecord& person);
// The message for a form whose latitude, longitude and zone (fields 2, 3
// and 4 of `values`, as typed) are no place: the first one out of range.
std::string place_refusal(const std::vector<std::string>& values, float latitude, float longitude);
