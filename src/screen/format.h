// Number formatting, the fixed name tables and the stored texts.
#pragma once

#include <string>
#include <string_view>

// A mask of "#" digit fields with an optional "." and leading "+", "_" to
// quote the next character; a value too wide is printed whole after "%".
// The result is cut at any line break and trimmed of surrounding blanks.
std::string format_number(const std::string& mask, float value);
// Several digit fields formatting several values in order (untrimmed).
std::string format_numbers(const std::string& mask, const float* values, int count);
// Degrees (or hours) and minutes in exactly 7 characters, right-aligned;
// separator "." gives D.MM, any other separator (":" or "\xF8") D<sep>MM'.
std::string format_deg_min(float value, const std::string& separator);
// The text of format_deg_min(magnitude, ".") without its padding, written at
// out (room for 48 characters); returns its end. Rounds once where
// format_deg_min rounds twice, for bulk output.
char* write_deg_min(char* out, float magnitude);
// Decimal degrees (or hours) to the D.MM form that displays print with two
// decimals and DEFAULT.DTA stores. Minutes that would print as 60 are carried
// into the degrees, so 13.99861 (13 deg 59' 55") gives 14.00, not 13.60.
float decimal_to_dmmss(float x);
bool is_valid_date(int month, int day, int year);
bool is_leap_year(int year);  // Gregorian rule
// A number as the system's number-to-text gives it: a leading blank for
// values >= 0, then the shortest digits that read back as the same float.
std::string number_text(double value);
// The number at the start of a typed text, read like a decimal literal (sign,
// digits with at most one point, optional exponent); a text that starts with
// no number reads 0. False for "nan", "inf" and numbers beyond a double.
bool leading_number(const std::string& text, double& value);

std::string month_name(int month);
std::string body_name(int body);
std::string roman_numeral(int number);

// First table 1..26: 1..11 body glyph pen strings (by body number), then
// the entries below.
std::string stored_text(int n);
constexpr int kFooterText = 12;         // the status bar's credit line
constexpr int kFooterText2 = 13;
constexpr int kFooterText3 = 14;
constexpr int kTitlePictureFile = 15;
constexpr int kWorldMapFile = 16;
constexpr int kTitleSubLine = 25;
// Second table 1..12: the zodiac sign glyph pen strings.
std::string stored_text_2(int n);

// Without the surrounding spaces (tabs and other blanks are kept).
std::string trim_blanks(const std::string& text);

// A JSON string of UTF-8 text: quotes, backslashes and control characters escaped.
std::string json_string(const std::string& utf8);
void append_json_string(std::string& out, std::string_view utf8);
