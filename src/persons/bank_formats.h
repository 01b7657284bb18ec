// Data banks as text for other programs: AAF, CSV and JSON, written and read.
// The texts are UTF-8; the records keep code page 437.
#pragma once

#include <string>
#include <vector>

#include "persons/record.h"

enum class BankFormat { kAaf, kCsv, kJson };

// "aaf", "csv" or "json"; false for any other name.
bool bank_format_named(const std::string& name, BankFormat& format);
// From the file name's extension, else from the content.
BankFormat guess_bank_format(const std::string& file_name, const std::string& content);

// The records, in order, as a file of the format.
std::string bank_text(const std::vector<PersonRecord>& records, BankFormat format);

// A value in D.MM (or H.MM) form with as many decimals of the minutes as it
// takes to read back as the same float: 51.29, -0.3075, 13.3000001.
std::string exact_dmm(float value);
// Reads that form, the point or a hemisphere letter of `letters` ("NS",
// "WE": the positive one first) before the minutes; false when it is not one.
bool read_exact_dmm(const std::string& text, const std::string& letters, float& value);

// One record of a file, as far as the file gives it.
struct ImportedPerson {
    PersonRecord record = BlankRecord;
    int line = 0;            // where it starts in the file
    bool has_place = false;  // Latitude and Longitude come from the file
    bool has_zone = false;   // TimeZone comes from the file
    std::string refused;     // why it cannot be imported, or ""
    std::vector<std::string> warnings;
};

// Every record of the file in order. A file that cannot be read at all (JSON
// that is not an array of objects) gives none and sets `problem` and its line.
std::vector<ImportedPerson> read_bank_text(const std::string& bytes, BankFormat format,
                                           std::string& problem, int& problem_line);

// The day of the engine's calendar (Julian before 15 October 1582) that a
// date of the Julian ('j') or Gregorian ('g') calendar names; false when it is
// not a day of that calendar.
bool engine_date_of(char calendar, int day, int month, int year, std::int16_t& engine_day,
                    std::int16_t& engine_month, std::int16_t& engine_year);

// The city bank's name of the country or US state an AAF country field
// gives as a code ("GB" United Kingdom, "D" Germany, "CA (US)" California),
// or "" for another text.
std::string aaf_country_name(const std::string& code);
